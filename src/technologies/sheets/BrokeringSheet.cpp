#include "technologies/sheets/BrokeringSheet.h"

#include "core/Numbers.h"
#include "technologies/pricing/BrokeringPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/BrokeringLookups.h"
#include "technologies/sheets/PartWidgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

// The catalogue's entry for a supplier named on the row itself.
const QString kNamedHere = QStringLiteral("zz");
const QString kNone = QStringLiteral("0");

}  // namespace

// The order rows have the same columns.
BrokeringPart::BrokeringPart() : FieldPart(QStringLiteral("Oferte_INT"))
{
    using K = FieldKind;
    TxtIntCant = box({"TxtIntCant", "Nr. bucati:", "cantitate", K::Number, 10, 0, 0});
    CmbIntFur = list({"CmbIntFur", "Nr. furnizori:", "nr_furn", K::List, 0, 0, 1, Place::Pair,
                      {QStringLiteral("1  "), QStringLiteral("2  "), QStringLiteral("3"), QStringLiteral("4")}});
    fields_.add({{"CkAgCal", "Agende Calendare", "ag_cal", K::Tick, 0, 1, 0, Place::Span}});
    // The code and name are the entry's picked in the list, shown beside it.
    const QString subject = QStringLiteral("Furnizor %1");
    for (int i = 1; i <= 4; ++i) {
        Supplier& s = furn_[size_t(i - 1)];
        auto nth = [i](Field f) { return repetition(std::move(f), i, 2); };
        s.CmbIntFurDen =
            list(nth({.name = "CmbIntFurDen_%1", .caption = "Furnizor %1 - cod/denumire:", .kind = K::Codes, .row = 2}));
        s.TxtIntFurCod = box(nth({.name = "TxtIntFurCod_%1", .caption = " - cod:", .column = "furnizor%1",
                                  .kind = K::Text, .length = 13, .row = 2, .pair = 1, .subject = subject}));
        s.TxtIntFurDen = box(nth({.name = "TxtIntFurDen_%1", .caption = " - denumire:", .column = "furn%1_den",
                                  .kind = K::Text, .length = 40, .row = 2, .pair = 2, .subject = subject}));
        s.TxtIntFurPret = box(nth({.name = "TxtIntFurPret_%1", .caption = " - pret unitar:", .column = "furn%1_pret",
                                   .length = 12, .row = 3, .subject = subject}));
        s.TxtIntFurPr = box(nth({.name = "TxtIntFurPr_%1", .caption = "- adaos (%):", .column = "furn%1_proc",
                                 .length = 6, .row = 3, .pair = 1, .subject = subject}));
        s.TxtIntFurVal = box(nth({.name = "TxtIntFurVal_%1", .caption = " - valoare:", .column = "furn%1_val",
                                  .kind = K::Shown, .row = 3, .pair = 2, .subject = subject}));
    }
    TxtIntMan = box({"TxtIntMan", "Pret manopera:", "pret_man", K::Shown, 0, 10, 0, Place::Total});
    std::tie(CmbIntCli, TxtIntCliPr, TxtIntCliVal) = clientGroup(
        clientDiscount(QStringLiteral("Int"), 11,
                       {QStringLiteral("Tip client:"), QStringLiteral("Discount (%):"), QStringLiteral(" - valoare:")}));
}

QWidget* BrokeringPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);
    for (int i = 1; i <= 4; ++i) {
        Supplier& s = furn_[i - 1];
        // The code is the entry's, never typed; a name is read whole.
        s.TxtIntFurCod->setEnabled(false);
        s.TxtIntFurDen->setMinimumWidth(s.TxtIntFurDen->fontMetrics().averageCharWidth() * 26);
        unlessFilling(host, s.CmbIntFurDen, &QComboBox::activated, [this, i] { CmbIntFurDen_Click(i); });
        for (QLineEdit* e : {s.TxtIntFurPret, s.TxtIntFurPr})
            unlessFilling(host, e, &QLineEdit::textChanged, [this] { Calcul_TxtIntMan(); });
    }
    unlessFilling(host, TxtIntCant, &QLineEdit::textChanged, [this] { Calcul_TxtIntMan(); });
    unlessFilling(host, CmbIntFur, &QComboBox::activated, [this] { CmbIntFur_Click(); });
    unlessFilling(host, CmbIntCli, &QComboBox::activated, [this] { CmbIntCli_Click(); });
    // An agency's percent counts at once; any other waits for the next price, which takes it.
    unlessFilling(host, TxtIntCliPr, &QLineEdit::textChanged, [this] {
        if (fields_.agency()) Calcul_TxtIntCliVal();
    });
    enableRows(0);
    return w;
}

void BrokeringPart::load()
{
    std::vector<Named> entries;
    guarded([&] { entries = brokering::suppliers(db::connection(), host_->scope()); });
    for (Supplier& s : furn_) fill(s.CmbIntFurDen, entries);
}

