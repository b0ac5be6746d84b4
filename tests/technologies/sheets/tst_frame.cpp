// The sheet frame over a part of the test's own, for a technology with the whole common block and
// one that carries only the final prices: the blocks shown, the row saved, shown again as saved
// and deleted, with the header's totals.

#include "DocumentsFixture.h"
#include "SheetTesting.h"
#include "schema/Catalogue.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/Fields.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace doctest;
using namespace sheettest;
using documents::DocumentKey;
using documents::Side;
using technologies::Field;
using technologies::FieldKind;
using technologies::Place;
using technologies::SheetFrame;
using testsupport::TestDb;

namespace {

// A quantity, priced one to one.
class QuantityPart : public technologies::SheetPart {
public:
    // Both arguments are held by reference, so the technology and the counter must outlive the
    // sheet. In the tests they are locals declared before the register window, which is therefore
    // destroyed first.
    QuantityPart(const documents::Technology& t, int& loads) : table_(t), loads_(loads) {}
    // The host is remembered before the box is connected, because the handler on the box calls it.
    // The box and its caption are children of the returned widget and are deleted with it.
    QWidget* build(technologies::SheetHost& host, QWidget* parent) override
    {
        host_ = &host;
        auto* w = new QWidget(parent);
        auto* l = new QVBoxLayout(w);
        box_ = technologies::numberBox(w, "TxtCant", 10);
        auto* caption = new QLabel(QStringLiteral("Cantitate:"), w);
        caption->setBuddy(box_);
        l->addWidget(caption);
        l->addWidget(box_);
        // Qt emits textChanged for setText too, so show and reset also arrive here. While the host
        // reports that it is filling, no new price is asked for; otherwise each change of the text
        // leads to priceChanged. With the widget as context, the connection ends when the widget
        // is deleted.
        QObject::connect(box_, &QLineEdit::textChanged, w, [this] {
            if (!host_->filling()) host_->priceChanged();
        });
        return w;
    }
    // There are no lists to read here; the call is only counted, so that a test can tell how often
    // the frame asked for them.
    void load() override { ++loads_; }
    void reset() override { box_->setText(QStringLiteral("0")); }
    void startClient(const documents::ClientTerms&) override {}
    void show(const documents::Record& stored) override
    {
        // The text is formed from the column's own definition, so a stored 250 comes back as
        // "250", just as it was typed.
        box_->setText(values::toText(*column(), stored.value(QStringLiteral("cantitate"))));
    }
    void normalise() override { technologies::zeroIfNone(box_); }
    // The quantity, and nothing in particular in the other columns the table requires.
    documents::Record row() const override
    {
        documents::Record r;
        // Each column that refuses null and has no default gets an empty text or a 0, or the
        // insert would fail on it. Columns with a default, or that accept null, are left out of
        // the record. The real quantity is put in last and replaces the 0 this loop may have given
        // it.
        for (const db::ColumnDef& c : schema::table(documents::rowTable(Side::Offer, table_))->columns)
            if (c.notNull && !c.defaultValue.isValid())
                r.insert(c.name, c.type == db::ColType::Text ? QVariant(QString()) : QVariant(0));
        // These four columns are the document's key. The part does not know which document it is
        // shown for, so it must not hand over the empty values the loop has just put there.
        for (const char* key : {"societate", "ex_fin", "data_com", "nr_com"}) r.remove(QLatin1String(key));
        r.insert(QStringLiteral("cantitate"), technologies::numberOf(*column(), box_, QStringLiteral("Cantitate")));
        return r;
    }
    // The quantity is the single term of the price: 250 typed adds 250 to it.
    std::vector<double> terms() const override { return {technologies::value(box_)}; }
    // The same number serves as labour, so a quantity above 0 is also a labour above 0, which is
    // what the check on the hours needs to have something to warn about.
    double labour() const override { return technologies::value(box_); }

private:
    // The definition comes from the offer's table on both sides, since the constructor is given no
    // side. The order's table has to take the same columns for row() to serve it.
    const db::ColumnDef* column() const
    {
        return schema::table(documents::rowTable(Side::Offer, table_))->column(QStringLiteral("cantitate"));
    }
    const documents::Technology& table_;
    int& loads_;
    // Null until build has run, as is the box below; the other methods that use them may be called
    // only after it.
    technologies::SheetHost* host_ = nullptr;
    QLineEdit* box_ = nullptr;
};

}  // namespace

