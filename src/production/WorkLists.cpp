/*
 * Builds production's four work lists as reports from a single layout and a single SQL skeleton.
 * prepare() turns the request's kind into a state condition, a start date condition, a sort order
 * and a file name, then joins them into one statement over the orders table. It takes a fresh
 * layout from workListLayout(), puts the list's own title and caption on it and attaches the rows.
 * Layout and statement meet only by name: each detail field reads the selected column or alias of
 * that name, so a column renamed on one side has to be renamed on the other.
 */
#include "production/WorkLists.h"

#include "reports/ListParts.h"

namespace production {

namespace {

using report::Align;
using report::Format;
using Kind = WorkList::Kind;

// The days the older program wrote for "no start date".
const QDate kOldNoDates[] = {QDate(1899, 12, 30), QDate(1900, 1, 1)};

// Left and width of each column, the same in the page header and the detail.
struct Column {
    int x;
    int width;
};
// The columns run left to right without overlapping, with a gap of 50 or 100 between neighbours:
// kClient ends at 450 + 3000 = 3450 and kName starts at 3500. The last one ends at 14350 + 1250 =
// 15600, which is kWidth, the length of the ruled lines. Widening a column means moving all those
// after it and kWidth too.
constexpr Column kEx{0, 400};
constexpr Column kClient{450, 3000};
constexpr Column kName{3500, 3300};
constexpr Column kQuantity{6850, 1200};
constexpr Column kTerm{8150, 1100};
constexpr Column kColours{9350, 2450};
constexpr Column kNumber{11850, 1100};
constexpr Column kDate{13050, 1200};
constexpr Column kType{14350, 1250};
constexpr int kWidth = 15600;

// prepare() finds the title label and the last detail field through these section names.
const QString kHeader = QStringLiteral("Section4");
const QString kDetail = QStringLiteral("Section1");

}  // namespace

// The test on a value already read, where startCondition() is the test inside SQL; both must agree
// on what counts as no date. An invalid QDate gives false, and so does 1900-01-01, while
// 1900-01-02 gives true.
bool startSet(const QDate& date)
{
    return date.isValid() && date != kOldNoDates[0] && date != kOldNoDates[1];
}

// The two forms are exact opposites, so an order falls in one of them and never in both; that
// keeps a waiting list and its in-work list apart. The column is pasted into the text three times
// by arg(), so it must be a name written in code, never typed input. Both forms bind the same two
// dates in the same order, which lets the caller append the values without knowing which form it
// got.
Condition startCondition(const QString& column, bool set)
{
    const QString sql = set ? QStringLiteral("(%1 IS NOT NULL AND %1 <> ? AND %1 <> ?)")
                            : QStringLiteral("(%1 IS NULL OR %1 = ? OR %1 = ?)");
    return {sql.arg(column), {kOldNoDates[0], kOldNoDates[1]}};
}

// Texts here are those of the ToProduce list. prepare() later replaces the title in "Label1" and
// the caption, and for the design lists empties "Text10", so these control names cannot change
// alone.
report::Layout workListLayout()
{
    using reports::heading;
    using reports::value;
    report::Layout l;
    l.caption = QStringLiteral("Lucrari de executat");
    l.orientation = QPageLayout::Landscape;
    l.margins = {567, 567, 567, 567};

    l.reportHeader = reports::listReportHeader(QStringLiteral("Lista lucrarilor de executat"), false);

    l.pageHeader.height = 350;
    l.pageHeader.controls = {
        heading(QStringLiteral("Label4"), kEx.x, 0, kEx.width, QStringLiteral("Ex")),
        heading(QStringLiteral("Label7"), kClient.x, 0, kClient.width, QStringLiteral("Client")),
        heading(QStringLiteral("Label43"), kName.x, 0, kName.width, QStringLiteral("Denumire comanda")),
        heading(QStringLiteral("Label5"), kQuantity.x, 0, kQuantity.width, QStringLiteral("Cantitate"), Align::Right),
        heading(QStringLiteral("Label17"), kTerm.x, 0, kTerm.width, QStringLiteral("Termen")),
        heading(QStringLiteral("Label8"), kColours.x, 0, kColours.width, QStringLiteral("Culori")),
        heading(QStringLiteral("Label6"), kNumber.x, 0, kNumber.width, QStringLiteral("Nr. comanda"), Align::Right),
        heading(QStringLiteral("Label3"), kDate.x, 0, kDate.width, QStringLiteral("Data comanda")),
        heading(QStringLiteral("Label10"), kType.x, 0, kType.width, QStringLiteral("Tip")),
        report::line(QStringLiteral("Line1"), {0, 300, kWidth, 0}),
    };

    l.detail.height = 260;
    // "denc" and "tip" are aliases given by the statement in prepare(); the other fields are plain
    // column names of the orders table.
    l.detail.controls = {
        value(QStringLiteral("Text9"), kEx.x, kEx.width, QStringLiteral("validare_des"), Format::Text),
        value(QStringLiteral("Text1"), kClient.x, kClient.width, QStringLiteral("denc"), Format::Text),
        value(QStringLiteral("Text4"), kName.x, kName.width, QStringLiteral("denumire"), Format::Text),
        value(QStringLiteral("Text6"), kQuantity.x, kQuantity.width, QStringLiteral("cantitate"), Format::Auto,
              Align::Right),
        value(QStringLiteral("Text8"), kTerm.x, kTerm.width, QStringLiteral("termen"), Format::Date),
        value(QStringLiteral("Text7"), kColours.x, kColours.width, QStringLiteral("culori"), Format::Text),
        value(QStringLiteral("Text2"), kNumber.x, kNumber.width, QStringLiteral("nr_com"), Format::Integer,
              Align::Right),
        value(QStringLiteral("Text5"), kDate.x, kDate.width, QStringLiteral("data_com"), Format::Date),
        value(QStringLiteral("Text10"), kType.x, kType.width, QStringLiteral("tip"), Format::Text),
    };

    // groupBy stays empty: the footer closes the whole list once, with a count of 0 when empty.
    l.groupFooter.height = 400;
    // The field name is left empty because the control's kind, set next, makes it count rows
    // instead of showing a column. It sits under the quantity column but gives the number of
    // orders, not a sum of quantities.
    report::Control count = report::field(QStringLiteral("Text3"), {kQuantity.x, 80, kQuantity.width, 250}, {},
                                          Format::Auto, reports::boldFont(), Align::Right);
    count.kind = report::ControlKind::Count;
    l.groupFooter.controls = {
        report::line(QStringLiteral("Line2"), {0, 30, kWidth, 0}),
        heading(QStringLiteral("Label9"), kClient.x, 80, kClient.width, QStringLiteral("Numar lucrari:")),
        count,
    };
    l.pageFooter = reports::listPageFooter();
    return l;
}

// The switch has no default, so a compiler that checks enum switches can point at a kind added
// without titles. The empty pair after it serves only a value outside the enum.
WorkListTitles workListTitles(Kind kind)
{
    switch (kind) {
    case Kind::ToProduce:
        return {QStringLiteral("Lista lucrarilor de executat"), QStringLiteral("Lucrari de executat")};
    case Kind::InProduction:
        return {QStringLiteral("Lucrari in curs de executie"), QStringLiteral("Lucrari in curs de executie")};
    case Kind::ToDesign: return {QStringLiteral("Lucrari de machetat"), QStringLiteral("Lucrari de machetat")};
    case Kind::InDesign:
        return {QStringLiteral("Lucrari in curs de machetare"), QStringLiteral("Lucrari in curs de machetare")};
    }
    return {};
}

// Each case fills the pieces of one statement: the state with its two values, the start date
// condition, an optional extra column and the file name. A new kind needs its own case here, in
// workListTitles() and in WorkList::code().
reports::Prepared prepare(const WorkList& request, const reports::RunContext& context)
{
    // The state of each list. Production waits for the order's validation (its Comenzi_supliment
    // row, which the order window writes, too) and runs until it is validated finished; design
    // waits for the order's validation and runs until the design is validated.
    QString state, last, order;
    // Values go in the order of the question marks in the state text; they are bound by position,
    // so swapping the two conditions means swapping these as well.
    QVariantList values;
    Condition start;
    bool supplement = false;
    QString name;
    switch (request.kind) {
    case Kind::ToProduce:
        state = QStringLiteral("C.validare_exe = ? AND C.validare_com = ?");
        values = {"0", "1"};
        start = startCondition(QStringLiteral("C.data_prod_inc"), false);
        // The second row is joined with a plain JOIN because the list shows its printed mark, so
        // an order without that row is not listed.
        supplement = true;
        last = QStringLiteral(", S.tiparit AS tip");
        name = QStringLiteral("lucrari_de_executat");
        break;
    case Kind::InProduction:
        state = QStringLiteral("C.validare_exe = ? AND C.validare_des = ?");
        values = {"0", "1"};
        start = startCondition(QStringLiteral("C.data_prod_inc"), true);
        last = QStringLiteral(", C.validare_exe AS tip");
        name = QStringLiteral("lucrari_in_curs");
        break;
    case Kind::ToDesign:
    case Kind::InDesign:
        // The last column ("Tip") stays empty: the design lists have nothing for it.
        state = QStringLiteral("C.validare_des = ? AND C.validare_com = ?");
        values = {"0", "1"};
        // Both design lists share one state and differ only here: ToDesign asks for no start date,
        // InDesign for a real one.
        start = startCondition(QStringLiteral("C.data_design_inc"), request.kind == Kind::InDesign);
        name = request.kind == Kind::ToDesign ? QStringLiteral("lucrari_de_machetat")
                                              : QStringLiteral("machetare_in_curs");
        break;
    }
    // The waiting lists by client, those in work by term (orders without one first); each then by
    // date and number, so the order is the same at every run.
    const bool byTerm = request.kind == Kind::InProduction || request.kind == Kind::InDesign;
    // The CASE puts orders without a term first explicitly, since database engines differ on where
    // NULL sorts: SQLite places it first in ascending order, PostgreSQL last. The other lists sort
    // on the same COALESCE they select, so an order without a client name sorts as an empty one.
    order = byTerm ? QStringLiteral("CASE WHEN C.termen IS NULL THEN 0 ELSE 1 END, C.termen")
                   : QStringLiteral("COALESCE(K.denumire, '')");
    // Joined on whole keys, so an order lists once; its client's row left joined, so an order
    // whose client is gone from the year still lists, without a name.
    const QString sql =
        QStringLiteral("SELECT COALESCE(K.denumire, '') AS denc, C.denumire, C.cantitate, C.termen, C.culori, "
                       "C.nr_com, C.data_com, C.validare_des%1 "
                       "FROM Comenzi C %2"
                       "LEFT JOIN RClienti K ON K.societate = C.societate AND K.ex_fin = C.ex_fin "
                       "AND K.client = C.client "
                       "WHERE C.societate = ? AND C.ex_fin = ? AND %3 AND %4 "
                       "ORDER BY %5, C.data_com, C.nr_com")
            .arg(last,
                 supplement ? QStringLiteral("JOIN Comenzi_supliment S ON S.societate = C.societate AND "
                                             "S.ex_fin = C.ex_fin AND S.data_com = C.data_com AND S.nr_com = C.nr_com ")
                            : QString(),
                 state, start.sql, order);
    // Six values, in the order of the question marks. For ToProduce they are company, year, "0",
    // "1", 1899-12-30 and 1900-01-01. A condition added to the WHERE text needs its value at the
    // same place here.
    const QVariantList bound = QVariantList{request.company, request.year} + values + start.values;
    // The statement's rows pass through a function that changes one row at a time; a NULL quantity
    // is left NULL rather than becoming 0.
    auto rows = std::make_unique<reports::ChangedRows>(
        std::make_unique<reports::StatementRows>(sql, bound), [](report::Row& r) {
            // A quantity as a number, whatever the engine hands back.
            if (!r.value(QStringLiteral("cantitate")).isNull())
                r.set(QStringLiteral("cantitate"), r.value(QStringLiteral("cantitate")).toDouble());
        });

    // workListLayout() returns a new layout on each call, so the changes below touch this run
    // alone.
    report::Layout layout = workListLayout();
    const WorkListTitles titles = workListTitles(request.kind);
    layout.setCaption(kHeader, QStringLiteral("Label1"), titles.title);
    layout.caption = titles.caption;
    // The design statements select no "tip" column, because their extra column text stays empty;
    // without this the field would name a column the rows do not have.
    if (request.kind == Kind::ToDesign || request.kind == Kind::InDesign)
        layout.control(kDetail, QStringLiteral("Text10")).field.clear();

    reports::Prepared p{std::move(layout), {}, std::nullopt, ui::Icon::Exclamation,
                        reports::listFileName({name, request.year}, context)};
    p.source = std::move(rows);
    return p;
}

void registerReports()
{
    reports::registerReport<WorkList>(QStringLiteral("Rapoarte"));
}

}  // namespace production