// ---- Suppliers ----

int BrokeringPart::suppliersInUse() const
{
    return int(core::leadingNumber(CmbIntFur->currentText()));
}

void BrokeringPart::enableRows(int n)
{
    for (int i = 1; i <= 4; ++i) {
        Supplier& s = furn_[i - 1];
        const bool inUse = i <= n;
        for (QWidget* w : std::initializer_list<QWidget*>{s.CmbIntFurDen, s.TxtIntFurPret, s.TxtIntFurPr})
            w->setEnabled(inUse);
        s.TxtIntFurDen->setEnabled(inUse && s.TxtIntFurCod->text().trimmed() == kNamedHere);
    }
}

void BrokeringPart::clearRow(Supplier& s)
{
    choose(s.CmbIntFurDen, QString());
    s.TxtIntFurCod->setText(kNone);
    s.TxtIntFurDen->setText(kNone);
    for (QLineEdit* e : {s.TxtIntFurPret, s.TxtIntFurPr, s.TxtIntFurVal}) e->setText(kNone);
}

void BrokeringPart::CmbIntFur_Click()
{
    // The rows beyond the number chosen hold nothing; those in use keep what was typed.
    const int n = suppliersInUse();
    for (int i = n + 1; i <= 4; ++i) clearRow(furn_[i - 1]);
    enableRows(n);
    Calcul_TxtIntMan();
}

void BrokeringPart::CmbIntFurDen_Click(int i)
{
    // Code and name come from the one entry picked; the first entry names none.
    Supplier& s = furn_[i - 1];
    const QString code = s.CmbIntFurDen->currentData().toString();
    const QString name = s.CmbIntFurDen->currentText().trimmed();
    s.TxtIntFurCod->setText(code.isEmpty() ? kNone : code);
    s.TxtIntFurDen->setText(name.isEmpty() ? kNone : name);
    s.TxtIntFurDen->setCursorPosition(0);
    enableRows(suppliersInUse());
}

// ---- Prices ----

void BrokeringPart::Calcul_TxtIntMan()
{
    std::array<pricing::SupplierRow, 4> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {value(furn_[i].TxtIntFurPret), value(furn_[i].TxtIntFurPr)};
    const pricing::Brokering b = pricing::brokering(value(TxtIntCant), rows, value(TxtIntCliPr));
    for (std::size_t i = 0; i < rows.size(); ++i) setNumber(furn_[i].TxtIntFurVal, b.values[i]);
    setNumber(TxtIntMan, b.value);
    setNumber(TxtIntCliVal, b.discount);
    host_->priceChanged();
}

void BrokeringPart::Calcul_TxtIntCliVal()
{
    setNumber(TxtIntCliVal, pricing::discountOf(value(TxtIntCliPr), value(TxtIntMan)));
    host_->priceChanged();
}

void BrokeringPart::CmbIntCli_Click()
{
    // A final client has no discount; an agency's is the percent typed.
    if (!fields_.agency()) TxtIntCliPr->setText(kNone);
    Calcul_TxtIntCliVal();
}

std::vector<double> BrokeringPart::terms() const
{
    return {value(TxtIntMan), -value(TxtIntCliVal)};
}

double BrokeringPart::labour() const
{
    return value(TxtIntMan);
}

// ---- Reset, stored rows and saving ----

void BrokeringPart::reset()
{
    FieldPart::reset();
    for (Supplier& s : furn_) clearRow(s);
    // No client's terms here: the type and the percent are the user's.
    CmbIntCli->setCurrentIndex(-1);
    TxtIntCliPr->setText(kNone);
    enableRows(0);
}

void BrokeringPart::startClient(const documents::ClientTerms&)
{
    // No client's terms here: the type and the percent are the user's.
}

void BrokeringPart::show(const Record& r)
{
    FieldPart::show(r);
    for (Supplier& s : furn_) {
        // A supplier no longer in the catalogue is shown, and kept, by the name the row holds.
        const QString code = s.TxtIntFurCod->text().trimmed();
        QComboBox* list = s.CmbIntFurDen;
        if (code == kNone || code.isEmpty()) {
            choose(list, QString());
            continue;
        }
        if (list->findData(code) < 0) {
            if (list->count() == 0) list->addItem(QString());
            list->addItem(s.TxtIntFurDen->text(), code);
        }
        list->setCurrentIndex(list->findData(code));
        s.TxtIntFurDen->setCursorPosition(0);
    }
    enableRows(suppliersInUse());
}

void BrokeringPart::normalise()
{
    FieldPart::normalise();
    for (Supplier& s : furn_)
        for (QLineEdit* e : {s.TxtIntFurCod, s.TxtIntFurDen})
            if (e->text().trimmed().isEmpty()) e->setText(kNone);
}

documents::TechnologySheet* brokeringSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("INT")), link,
                          std::make_unique<BrokeringPart>(), parent);
}

}  // namespace technologies