// Each test builds its own database, registers a factory that makes a SheetFrame over a
// QuantityPart, and then works the sheet through the register as a user would. The factories and
// the session are shared by the whole process, so init and cleanup put them back around each data
// row.
class TstFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::isolateUserFolders(); }
    void init()
    {
        Module1::resetSession();
        Module1::Apelant_oferte = Module1::Apelant_comenzi = QStringLiteral("CRM");
    }
    // The registered factories capture the test's locals by reference, so none may stay behind for
    // the next test. Qt calls cleanup after a failed test as well.
    void cleanup() { documents::sheets::clear(); }

    void blocksFollowTheDescription_data();
    void blocksFollowTheDescription();
    void noEquipmentIsWorthNoHours_data();
    void noEquipmentIsWorthNoHours();
    void aRepeatedGroupIsNumbered();
    void aFieldIsReachedByItsHandle();
    void aSlipInDeclaringFieldsThrows();
    void theDescriptionNamesWhatTheCatalogueHolds();
};

void TstFrame::blocksFollowTheDescription_data()
{
    QTest::addColumn<QString>("code");
    // Says whether the technology has the common block, and through that which boxes must exist
    // and which final price is expected.
    QTest::addColumn<bool>("common");
    QTest::newRow("decals: the whole common block") << "DEC" << true;
    QTest::newRow("brokering: the final prices only") << "INT" << false;
}

void TstFrame::blocksFollowTheDescription()
{
    QFETCH(QString, code);
    QFETCH(bool, common);
    const documents::Technology& tech = *documents::technologyCoded(code);
    QCOMPARE(tech.hasCommonBlock(), common);
    TestDb t;
    prepare(t);
    db::Query(t.fixture(), "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, 'D')")
        .exec({"S1", kYear, "Intermediere"});
    int loads = 0;
    // Each opening of the sheet makes a new frame and a new part, and the frame owns the part. The
    // counter lives outside them so that it goes on counting over several openings.
    documents::sheets::set(code, [&](Side side, documents::RegisterLink& link, QWidget* parent) {
        return new SheetFrame(side, tech, link, std::make_unique<QuantityPart>(tech, loads), parent);
    });
    const DocumentKey k = sheettest::stored(t, Side::Offer, QStringLiteral("Pliante"), 1000);
    const QString rows = documents::rowTable(Side::Offer, tech);
    ScriptedPrompter p;
    auto w = openRegister(Side::Offer);
    loadDocument(*w, k.number);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        // Presence is compared with the flag rather than just required, so for brokering the same
        // loop proves that the four blocks are absent.
        for (const char* block : {"FrameTehMat", "Frame2", "Frame3", "FrameEchip"})
            QCOMPARE(sheet.findChild<QGroupBox*>(QLatin1String(block)) != nullptr, common);
        QVERIFY(sheet.findChild<QGroupBox*>("FrameTehPret"));
        type(sheet, "TxtCant", "250");
        // Where the box exists, its 10 joins the price: 250 + 10 - 0.5 = 259.5. Without the common
        // block it is 250 - 0.5 = 249.5.
        if (common) type(sheet, "TxtTehMac", "10");
        type(sheet, "TxtTehPretc", "-0.5");
        QCOMPARE(shown(sheet, "TxtTehPretf"), common ? QStringLiteral("259.5") : QStringLiteral("249.5"));
        key(sheet, "Salvare")->trigger();
        QVERIFY2(!sheet.Eroare_salvare(), qPrintable(p.texts().join('|')));
    });
    const QString final = common ? QStringLiteral("259.5") : QStringLiteral("249.5");
    compareRow(t, rows, k, {{"cantitate", "250"}, {"cor_pret", "-0.5"}, {tech.finalPrice, final}});
    // No hours were typed and no equipment was chosen: the hours are stored as 0, but the
    // equipment as null and not as an empty text.
    if (common) compareRow(t, rows, k, {{"pret_mac", "10"}, {"nr_ore", "0"}, {"echip", "<null>"}});
    // This row is the document's only one, so the header's total must equal the row's final price.
    QCOMPARE(doctest::stored(t, "Oferte", k, "pret_com"), final);

    // Shown again as saved, its lists read again for it; then deleted.
    loadDocument(*w, k.number);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        QCOMPARE(shown(sheet, "TxtCant"), QStringLiteral("250"));
        QCOMPARE(shown(sheet, "TxtTehPretf"), final);
        // The answer has to be queued before the key is triggered, because the question comes up
        // while the deletion is running.
        p.answers.push_back(ui::Answer::Yes);
        key(sheet, "Stergere")->trigger();
    });
    // One read for each of the two openings: the second sheet must not reuse the lists of the
    // first.
    QCOMPARE(loads, 2);
    QCOMPARE(count(t, QString("SELECT COUNT(*) FROM %1").arg(rows)), 0);
    // With its only row gone, the header's total goes back to 0 instead of keeping the last price.
    QCOMPARE(doctest::stored(t, "Oferte", k, "pret_com"), QStringLiteral("0"));
}

