#include "technologies/sheets/ResinSheet.h"

#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"
#include "technologies/sheets/ResinLookups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace technologies {

namespace {

// A notice in red, read by nothing.
QLabel* notice(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

}  // namespace

// The job top down, the client last; a row above for the notice on what the price leaves out.
ResinPart::ResinPart() : FieldPart(QStringLiteral("Oferte_RAS"))
{
    TxtRasCant = box({"TxtRasCant", "Nr. bucati:", "cantitate", FieldKind::Number, 10, 1, 0});
    TxtRasSupr = box({"TxtRasSupr", "Suprafata (cmp):", "supr", FieldKind::Number, 10, 1, 1});
    TxtRasSupVal = box({"TxtRasSupVal", "valoare:", "supr_pret", FieldKind::Shown, 0, 1, 2});
    TxtRasDif = box({"TxtRasDif", "Pret calculat:", "diferenta", FieldKind::Shown, 0, 2, 0});
    TxtRasMan = box({"TxtRasMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 2, 1});
    std::tie(CmbRasCli, TxtRasCliPr, TxtRasCliVal) = clientGroup(clientDiscount(QStringLiteral("Ras"), 4));
    field("TxtRasCliPr").kind = FieldKind::Shown;  // the company's agency discount, never typed
}

QWidget* ResinPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);
    auto* grid = static_cast<QGridLayout*>(w->layout());
    grid->addWidget(notice(w, "Label3", QStringLiteral("Pretul nu include suportul si nici personalizarea acestuia.")),
                    0, 0, 1, 6);
    grid->addWidget(notice(w, "Label4", QStringLiteral("(Comanda minima = 30 euro)")), 3, 2, 1, 2);

    unlessFilling(host, TxtRasCant, &QLineEdit::textChanged, [this] { TxtRasCant_Change(); });
    unlessFilling(host, TxtRasSupr, &QLineEdit::textChanged, [this] { Calcul_TxtRasSupVal(); });
    unlessFilling(host, CmbRasCli, &QComboBox::activated, [this] { CmbRasCli_Click(); });
    return w;
}

// ---- Prices ----

void ResinPart::load()
{
    tables_ = {};
    guarded([&] { tables_ = resin::tables(db::connection(), host_->scope()); });
}

pricing::resin::Row ResinPart::onScreen() const
{
    return {value(TxtRasCant), value(TxtRasSupr), fields_.agency(), value(TxtRasCliPr)};
}

void ResinPart::TxtRasCant_Change()
{
    Calcul_TxtRasSupVal();
    host_->quantityChanged();  // the material bought per piece
}

void ResinPart::CmbRasCli_Click()
{
    // The company's agency discount; a final client, or a company without the row, has none.
    setNumber(TxtRasCliPr, pricing::resin::agencyPercent(fields_.agency(), tables_));
    Calcul_TxtRasCliVal();
}

void ResinPart::Calcul_TxtRasSupVal()
{
    // Recorded with the row; no price takes it.
    setNumber(TxtRasSupVal, pricing::resin::price(onScreen(), tables_).surfaceValue);
    Calcul_TxtRasMan();
}

void ResinPart::Calcul_TxtRasMan()
{
    const pricing::resin::Priced p = pricing::resin::price(onScreen(), tables_);
    setNumber(TxtRasDif, p.calculated);
    setNumber(TxtRasMan, p.labour);
    Calcul_TxtRasCliVal();
}

void ResinPart::Calcul_TxtRasCliVal()
{
    setNumber(TxtRasCliVal, pricing::discountValue(fields_.agency(), value(TxtRasCliPr), value(TxtRasMan)));
    host_->priceChanged();
}

std::vector<double> ResinPart::terms() const
{
    return {value(TxtRasMan), -value(TxtRasCliVal), host_->materialValue()};
}

double ResinPart::labour() const
{
    return value(TxtRasMan);
}

double ResinPart::procuredQuantity() const
{
    return value(TxtRasCant);
}

// ---- Reset, stored rows and saving ----

void ResinPart::reset()
{
    FieldPart::reset();
    // Nothing calculated yet: empty, and stored as 0.
    TxtRasDif->clear();
}

void ResinPart::startClient(const documents::ClientTerms& terms)
{
    FieldPart::startClient(terms);
    if (!host_->filling()) Calcul_TxtRasCliVal();
}

documents::TechnologySheet* resinSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("RAS")), link,
                          std::make_unique<ResinPart>(), parent);
}

}  // namespace technologies
