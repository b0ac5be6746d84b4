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

// The job top down, the client last; a row above for the notice on what the price leaves out.
std::vector<Field> resinFields()
{
    std::vector<Field> f = {
        {"TxtRasCant", "Nr. bucati:", "cantitate", FieldKind::Number, 10, 1, 0},
        {"TxtRasSupr", "Suprafata (cmp):", "supr", FieldKind::Number, 10, 1, 1},
        {"TxtRasSupVal", "valoare:", "supr_pret", FieldKind::Shown, 0, 1, 2},
        {"TxtRasDif", "Pret calculat:", "diferenta", FieldKind::Shown, 0, 2, 0},
        {"TxtRasMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 2, 1},
    };
    const std::vector<Field> client = clientDiscount(QStringLiteral("Ras"), 4);
    f.insert(f.end(), client.begin(), client.end());
    f[6].kind = FieldKind::Shown;  // the company's agency discount, never typed
    return f;
}

}  // namespace

ResinPart::ResinPart()
    : fields_(QStringLiteral("Oferte_RAS"), resinFields())  // the order rows have the same columns
{
}

QWidget* ResinPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    fields_.build(w);
    TxtRasCant = fields_.box("TxtRasCant");
    TxtRasSupr = fields_.box("TxtRasSupr");
    TxtRasSupVal = fields_.box("TxtRasSupVal");
    TxtRasDif = fields_.box("TxtRasDif");
    TxtRasMan = fields_.box("TxtRasMan");
    CmbRasCli = fields_.list("CmbRasCli");
    TxtRasCliPr = fields_.box("TxtRasCliPr");
    TxtRasCliVal = fields_.box("TxtRasCliVal");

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
    fields_.reset();
    // Nothing calculated yet: empty, and stored as 0.
    TxtRasDif->clear();
}

void ResinPart::startClient(const documents::ClientTerms& terms)
{
    fields_.startClient(terms);
    if (!host_->filling()) Calcul_TxtRasCliVal();
}

void ResinPart::show(const Record& r)
{
    fields_.show(r);
}

void ResinPart::normalise()
{
    fields_.normalise();
}

Record ResinPart::row() const
{
    return fields_.row();
}

documents::TechnologySheet* resinSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("RAS")), link,
                          std::make_unique<ResinPart>(), parent);
}

}  // namespace technologies
