#include "technologies/sheets/ThermoSheet.h"

#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"
#include "technologies/sheets/ThermoLookups.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

// Four rows: the pieces; the surface and its value; the shapes and the labour; the client's terms.
std::vector<Field> thermoFields()
{
    std::vector<Field> f = {
        {"TxtTerCant", "Nr. bucati:", "cantitate", FieldKind::Number, 10, 0, 0},
        {"TxtTerSupr", "Suprafata (cmp/imprimare, toate culorile adunate):", "supr", FieldKind::Number, 10, 1, 0},
        {"TxtTerSupVal", "valoare:", "supr_pret", FieldKind::Shown, 0, 1, 1},
        {"CmbTerDim", "Forme:", "dim_tip", FieldKind::List, 0, 2, 0, Place::Pair,
         {QStringLiteral("mari"), QStringLiteral("mici")}},
        {"TxtTerMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 2, 1},
    };
    std::vector<Field> client = clientDiscount(QStringLiteral("Ter"), 3);
    client[1].kind = FieldKind::Shown;  // the client's terms, never typed
    f.insert(f.end(), client.begin(), client.end());
    return f;
}

}  // namespace

ThermoPart::ThermoPart()
    : fields_(QStringLiteral("Oferte_TER"), thermoFields())  // the order rows have the same columns
{
}

QWidget* ThermoPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    fields_.build(w);
    TxtTerCant = fields_.box("TxtTerCant");
    TxtTerSupr = fields_.box("TxtTerSupr");
    TxtTerSupVal = fields_.box("TxtTerSupVal");
    CmbTerDim = fields_.list("CmbTerDim");
    TxtTerMan = fields_.box("TxtTerMan");
    CmbTerCli = fields_.list("CmbTerCli");
    TxtTerCliPr = fields_.box("TxtTerCliPr");
    TxtTerCliVal = fields_.box("TxtTerCliVal");
    CmbTerCli->setEnabled(false);  // the register's, shown only

    unlessFilling(host, TxtTerCant, &QLineEdit::textChanged, [this] {
        Calcul_TxtTerSupVal();
        Calcul_TxtTerMan();
        host_->quantityChanged();  // the material bought per piece
    });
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

void ThermoPart::Calcul_TxtTerMan()
{
    setNumber(TxtTerMan, pricing::thermo::price(onScreen(), tables_).labour);
    Calcul_TxtTerCliVal();
}

void ThermoPart::Calcul_TxtTerCliVal()
{
    setNumber(TxtTerCliVal, pricing::discountValue(fields_.agency(), value(TxtTerCliPr), value(TxtTerMan)));
    host_->priceChanged();
}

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

void ThermoPart::reset()
{
    fields_.reset();
}

void ThermoPart::startClient(const documents::ClientTerms& terms)
{
    fields_.startClient(terms);
    if (!host_->filling()) Calcul_TxtTerCliVal();
}

void ThermoPart::show(const Record& r)
{
    fields_.show(r);
}

void ThermoPart::normalise()
{
    fields_.normalise();
}

Record ThermoPart::row() const
{
    return fields_.row();
}

documents::TechnologySheet* thermoSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TER")), link, std::make_unique<ThermoPart>(),
                          parent);
}

}  // namespace technologies
