#include "technologies/sheets/PadPrintSheet.h"

#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PadPrintLookups.h"
#include "technologies/sheets/PartWidgets.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

std::vector<Field> padPrintFields()
{
    QStringList colours, sizes;
    for (const char* c : pricing::padprint::kColours) colours << QLatin1String(c);
    for (const char* s : pricing::padprint::kSizes) sizes << QLatin1String(s);
    const QString percent = QStringLiteral("Adaos     - procent:");
    std::vector<Field> f = {
        {"CmbTamCul", "Nr. culori:", "nr_culori", FieldKind::List, 0, 0, 0, Place::Pair, colours},
        {"TxtTamCant", "Nr. bucati:", "cantitate", FieldKind::Number, 5, 0, 1},
        {"TxtTamMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 0, 2},
    };
    auto add = [&f](const std::vector<Field>& group) { f.insert(f.end(), group.begin(), group.end()); };
    add(clientDiscount(QStringLiteral("Tam"), 1));
    // The size class is stored by its first five letters ("dific").
    Field size{"CmbTamDim", "Dimensiuni:", "dim_tip", FieldKind::List, 0, 2, 0, Place::Pair, sizes};
    size.letters = 5;
    add({size,
         {"TxtTamDimPr", percent, "dim_proc", FieldKind::Number, 6, 2, 1, Place::Pair, {}, "Dimensiuni"},
         {"TxtTamDimVal", " - valoare:", "dim_val", FieldKind::Shown, 0, 2, 2, Place::Pair, {}, "Dimensiuni"}});
    add(surcharge("CkTamCer", "Cerneala bicomponent", "TxtTamCerPr", "TxtTamCerVal", "cer", 3, percent));
    add(surcharge("CkTamImp", "Impachetare / despachetare", "TxtTamImpPr", "TxtTamImpVal", "imp", 4, percent,
                  "  - valoare:"));
    add({{"TxtTamPretInt", "Pret intermediar manopera:", "pret_int", FieldKind::Shown, 0, 5, 0, Place::Total}});
    return f;
}

}  // namespace

PadPrintPart::PadPrintPart()
    : fields_(QStringLiteral("Oferte_TAM"), padPrintFields())  // the order rows have the same columns
{
}

QWidget* PadPrintPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    fields_.build(w);
    CmbTamCul = fields_.list("CmbTamCul");
    TxtTamCant = fields_.box("TxtTamCant");
    TxtTamMan = fields_.box("TxtTamMan");
    CmbTamCli = fields_.list("CmbTamCli");
    TxtTamCliPr = fields_.box("TxtTamCliPr");
    TxtTamCliVal = fields_.box("TxtTamCliVal");
    CmbTamDim = fields_.list("CmbTamDim");
    TxtTamDimPr = fields_.box("TxtTamDimPr");
    TxtTamDimVal = fields_.box("TxtTamDimVal");
    CkTamCer = fields_.tick("CkTamCer");
    TxtTamCerPr = fields_.box("TxtTamCerPr");
    TxtTamCerVal = fields_.box("TxtTamCerVal");
    CkTamImp = fields_.tick("CkTamImp");
    TxtTamImpPr = fields_.box("TxtTamImpPr");
    TxtTamImpVal = fields_.box("TxtTamImpVal");
    TxtTamPretInt = fields_.box("TxtTamPretInt");

    unlessFilling(host, TxtTamCant, &QLineEdit::textChanged, [this] { TxtTamCant_Change(); });
    unlessFilling(host, CmbTamCul, &QComboBox::activated, [this] { Calcul_TxtTamMan(); });
    unlessFilling(host, CmbTamCli, &QComboBox::activated, [this] { CmbTamCli_Click(); });
    unlessFilling(host, CmbTamDim, &QComboBox::activated, [this] { CmbTamDim_Click(); });
    unlessFilling(host, CkTamCer, &QCheckBox::toggled, [this] { CkTamCer_Click(); });
    unlessFilling(host, CkTamImp, &QCheckBox::toggled, [this] { CkTamImp_Click(); });
    for (QLineEdit* percent : {TxtTamCliPr, TxtTamDimPr, TxtTamCerPr, TxtTamImpPr})
        unlessFilling(host, percent, &QLineEdit::textChanged, [this] { Calcul_TxtTamPretInt(); });
    return w;
}

// ---- Prices ----

void PadPrintPart::load()
{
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

void PadPrintPart::TxtTamCant_Change()
{
    Calcul_TxtTamMan();
    host_->quantityChanged();  // the material bought per piece
    // Another quantity: the surcharges and the material are asked for anew.
    CkTamCer->setChecked(false);
    CkTamImp->setChecked(false);
    host_->dropProcurement();
}

void PadPrintPart::Calcul_TxtTamMan()
{
    const pricing::padprint::Priced p = pricing::padprint::price(onScreen(), tables_);
    setNumber(TxtTamMan, p.labour);
    Pret_o_culoare = p.oneColour;
    Calcul_TxtTamPretInt();
}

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
    host_->priceChanged();
}

void PadPrintPart::CmbTamCli_Click()
{
    // The company's agency discount, none for a final client; without the row the percent stays.
    if (tables_.supplement) setNumber(TxtTamCliPr, fields_.agency() ? tables_.supplement->agency : 0);
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CmbTamDim_Click()
{
    if (const std::optional<double> percent = pricing::padprint::sizePercent(tables_.supplement, CmbTamDim->currentText()))
        setNumber(TxtTamDimPr, *percent);
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CkTamCer_Click()
{
    setNumber(TxtTamCerPr, CkTamCer->isChecked() && tables_.supplement ? tables_.supplement->ink : 0);
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CkTamImp_Click()
{
    setNumber(TxtTamImpPr, CkTamImp->isChecked() && tables_.supplement ? tables_.supplement->packing : 0);
    Calcul_TxtTamPretInt();
}

std::vector<double> PadPrintPart::terms() const
{
    return {value(TxtTamPretInt), host_->materialValue()};
}

double PadPrintPart::labour() const
{
    return value(TxtTamMan);
}

double PadPrintPart::procuredQuantity() const
{
    return value(TxtTamCant);
}

// ---- Reset, stored rows and saving ----

void PadPrintPart::reset()
{
    fields_.reset();
    Pret_o_culoare = 0;
}

void PadPrintPart::startClient(const documents::ClientTerms& terms)
{
    fields_.startClient(terms);
    if (!host_->filling()) Calcul_TxtTamPretInt();
}

void PadPrintPart::show(const Record& r)
{
    fields_.show(r);
    // Not stored: the packing's base of this document, should its percent be changed.
    Pret_o_culoare = pricing::colourLabour(tables_.labour, 0, value(TxtTamCant)).side;
}

void PadPrintPart::normalise()
{
    fields_.normalise();
}

Record PadPrintPart::row() const
{
    return fields_.row();
}

documents::TechnologySheet* padPrintSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TAM")), link, std::make_unique<PadPrintPart>(),
                          parent);
}

}  // namespace technologies
