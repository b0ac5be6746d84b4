#include "technologies/sheets/CuttingSheet.h"

#include "schema/Catalogue.h"
#include "shell/Module1.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/CuttingLookups.h"
#include "technologies/sheets/PartWidgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

const QString kRows = QStringLiteral("Oferte_TAI");  // the order rows have the same columns

}  // namespace

QWidget* CuttingPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    TxtTaiCant = numberBox(w, "TxtTaiCant", 10);
    CmbTaiDim = listBox(w, "CmbTaiDim", {QStringLiteral("mari"), QStringLiteral("medii"), QStringLiteral("mici")});
    TxtTaiMan = shownBox(w, "TxtTaiMan");
    CmbTaiCli = listBox(w, "CmbTaiCli", {kAgency, kFinalClient});
    TxtTaiCliPr = numberBox(w, "TxtTaiCliPr", 6);
    TxtTaiCliVal = shownBox(w, "TxtTaiCliVal");
    FieldGrid g(w);
    g.place(0, 0, QStringLiteral("Suprafata (mp):"), TxtTaiCant);
    g.place(0, 1, QStringLiteral("Forme:"), CmbTaiDim);
    g.place(0, 2, QStringLiteral("Pret manopera:"), TxtTaiMan);
    g.place(1, 0, QStringLiteral("Tip client:"), CmbTaiCli);
    g.place(1, 1, QStringLiteral("Discount - procent:"), TxtTaiCliPr);
    g.place(1, 2, QStringLiteral(" - valoare:"), TxtTaiCliVal);
    g.finish();

    unlessFilling(host, TxtTaiCant, &QLineEdit::textChanged, [this] { Calcul_TxtTaiMan(); });
    unlessFilling(host, CmbTaiDim, &QComboBox::activated, [this] { Calcul_TxtTaiMan(); });
    unlessFilling(host, CmbTaiCli, &QComboBox::activated, [this] { CmbTaiCli_Click(); });
    unlessFilling(host, TxtTaiCliPr, &QLineEdit::textChanged, [this] { Calcul_TxtTaiCliVal(); });
    return w;
}

bool CuttingPart::agency() const
{
    return CmbTaiCli->currentText().startsWith(QLatin1Char('A'));
}

// ---- Prices ----

void CuttingPart::Calcul_TxtTaiMan()
{
    std::vector<pricing::Band> bands;
    try {
        bands = cutting::bands(db::connection(), host_->scope());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    setNumber(TxtTaiMan, pricing::bandPrice(bands, value(TxtTaiCant), pricing::cutting::shapeColumn(CmbTaiDim->currentText())));
    // The material bought is priced per square metre too.
    host_->quantityChanged();
    Calcul_TxtTaiCliVal();
}

void CuttingPart::Calcul_TxtTaiCliVal()
{
    setNumber(TxtTaiCliVal, pricing::discountValue(agency(), value(TxtTaiCliPr), value(TxtTaiMan)));
    host_->priceChanged();
}

void CuttingPart::CmbTaiCli_Click()
{
    // The company's agency discount, none for a final client; without the row the percent stays.
    std::optional<double> discount;
    try {
        discount = cutting::agencyDiscount(db::connection(), host_->scope());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    if (discount) setNumber(TxtTaiCliPr, agency() ? *discount : 0);
    Calcul_TxtTaiCliVal();
}

std::vector<double> CuttingPart::terms() const
{
    return {value(TxtTaiMan), -value(TxtTaiCliVal), host_->materialValue()};
}

double CuttingPart::labour() const
{
    return value(TxtTaiMan);
}

double CuttingPart::procuredQuantity() const
{
    return value(TxtTaiCant);
}

// ---- Reset, stored rows and saving ----

void CuttingPart::reset()
{
    CmbTaiDim->setCurrentIndex(-1);
    for (QLineEdit* e : {TxtTaiCant, TxtTaiMan, TxtTaiCliVal}) e->setText(QStringLiteral("0"));
}

void CuttingPart::startClient(const documents::ClientTerms& terms)
{
    CmbTaiCli->setCurrentText(terms.agency ? kAgency : kFinalClient);
    setNumber(TxtTaiCliPr, terms.discount);
    if (!host_->filling()) Calcul_TxtTaiCliVal();
}

void CuttingPart::show(const Record& r)
{
    const db::TableDef* table = schema::table(kRows);
    auto text = [&](const char* column) { return masters::toText(*table->column(QLatin1String(column)), r.value(column)); };
    CmbTaiDim->setCurrentIndex(CmbTaiDim->findText(text("dim_tip")));
    CmbTaiCli->setCurrentText(text("cli_tip") == QLatin1String("A") ? kAgency : kFinalClient);
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {TxtTaiCant, "cantitate"}, {TxtTaiMan, "pret_man"}, {TxtTaiCliPr, "cli_proc"}, {TxtTaiCliVal, "cli_val"}};
    for (const auto& [box, column] : boxes) box->setText(text(column));
}

void CuttingPart::normalise()
{
    for (QLineEdit* e : {TxtTaiCant, TxtTaiMan, TxtTaiCliPr, TxtTaiCliVal}) zeroIfNone(e);
}

Record CuttingPart::row() const
{
    const db::TableDef* table = schema::table(kRows);
    Record r;
    auto number = [&](const char* column, const QLineEdit* box, const char* label) {
        r.insert(QLatin1String(column), numberOf(*table->column(QLatin1String(column)), box, QLatin1String(label)));
    };
    number("cantitate", TxtTaiCant, "Suprafata (mp)");
    r.insert("dim_tip", CmbTaiDim->currentText());
    number("pret_man", TxtTaiMan, "Pret manopera");
    r.insert("cli_tip", agency() ? QStringLiteral("A") : QStringLiteral("F"));
    number("cli_proc", TxtTaiCliPr, "Discount - procent");
    number("cli_val", TxtTaiCliVal, "Discount - valoare");
    return r;
}

documents::TechnologySheet* cuttingSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TAI")), link, std::make_unique<CuttingPart>(),
                          parent);
}

}  // namespace technologies