void TstFrame::noEquipmentIsWorthNoHours_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("hours");
    // The whole list of messages expected, in order. An empty list means that the save must not
    // say anything.
    QTest::addColumn<QStringList>("said");
    const QStringList tooShort{QStringLiteral("Atentie! Durata de executie este prea mica.")};
    QTest::newRow("carousel order") << "SERc" << Side::Order << "3" << tooShort;
    QTest::newRow("decal order, no hours") << "DEC" << Side::Order << "0" << tooShort;
    QTest::newRow("thermo-transfer order") << "TER" << Side::Order << "3" << tooShort;
    QTest::newRow("thermo-transfer offer") << "TER" << Side::Offer << "0" << tooShort;
    QTest::newRow("decal offer: never weighed") << "DEC" << Side::Offer << "3" << QStringList();
    QTest::newRow("carousel offer: never weighed") << "SERc" << Side::Offer << "3" << QStringList();
}

// With no equipment chosen the hours are worth nothing: a labour above 0 draws the warning, and
// the row is saved all the same.
void TstFrame::noEquipmentIsWorthNoHours()
{
    QFETCH(QString, code);
    QFETCH(Side, side);
    QFETCH(QString, hours);
    const documents::Technology& tech = *documents::technologyCoded(code);
    TestDb t;
    prepare(t);
    // Deleted first and then inserted, so that exactly one row enables the technology whether or
    // not prepare had already added one.
    db::Query(t.fixture(), "DELETE FROM RSocietati_tehnologii WHERE tehnologie=?").exec({tech.name});
    db::Query(t.fixture(), "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, 'D')")
        .exec({"S1", kYear, tech.name});
    // One piece of equipment exists, so the hours count for nothing because none was chosen, not
    // because there was none to choose.
    putEquipment(t, "M1", "Presa", 800, 8, 10);
    int loads = 0;
    documents::sheets::set(code, [&](Side s, documents::RegisterLink& link, QWidget* parent) {
        return new SheetFrame(s, tech, link, std::make_unique<QuantityPart>(tech, loads), parent);
    });
    const DocumentKey k = sheettest::stored(t, side, QStringLiteral("Tricouri"), 100);
    ScriptedPrompter p;
    auto w = openRegister(side);
    loadDocument(*w, k.number);
    openSheet(*w, p, tech.name, [&](SheetFrame& sheet) {
        enter(sheet, "TxtCant", "250");
        enter(sheet, "TxtTehOre", hours);
        key(sheet, "Salvare")->trigger();
        QVERIFY(!sheet.Eroare_salvare());
    });
    // The whole list is compared, so a second warning or an unexpected error fails the row as
    // surely as a missing warning.
    QTEST(p.texts(), "said");
    // The final price is the quantity alone, 250 with no correction: the hours typed without
    // equipment add nothing to it.
    compareRow(t, documents::rowTable(side, tech), k, {{"cantitate", "250"}, {tech.finalPrice, "250"}});
}

