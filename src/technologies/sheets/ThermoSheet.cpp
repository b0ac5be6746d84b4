/*
 * Builds the thermo-transfer fields and keeps their computed prices in step with what is typed. A
 * change outside filling runs the Calcul procedures, which price the row on screen against the
 * tables load() read. Labour leads on to the discount, and the discount step tells the host that
 * the price changed. The surface value is shown but stays out of terms().
 */
#include "technologies/sheets/ThermoSheet.h"

#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"
#include "technologies/sheets/ThermoLookups.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

// Four rows: the pieces; the surface and its value; the shapes and the labour; the client's terms.
// The order rows have the same columns.
ThermoPart::ThermoPart() : FieldPart(QStringLiteral("Oferte_TER"))
{
    TxtTerCant = box({"TxtTerCant", "Nr. bucati:", "cantitate", FieldKind::Number, 10, 0, 0});
    TxtTerSupr = box(
        {"TxtTerSupr", "Suprafata (cmp/imprimare, toate culorile adunate):", "supr", FieldKind::Number, 10, 1, 0});
    TxtTerSupVal = box({"TxtTerSupVal", "valoare:", "supr_pret", FieldKind::Shown, 0, 1, 1});
    // The chosen text itself, not its index, goes to the pricing through onScreen().
    CmbTerDim = list({"CmbTerDim", "Forme:", "dim_tip", FieldKind::List, 0, 2, 0, Place::Pair,
                      {QStringLiteral("mari"), QStringLiteral("mici")}});
    TxtTerMan = box({"TxtTerMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 2, 1});
    std::tie(CmbTerCli, TxtTerCliPr, TxtTerCliVal) = clientGroup(clientDiscount(QStringLiteral("Ter"), 3));
    field("TxtTerCliPr").kind = FieldKind::Shown;  // the client's terms, never typed
}

QWidget* ThermoPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);
    CmbTerCli->setEnabled(false);  // the register's, shown only

    unlessFilling(host, TxtTerCant, &QLineEdit::textChanged, [this] {
        Calcul_TxtTerSupVal();
        Calcul_TxtTerMan();
        host_->quantityChanged();  // the material bought per piece
    });
    // Unlike the pieces, the surface does not change procuredQuantity(), so the host hears of no
    // new quantity.
    unlessFilling(host, TxtTerSupr, &QLineEdit::textChanged, [this] {
        Calcul_TxtTerSupVal();
        Calcul_TxtTerMan();
    });
    unlessFilling(host, CmbTerDim, &QComboBox::activated, [this] { Calcul_TxtTerMan(); });
    unlessFilling(host, TxtTerCliPr, &QLineEdit::textChanged, [this] { Calcul_TxtTerCliVal(); });
    return w;
}

// ---- Prices ----

void ThermoPart::load()
{
    // Emptied first, so a read that throws does not leave the previous document's prices in use.
    tables_ = {};
    guarded([&] { tables_ = thermo::tables(db::connection(), host_->scope()); });
}

pricing::thermo::Row ThermoPart::onScreen() const
{
    return {value(TxtTerCant), value(TxtTerSupr), CmbTerDim->currentText(), fields_.agency(), value(TxtTerCliPr)};
}

void ThermoPart::Calcul_TxtTerSupVal()
{
    setNumber(TxtTerSupVal, pricing::thermo::price(onScreen(), tables_).surfaceValue);
}

// The discount is taken from the labour, so it is worked out again once the new labour is in its
// box.
void ThermoPart::Calcul_TxtTerMan()
{
    setNumber(TxtTerMan, pricing::thermo::price(onScreen(), tables_).labour);
    Calcul_TxtTerCliVal();
}

// The one procedure here that calls priceChanged(); changes of labour reach the host through it.
void ThermoPart::Calcul_TxtTerCliVal()
{
    setNumber(TxtTerCliVal, pricing::discountValue(fields_.agency(), value(TxtTerCliPr), value(TxtTerMan)));
    host_->priceChanged();
}

// The discount goes in negated: labour 100, discount 10 and material 25 give 100, -10 and 25.
std::vector<double> ThermoPart::terms() const
{
    return {value(TxtTerMan), -value(TxtTerCliVal), host_->materialValue()};
}

double ThermoPart::labour() const
{
    return value(TxtTerMan);
}

double ThermoPart::procuredQuantity() const
{
    return value(TxtTerCant);
}

// ---- Reset, stored rows and saving ----

void ThermoPart::startClient(const documents::ClientTerms& terms)
{
    // The base takes the terms first, since the discount is computed from them; during filling the
    // recalculation is skipped.
    FieldPart::startClient(terms);
    if (!host_->filling()) Calcul_TxtTerCliVal();
}

// The part passes into the frame's ownership.
documents::TechnologySheet* thermoSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TER")), link, std::make_unique<ThermoPart>(),
                          parent);
}

}  // namespace technologies
