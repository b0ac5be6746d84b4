/*
 * Shows the fields of a cutting job and keeps its prices in step with them. A change of surface or
 * shape size reprices the labour, then the discount, and then tells the host; a change of client
 * kind or percent joins that chain at the discount. The boxes hold the state between steps, so
 * each step reads what the one before it wrote. The prices come from the tables load() fills for
 * the document.
 */
#include "technologies/sheets/CuttingSheet.h"

#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/CuttingLookups.h"
#include "technologies/sheets/PartWidgets.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

// The order rows have the same columns.
CuttingPart::CuttingPart() : FieldPart(QStringLiteral("Oferte_TAI"))
{
    TxtTaiCant = box({"TxtTaiCant", "Suprafata (mp):", "cantitate", FieldKind::Number, 10, 0, 0});
    CmbTaiDim = list({"CmbTaiDim", "Forme:", "dim_tip", FieldKind::List, 0, 0, 1, Place::Pair,
                      {QStringLiteral("mari"), QStringLiteral("medii"), QStringLiteral("mici")}});
    TxtTaiMan = box({"TxtTaiMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 0, 2});
    std::tie(CmbTaiCli, TxtTaiCliPr, TxtTaiCliVal) = clientGroup(clientDiscount(QStringLiteral("Tai"), 1));
}

QWidget* CuttingPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);
    unlessFilling(host, TxtTaiCant, &QLineEdit::textChanged, [this] { Calcul_TxtTaiMan(); });
    unlessFilling(host, CmbTaiDim, &QComboBox::activated, [this] { Calcul_TxtTaiMan(); });
    unlessFilling(host, CmbTaiCli, &QComboBox::activated, [this] { CmbTaiCli_Click(); });
    unlessFilling(host, TxtTaiCliPr, &QLineEdit::textChanged, [this] { Calcul_TxtTaiCliVal(); });
    return w;
}

// ---- Prices ----

void CuttingPart::load()
{
    // Emptied first, so that a failed read cannot leave the previous document's prices in use.
    tables_ = {};
    guarded([&] { tables_ = cutting::tables(db::connection(), host_->scope(), host_->technology()); });
}

pricing::cutting::Row CuttingPart::onScreen() const
{
    return {value(TxtTaiCant), CmbTaiDim->currentText(), fields_.agency(), value(TxtTaiCliPr)};
}

void CuttingPart::Calcul_TxtTaiMan()
{
    setNumber(TxtTaiMan, pricing::cutting::price(onScreen(), tables_).labour);
    // The material bought is priced per square metre too.
    host_->quantityChanged();
    // Has to come after the labour is written, because the discount is worked out from the labour
    // box.
    Calcul_TxtTaiCliVal();
}

void CuttingPart::Calcul_TxtTaiCliVal()
{
    setNumber(TxtTaiCliVal, pricing::discountValue(fields_.agency(), value(TxtTaiCliPr), value(TxtTaiMan)));
    host_->priceChanged();
}

void CuttingPart::CmbTaiCli_Click()
{
    // The company's agency discount, none for a final client; without the row the percent stays.
    if (const std::optional<double>& discount = tables_.agencyDiscount)
        setNumber(TxtTaiCliPr, fields_.agency() ? *discount : 0);
    // Called outright: setting the percent to the text it already shows emits no textChanged,
    // though the client kind may have changed.
    Calcul_TxtTaiCliVal();
}

std::vector<double> CuttingPart::terms() const
{
    // The discount goes in negated, so labour 200, discount 20 and material 50 give 200, -20 and
    // 50, which add up to 230.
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

void CuttingPart::startClient(const documents::ClientTerms& terms)
{
    FieldPart::startClient(terms);
    // While the host is filling the sheet, the discount already in the box is left alone.
    if (!host_->filling()) Calcul_TxtTaiCliVal();
}

documents::TechnologySheet* cuttingSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TAI")), link, std::make_unique<CuttingPart>(),
                          parent);
}

}  // namespace technologies
