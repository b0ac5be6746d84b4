/*
 * Prices kRows rows of labour, each with a quantity, an operation and a price, and works out the
 * client's discount on them. The change handlers set up in build lead to one calculation,
 * Calcul_TxtDivMan, which writes the row values, the total and the discount into their boxes and
 * then tells the host. terms and labour read those boxes back, so they are as current as the last
 * calculation. A row without an operation has no code in its list but "00" in the table, and show
 * and row translate between the two.
 */
#include "technologies/sheets/MiscSheet.h"

#include "technologies/pricing/MiscPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/MiscLookups.h"
#include "technologies/sheets/PartWidgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

// The code a row without an operation stores.
const QString kNoOperation = QStringLiteral("00");

QString two(int i)
{
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Control names carry the plain number and columns the padded one: row 3 has TxtDivCant_3 over the
// column cant03.
QString numbered(const char* name, int i)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

}  // namespace

// The order rows have the same columns.
MiscPart::MiscPart() : FieldPart(QStringLiteral("Oferte_DIV"))
{
    using K = FieldKind;
    // Each row left to right: quantity, operation, price, value; the columns carry the row's
    // number in two digits, as the captions do.
    for (int i = 1; i <= kRows; ++i) {
        // i numbers names and columns from 1, while ops_ and the grid count from 0: ops_[0] holds
        // cant01, div01, pret01 and man01.
        const int row = i - 1;
        Operation& o = ops_[size_t(row)];
        o.TxtDivCant = box({.name = numbered("TxtDivCant", i), .caption = "Cant." + two(i) + ":",
                            .column = "cant" + two(i), .length = 4, .row = row});
        o.CmbDivOp = list({.name = numbered("CmbDivOp", i), .caption = "Op." + two(i) + ":", .column = "div" + two(i),
                           .kind = K::Codes, .row = row, .pair = 1});
        o.TxtDivPret = box({.name = numbered("TxtDivPret", i), .caption = "Pret " + two(i) + ":",
                            .column = "pret" + two(i), .length = 12, .row = row, .pair = 2});
        o.TxtDivVal = box({.name = numbered("TxtDivVal", i), .caption = "Man." + two(i) + ":", .column = "man" + two(i),
                           .kind = K::Shown, .row = row, .pair = 3});
    }
    TxtDivMan = box({.name = "TxtDivMan", .caption = "Pret manopera:", .column = "pret_man", .kind = K::Shown,
                     .row = kRows, .pair = 3});
    std::tie(CmbDivCli, TxtDivCliPr, TxtDivCliVal) = clientGroup(
        clientDiscount(QStringLiteral("Div"), kRows + 1,
                       {QStringLiteral("Tip client:"), QStringLiteral("Discount-proc.:"), QStringLiteral(" - valoare:")}));
}

QWidget* MiscPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);
    // The client's terms come from the client and the price table, never typed.
    CmbDivCli->setEnabled(false);
    TxtDivCliPr->setEnabled(false);
    for (Operation& o : ops_) {
        // An operation's name is read whole.
        o.CmbDivOp->setMinimumWidth(o.CmbDivOp->fontMetrics().averageCharWidth() * 30);
        // Only the two inputs are listened to. The value box is written by the calculation, which
        // would start itself again if that box were wired too. The operation chosen plays no part
        // in the price.
        for (QLineEdit* e : {o.TxtDivCant, o.TxtDivPret})
            unlessFilling(host, e, &QLineEdit::textChanged, [this] { Calcul_TxtDivMan(); });
    }
    // A disabled box still emits textChanged when code writes to it, so a new percent from the
    // client's terms can reach the calculation.
    unlessFilling(host, TxtDivCliPr, &QLineEdit::textChanged, [this] { Calcul_TxtDivMan(); });
    return w;
}

void MiscPart::load()
{
    // Read once and shared by the rows' lists. The scope comes from host_, so build must have run.
    std::vector<Named> entries;
    guarded([&] { entries = misc::operations(db::connection(), host_->scope()); });
    for (Operation& o : ops_) fill(o.CmbDivOp, entries);
}

void MiscPart::Calcul_TxtDivMan()
{
    std::array<pricing::MiscRow, kRows> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {value(ops_[i].TxtDivCant), value(ops_[i].TxtDivPret)};
    const pricing::Misc m = pricing::misc(rows, fields_.agency(), value(TxtDivCliPr));
    for (std::size_t i = 0; i < rows.size(); ++i) setNumber(ops_[i].TxtDivVal, m.values[i]);
    setNumber(TxtDivMan, m.total);
    setNumber(TxtDivCliVal, m.discount);
    // Comes last because terms and labour read the boxes: a host that asks for them now finds the
    // new figures.
    host_->priceChanged();
}

// The discount goes in negative: a total of 200 with a discount of 20 gives 200 and -20, which add
// up to 180.
std::vector<double> MiscPart::terms() const
{
    return {value(TxtDivMan), -value(TxtDivCliVal)};
}

double MiscPart::labour() const
{
    return value(TxtDivMan);
}

void MiscPart::reset()
{
    // The base sets the number boxes to "0", so the quantities must be set after it.
    FieldPart::reset();
    // A new row: each operation one piece at no price.
    for (Operation& o : ops_) o.TxtDivCant->setText(QStringLiteral("1"));
}

void MiscPart::show(const Record& stored)
{
    // "00" is no operation, whatever the list holds.
    Record r = stored;
    for (int i = 1; i <= kRows; ++i) {
        const QString column = "div" + two(i);
        if (r.value(column).toString().trimmed() == kNoOperation) r.insert(column, QString());
    }
    // Given the copy, where an emptied code leaves the row's list with none chosen, as after a
    // reset.
    FieldPart::show(r);
}

Record MiscPart::row() const
{
    Record r = FieldPart::row();
    for (int i = 1; i <= kRows; ++i) {
        const QString column = "div" + two(i);
        // The field table gives a null for a list with none chosen; it reads as empty text here
        // and is stored as "00", the code show turns back.
        if (r.value(column).toString().isEmpty()) r.insert(column, kNoOperation);
    }
    return r;
}

documents::TechnologySheet* miscSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    // The frame takes over the part through the unique_ptr.
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("DIV")), link,
                          std::make_unique<MiscPart>(), parent);
}

}  // namespace technologies
