/*
 * Builds the pad-print part of a sheet: labour by colours and quantity, then a client discount and
 * surcharges for size, ink and packing. A change of quantity or colours looks the labour up again,
 * while a change of percent reuses it; both end in Calcul_TxtTamPretInt, which writes the amounts
 * and notifies the host. Besides the boxes, the part keeps the loaded tables and Pret_o_culoare,
 * the one-colour price, which has no box and has to be restored when a stored row is shown.
 */
#include "technologies/sheets/PadPrintSheet.h"

#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PadPrintLookups.h"
#include "technologies/sheets/PartWidgets.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace technologies {

// The order rows have the same columns.
PadPrintPart::PadPrintPart() : FieldPart(QStringLiteral("Oferte_TAM"))
{
    QStringList colours, sizes;
    for (const char* c : pricing::padprint::kColours) colours << QLatin1String(c);
    for (const char* s : pricing::padprint::kSizes) sizes << QLatin1String(s);
    // The caption shared by the size, ink and packing percents.
    const QString percent = QStringLiteral("Adaos     - procent:");
    CmbTamCul = list({"CmbTamCul", "Nr. culori:", "nr_culori", FieldKind::List, 0, 0, 0, Place::Pair, colours});
    TxtTamCant = box({"TxtTamCant", "Nr. bucati:", "cantitate", FieldKind::Number, 5, 0, 1});
    TxtTamMan = box({"TxtTamMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 0, 2});
    std::tie(CmbTamCli, TxtTamCliPr, TxtTamCliVal) = clientGroup(clientDiscount(QStringLiteral("Tam"), 1));
    // The size class is stored by its first five letters ("dific").
    Field size{"CmbTamDim", "Dimensiuni:", "dim_tip", FieldKind::List, 0, 2, 0, Place::Pair, sizes};
    size.letters = 5;
    CmbTamDim = list(size);
    TxtTamDimPr = box({"TxtTamDimPr", percent, "dim_proc", FieldKind::Number, 6, 2, 1, Place::Pair, {}, "Dimensiuni"});
    TxtTamDimVal =
        box({"TxtTamDimVal", " - valoare:", "dim_val", FieldKind::Shown, 0, 2, 2, Place::Pair, {}, "Dimensiuni"});
    std::tie(CkTamCer, TxtTamCerPr, TxtTamCerVal) =
        surchargeGroup(surcharge("CkTamCer", "Cerneala bicomponent", "TxtTamCerPr", "TxtTamCerVal", "cer", 3, percent));
    std::tie(CkTamImp, TxtTamImpPr, TxtTamImpVal) = surchargeGroup(surcharge(
        "CkTamImp", "Impachetare / despachetare", "TxtTamImpPr", "TxtTamImpVal", "imp", 4, percent, "  - valoare:"));
    TxtTamPretInt =
        box({"TxtTamPretInt", "Pret intermediar manopera:", "pret_int", FieldKind::Shown, 0, 5, 0, Place::Total});
}

QWidget* PadPrintPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);

    unlessFilling(host, TxtTamCant, &QLineEdit::textChanged, [this] { TxtTamCant_Change(); });
    unlessFilling(host, CmbTamCul, &QComboBox::activated, [this] { Calcul_TxtTamMan(); });
    unlessFilling(host, CmbTamCli, &QComboBox::activated, [this] { CmbTamCli_Click(); });
    unlessFilling(host, CmbTamDim, &QComboBox::activated, [this] { CmbTamDim_Click(); });
    // toggled fires for setChecked() as well as for a click, which TxtTamCant_Change relies on to
    // clear the surcharges.
    unlessFilling(host, CkTamCer, &QCheckBox::toggled, [this] { CkTamCer_Click(); });
    unlessFilling(host, CkTamImp, &QCheckBox::toggled, [this] { CkTamImp_Click(); });
    // A typed percent recomputes the amounts without another labour lookup.
    for (QLineEdit* percent : {TxtTamCliPr, TxtTamDimPr, TxtTamCerPr, TxtTamImpPr})
        unlessFilling(host, percent, &QLineEdit::textChanged, [this] { Calcul_TxtTamPretInt(); });
    return w;
}

// ---- Prices ----

void PadPrintPart::load()
{
    // Emptied before the guarded read, so a failed one does not leave another document's prices in
    // use.
    tables_ = {};
    guarded([&] { tables_ = padprint::tables(db::connection(), host_->scope()); });
}

pricing::padprint::Row PadPrintPart::onScreen() const
{
    pricing::padprint::Row r;
    r.colours = CmbTamCul->currentText();
    r.quantity = value(TxtTamCant);
    r.agency = fields_.agency();
    r.discount = value(TxtTamCliPr);
    r.sizePercent = value(TxtTamDimPr);
    r.ink = CkTamCer->isChecked();
    r.inkPercent = value(TxtTamCerPr);
    r.packing = CkTamImp->isChecked();
    r.packingPercent = value(TxtTamImpPr);
    return r;
}