// A group declared once stands once per number, each on its own rows, and writes its own columns.
void TstFrame::aRepeatedGroupIsNumbered()
{
    // Three copies, two rows apart: %1 becomes 1, 2 and 3 in names, captions, columns and
    // subjects, and the rows start at 0, 2 and 4. The pair number is not shifted and stays 2 in
    // each copy.
    const std::vector<Field> suppliers = technologies::repeated(
        {{"TxtFurn%1Pret", "Furnizor %1 - pret:", "furn%1_pret", FieldKind::Number, 10, 0, 0},
         {"TxtFurn%1Val", " - valoare:", "furn%1_val", FieldKind::Shown, 0, 0, 2, Place::Pair, {}, "Furnizor %1"}},
        3, 2);
    QStringList seen;
    // The three texts go in with one call, so a percent sign left in one of them could not be
    // taken for a later placeholder. An empty subject leaves the two spaces seen in the expected
    // lines.
    for (const Field& f : suppliers) seen << QString("%1 %2 %3 %4 %5").arg(f.name, f.column, f.subject).arg(f.row).arg(f.pair);
    QCOMPARE(seen, (QStringList{"TxtFurn1Pret furn1_pret  0 0", "TxtFurn1Val furn1_val Furnizor 1 0 2",
                                "TxtFurn2Pret furn2_pret  2 0", "TxtFurn2Val furn2_val Furnizor 2 2 2",
                                "TxtFurn3Pret furn3_pret  4 0", "TxtFurn3Val furn3_val Furnizor 3 4 2"}));

    // Built, the values' shared caption is spoken with each one's supplier; written, each box
    // fills its own column.
    technologies::Fields fields(QStringLiteral("Oferte_INT"), suppliers);
    QWidget frame;
    fields.build(&frame);
    QCOMPARE(fields.box("TxtFurn2Val")->accessibleName(), QStringLiteral("Furnizor 2 - valoare:"));
    // Reset comes before the typing, or it would wipe the 12.5; it also gives the untouched boxes
    // the 0 that is checked below.
    fields.reset();
    fields.box("TxtFurn3Pret")->setText("12.5");
    const documents::Record r = fields.row();
    QCOMPARE(r.value("furn3_pret").toDouble(), 12.5);
    QCOMPARE(r.value("furn1_pret").toDouble(), 0.0);
    // Three suppliers with two columns each: the values that are shown and not typed are written
    // too.
    QCOMPARE(r.size(), 6);
}

// A field declared once is reached through the handle taken then, once built; a shared group's
// box is changed by its name, wherever the group puts it.
void TstFrame::aFieldIsReachedByItsHandle()
{
    technologies::Fields fields(QStringLiteral("Oferte_TAI"));
    const technologies::Box quantity =
        fields.add<QLineEdit>({"TxtTaiCant", "Suprafata (mp):", "cantitate", FieldKind::Number, 10, 0, 0});
    // The handles come back in the order in which the group declares its controls: the list, the
    // percent and the value. Their types must match that order.
    const auto [type, percent, value] =
        fields.add<QComboBox, QLineEdit, QLineEdit>(technologies::clientDiscount(QStringLiteral("Tai"), 1));
    // A declared field may still be changed here because nothing is built yet; the percent then
    // comes out disabled.
    fields.field("TxtTaiCliPr").kind = FieldKind::Shown;
    // A handle is empty until build makes its control, so it may be copied early but used only
    // afterwards.
    QCOMPARE(quantity.get(), nullptr);

    QWidget frame;
    fields.build(&frame);
    QCOMPARE(quantity.get(), fields.box("TxtTaiCant"));
    QCOMPARE(type.get(), fields.list("CmbTaiCli"));
    QCOMPARE(percent.get(), fields.box("TxtTaiCliPr"));
    QCOMPARE(value.get(), fields.box("TxtTaiCliVal"));
    QVERIFY(quantity->isEnabled());
    QVERIFY(!percent->isEnabled());  // shown, not typed
    quantity->setText("12");
    QCOMPARE(fields.row().value("cantitate").toDouble(), 12.0);
}