// Reprices the labour first, so the host finds it up to date when it handles the new quantity.
void PadPrintPart::TxtTamCant_Change()
{
    Calcul_TxtTamMan();
    host_->quantityChanged();  // the material bought per piece
    // Another quantity: the surcharges and the material are asked for anew.
    CkTamCer->setChecked(false);
    // Unticking a ticked box runs its click procedure, which zeroes the percent and recomputes the
    // price. A box already unticked emits nothing.
    CkTamImp->setChecked(false);
    host_->dropProcurement();
}

void PadPrintPart::Calcul_TxtTamMan()
{
    const pricing::padprint::Priced p = pricing::padprint::price(onScreen(), tables_);
    setNumber(TxtTamMan, p.labour);
    // Kept for later changes of percent, which do not look the labour up again. It must be set
    // before the next call, which reads it.
    Pret_o_culoare = p.oneColour;
    Calcul_TxtTamPretInt();
}

// Recomputes the discount, the surcharges and the intermediate price from the labour and percents
// now in the boxes. Typed percents are respected, since nothing here reads the supplement.
void PadPrintPart::Calcul_TxtTamPretInt()
{
    pricing::padprint::Surcharges s;
    s.labour = value(TxtTamMan);
    s.oneColour = Pret_o_culoare;
    s.agency = fields_.agency();
    s.discount = value(TxtTamCliPr);
    s.size = value(TxtTamDimPr);
    s.ink = CkTamCer->isChecked();
    s.inkPercent = value(TxtTamCerPr);
    s.packing = CkTamImp->isChecked();
    s.packingPercent = value(TxtTamImpPr);
    const pricing::padprint::Amounts a = pricing::padprint::amounts(s);
    setNumber(TxtTamCliVal, a.discount);
    setNumber(TxtTamDimVal, a.size);
    setNumber(TxtTamCerVal, a.ink);
    setNumber(TxtTamImpVal, a.packing);
    setNumber(TxtTamPretInt, a.intermediate);
    // Comes last because terms() reads the intermediate price from its box.
    host_->priceChanged();
}

void PadPrintPart::CmbTamCli_Click()
{
    // The company's agency discount, none for a final client; without the row the percent stays.
    if (tables_.supplement) setNumber(TxtTamCliPr, fields_.agency() ? tables_.supplement->agency : 0);
    // Called even if the percent's text did not change, because the client's type enters the
    // amounts too.
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CmbTamDim_Click()
{
    // Where the supplement yields no percent for the chosen size, the one in the box stays.
    if (const std::optional<double> percent = pricing::padprint::sizePercent(tables_.supplement, CmbTamDim->currentText()))
        setNumber(TxtTamDimPr, *percent);
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CkTamCer_Click()
{
    // Ticking offers the supplement's ink percent, which may then be typed over. Unticking, or
    // having no supplement row, writes zero.
    setNumber(TxtTamCerPr, CkTamCer->isChecked() && tables_.supplement ? tables_.supplement->ink : 0);
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CkTamImp_Click()
{
    // Follows the ink's rule with the packing percent.
    setNumber(TxtTamImpPr, CkTamImp->isChecked() && tables_.supplement ? tables_.supplement->packing : 0);
    Calcul_TxtTamPretInt();
}

std::vector<double> PadPrintPart::terms() const
{
    // The labour enters through the intermediate price, so TxtTamMan is not a term of its own;
    // adding it would count it twice.
    return {value(TxtTamPretInt), host_->materialValue()};
}

double PadPrintPart::labour() const
{
    // The labour as looked up, not the intermediate price that follows from it.
    return value(TxtTamMan);
}

double PadPrintPart::procuredQuantity() const
{
    // The number of pieces, by which material bought per piece is reckoned.
    return value(TxtTamCant);
}

// ---- Reset, stored rows and saving ----

void PadPrintPart::reset()
{
    FieldPart::reset();
    // It is no declared field, so the base reset does not reach it; left alone, the previous
    // document's value would enter the next packing amount.
    Pret_o_culoare = 0;
}

void PadPrintPart::startClient(const documents::ClientTerms& terms)
{
    FieldPart::startClient(terms);
    // During filling the stored amounts stay as shown; otherwise the new client's terms are worked
    // into the price.
    if (!host_->filling()) Calcul_TxtTamPretInt();
}

void PadPrintPart::show(const Record& r)
{
    // The boxes are filled first because the lookup below takes its quantity from one of them. It
    // also needs load() to have read the labour grid for this document.
    FieldPart::show(r);
    // Not stored: the packing's base of this document, should its percent be changed.
    Pret_o_culoare = pricing::colourLabour(tables_.labour, 0, value(TxtTamCant)).side;
}

documents::TechnologySheet* padPrintSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    // Offers and orders use the same part; the side goes to the frame alone.
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TAM")), link, std::make_unique<PadPrintPart>(),
                          parent);
}

}  // namespace technologies