// A name the table lacks, a handle of another type than its control, a group's handles miscounted
// or a change once the controls stand: each throws where it is made, never a control missing later.
void TstFrame::aSlipInDeclaringFieldsThrows()
{
    // A fresh set of fields for each slip, so that what one of them declared or built cannot be
    // the cause of the next one's exception.
    auto table = [] {
        auto f = std::make_unique<technologies::Fields>(QStringLiteral("Oferte_TAI"));
        f->add(technologies::clientDiscount(QStringLiteral("Tai"), 1));
        return f;
    };
    const Field quantity{"TxtTaiCant", "Suprafata (mp):", "cantitate", FieldKind::Number, 10, 0, 0};
    const std::vector<std::pair<const char*, std::function<void()>>> slips = {
        {"a name not declared", [&] { table()->field("TxtTaiCliProc"); }},
        {"a list's handle on a box",
         [&] {
             auto f = table();
             // The field is a number and gets a line edit, while the handle asks for a list. The
             // build is included in the slip because the control itself exists only from then on.
             f->add<QComboBox>(quantity);
             QWidget frame;
             f->build(&frame);
         }},
        {"two handles for a group of three",
         [&] { table()->add<QComboBox, QLineEdit>(technologies::clientDiscount(QStringLiteral("Tai"), 2)); }},
        {"a change once built",
         [&] {
             auto f = table();
             QWidget frame;
             f->build(&frame);
             f->field("TxtTaiCliPr").kind = FieldKind::Shown;
         }},
        {"a field declared once built",
         [&] {
             auto f = table();
             QWidget frame;
             f->build(&frame);
             f->add<QLineEdit>(quantity);
         }},
    };
    for (const auto& [slip, make] : slips) {
        bool thrown = false;
        // Only a logic_error counts as the expected refusal. An exception of another kind is not
        // caught here and fails the test.
        try {
            make();
        } catch (const std::logic_error&) {
            thrown = true;
        }
        QVERIFY2(thrown, slip);
    }
}

// Every table and column a technology's description names is one the catalogue makes, on both
// sides: the description is read by the frame, the editors and the profit, never checked again.
void TstFrame::theDescriptionNamesWhatTheCatalogueHolds()
{
    QStringList missing;
    // Without a column only the table is looked for. What is not found is noted as "table.column",
    // with nothing after the dot when the table alone was asked for.
    auto need = [&](const QString& table, const QString& column = {}) {
        const db::TableDef* t = schema::table(table);
        if (!t || (!column.isEmpty() && !t->column(column))) missing << table + '.' + column;
    };
    for (const documents::Technology& tech : documents::technologies()) {
        if (!tech.supplement.isEmpty()) need(tech.supplement, "agentie_discount");
        for (Side side : {Side::Offer, Side::Order}) {
            const QString rows = documents::rowTable(side, tech);
            for (const QString& c : {QStringLiteral("pret"), QStringLiteral("cor_pret"), tech.finalPrice}) need(rows, c);
            if (tech.hasCommonBlock())
                for (const char* c : {"sup_val", "pret_mac", "man_tert_pret", "man_tert_proc", "man_tert", "echip", "nr_ore"})
                    need(rows, c);
            if (tech.procures())
                for (const char* c : {"mat_tip", "mat_furn", "mat_proc", "mat_val"}) need(rows, c);
            // The table of extra rows is named after the header's table and not the technology's
            // row table, with the suffix joined by an underscore.
            if (!tech.extraRows.isEmpty()) need(documents::headerTable(side) + '_' + tech.extraRows);
            for (const core::CodeColumn& code : tech.codes) {
                need(rows, code.column);
                need(code.table);
            }
        }
        // Costs are looked up on the order's side alone. The bought material is a marker and not a
        // column name, so it is replaced by the column that holds its value, mat_furn.
        for (const QString& cost : tech.profit.costs)
            need(documents::rowTable(Side::Order, tech), cost == core::kBoughtMaterial ? QStringLiteral("mat_furn") : cost);
        QVERIFY2(!tech.profit.modality.isEmpty(), qPrintable(tech.code));
    }
    QCOMPARE(missing, QStringList());
}

QTEST_MAIN(TstFrame)
#include "tst_frame.moc"
