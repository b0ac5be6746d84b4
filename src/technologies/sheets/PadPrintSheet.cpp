#include "technologies/sheets/PadPrintSheet.h"

#include "schema/Catalogue.h"
#include "shell/Module1.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PadPrintLookups.h"
#include "technologies/sheets/PartWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

const QString kRows = QStringLiteral("Oferte_TAM");  // the order rows have the same columns

QCheckBox* tick(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

std::optional<padprint::Supplement> supplementOf(const Scope& scope)
{
    try {
        return padprint::supplement(db::connection(), scope);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return std::nullopt;
    }
}

std::vector<pricing::ColourRow> labourRowsOf(const Scope& scope)
{
    try {
        return padprint::labourRows(db::connection(), scope);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return {};
    }
}

QString flag(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

QWidget* PadPrintPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    QStringList colours, sizes;
    for (const char* c : pricing::padprint::kColours) colours << QLatin1String(c);
    for (const char* s : pricing::padprint::kSizes) sizes << QLatin1String(s);
    CmbTamCul = listBox(w, "CmbTamCul", colours);
    TxtTamCant = numberBox(w, "TxtTamCant", 5);
    TxtTamMan = shownBox(w, "TxtTamMan");
    CmbTamCli = listBox(w, "CmbTamCli", {kAgency, kFinalClient});
    TxtTamCliPr = numberBox(w, "TxtTamCliPr", 6);
    TxtTamCliVal = shownBox(w, "TxtTamCliVal");
    CmbTamDim = listBox(w, "CmbTamDim", sizes);
    TxtTamDimPr = numberBox(w, "TxtTamDimPr", 6);
    TxtTamDimVal = shownBox(w, "TxtTamDimVal");
    CkTamCer = tick(w, "CkTamCer", QStringLiteral("Cerneala bicomponent"));
    TxtTamCerPr = numberBox(w, "TxtTamCerPr", 6);
    TxtTamCerVal = shownBox(w, "TxtTamCerVal");
    CkTamImp = tick(w, "CkTamImp", QStringLiteral("Impachetare / despachetare"));
    TxtTamImpPr = numberBox(w, "TxtTamImpPr", 6);
    TxtTamImpVal = shownBox(w, "TxtTamImpVal");
    TxtTamPretInt = shownBox(w, "TxtTamPretInt");

    const QString surcharge = QStringLiteral("Adaos     - procent:");
    FieldGrid g(w);
    g.place(0, 0, QStringLiteral("Nr. culori:"), CmbTamCul);
    g.place(0, 1, QStringLiteral("Nr. bucati:"), TxtTamCant);
    g.place(0, 2, QStringLiteral("Pret manopera:"), TxtTamMan);
    g.place(1, 0, QStringLiteral("Tip client:"), CmbTamCli);
    g.place(1, 1, QStringLiteral("Discount - procent:"), TxtTamCliPr);
    g.place(1, 2, QStringLiteral(" - valoare:"), TxtTamCliVal);
    g.place(2, 0, QStringLiteral("Dimensiuni:"), CmbTamDim);
    g.place(2, 1, surcharge, TxtTamDimPr);
    g.place(2, 2, QStringLiteral(" - valoare:"), TxtTamDimVal);
    g.span(3, CkTamCer);
    g.place(3, 1, surcharge, TxtTamCerPr);
    g.place(3, 2, QStringLiteral(" - valoare:"), TxtTamCerVal);
    g.span(4, CkTamImp);
    g.place(4, 1, surcharge, TxtTamImpPr);
    g.place(4, 2, QStringLiteral("  - valoare:"), TxtTamImpVal);
    g.total(5, QStringLiteral("Pret intermediar manopera:"), TxtTamPretInt);
    g.finish();
    // The surcharges share their captions: each is read with its row's subject.
    const std::pair<QLineEdit*, const char*> spoken[] = {
        {TxtTamCliVal, "Discount - valoare:"},
        {TxtTamDimPr, "Dimensiuni Adaos - procent:"},
        {TxtTamDimVal, "Dimensiuni - valoare:"},
        {TxtTamCerPr, "Cerneala bicomponent Adaos - procent:"},
        {TxtTamCerVal, "Cerneala bicomponent - valoare:"},
        {TxtTamImpPr, "Impachetare / despachetare Adaos - procent:"},
        {TxtTamImpVal, "Impachetare / despachetare - valoare:"}};
    for (const auto& [box, name] : spoken) box->setAccessibleName(QLatin1String(name));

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

bool PadPrintPart::agency() const
{
    return CmbTamCli->currentText().startsWith(QLatin1Char('A'));
}

// ---- Prices ----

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
    const pricing::TotalValue v = pricing::colourLabour(
        labourRowsOf(host_->scope()), pricing::colourColumn(CmbTamCul->currentText(), pricing::padprint::kColourColumns), value(TxtTamCant));
    setNumber(TxtTamMan, v.total);
    Pret_o_culoare = v.side;
    Calcul_TxtTamPretInt();
}

void PadPrintPart::Calcul_TxtTamPretInt()
{
    pricing::padprint::Surcharges s;
    s.labour = value(TxtTamMan);
    s.oneColour = Pret_o_culoare;
    s.agency = agency();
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
    if (const std::optional<padprint::Supplement> s = supplementOf(host_->scope()))
        setNumber(TxtTamCliPr, agency() ? s->agency : 0);
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CmbTamDim_Click()
{
    if (const std::optional<padprint::Supplement> s = supplementOf(host_->scope())) {
        const QString size = CmbTamDim->currentText().trimmed();
        if (size == QLatin1String("mici")) setNumber(TxtTamDimPr, 0);
        else if (size == QLatin1String("medii")) setNumber(TxtTamDimPr, s->medium);
        else if (size == QLatin1String("mari")) setNumber(TxtTamDimPr, s->large);
        else if (size == QLatin1String("dificile")) setNumber(TxtTamDimPr, s->difficult);
    }
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CkTamCer_Click()
{
    std::optional<padprint::Supplement> s;
    if (CkTamCer->isChecked()) s = supplementOf(host_->scope());
    setNumber(TxtTamCerPr, s ? s->ink : 0);
    Calcul_TxtTamPretInt();
}

void PadPrintPart::CkTamImp_Click()
{
    std::optional<padprint::Supplement> s;
    if (CkTamImp->isChecked()) s = supplementOf(host_->scope());
    setNumber(TxtTamImpPr, s ? s->packing : 0);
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
    CmbTamCul->setCurrentIndex(-1);
    TxtTamCant->setText(QStringLiteral("0"));
    for (QLineEdit* e : {TxtTamMan, TxtTamCliVal}) e->setText(QStringLiteral("0"));
    CmbTamDim->setCurrentIndex(-1);
    for (QLineEdit* e : {TxtTamDimPr, TxtTamDimVal}) e->setText(QStringLiteral("0"));
    CkTamCer->setChecked(false);
    for (QLineEdit* e : {TxtTamCerPr, TxtTamCerVal}) e->setText(QStringLiteral("0"));
    CkTamImp->setChecked(false);
    for (QLineEdit* e : {TxtTamImpPr, TxtTamImpVal, TxtTamPretInt}) e->setText(QStringLiteral("0"));
    Pret_o_culoare = 0;
}

void PadPrintPart::startClient(const documents::ClientTerms& terms)
{
    CmbTamCli->setCurrentText(terms.agency ? kAgency : kFinalClient);
    setNumber(TxtTamCliPr, terms.discount);
    if (!host_->filling()) Calcul_TxtTamPretInt();
}

void PadPrintPart::show(const Record& r)
{
    const db::TableDef* table = schema::table(kRows);
    auto text = [&](const char* column) { return masters::toText(*table->column(QLatin1String(column)), r.value(column)); };
    CmbTamCul->setCurrentIndex(pricing::colourColumn(text("nr_culori"), pricing::padprint::kColourColumns) - 1);
    CmbTamCli->setCurrentText(text("cli_tip") == QLatin1String("A") ? kAgency : kFinalClient);
    // A stored size class keeps its first five letters ("dific").
    const QString size = text("dim_tip");
    CmbTamDim->setCurrentIndex(-1);
    for (int i = 0; i < CmbTamDim->count() && !size.isEmpty(); ++i)
        if (CmbTamDim->itemText(i).left(5) == size) CmbTamDim->setCurrentIndex(i);
    CkTamCer->setChecked(text("cer_tip") == QLatin1String("1"));
    CkTamImp->setChecked(text("imp_tip") == QLatin1String("1"));
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {TxtTamCant, "cantitate"}, {TxtTamMan, "pret_man"},     {TxtTamCliPr, "cli_proc"}, {TxtTamCliVal, "cli_val"},
        {TxtTamDimPr, "dim_proc"}, {TxtTamDimVal, "dim_val"},   {TxtTamCerPr, "cer_proc"}, {TxtTamCerVal, "cer_val"},
        {TxtTamImpPr, "imp_proc"}, {TxtTamImpVal, "imp_val"},   {TxtTamPretInt, "pret_int"}};
    for (const auto& [box, column] : boxes) box->setText(text(column));
    // Not stored: the packing's base of this document, should its percent be changed.
    Pret_o_culoare = pricing::colourLabour(labourRowsOf(host_->scope()), 0, value(TxtTamCant)).side;
}

void PadPrintPart::normalise()
{
    for (QLineEdit* e : {TxtTamCant, TxtTamMan, TxtTamCliPr, TxtTamCliVal, TxtTamDimPr, TxtTamDimVal, TxtTamCerPr,
                         TxtTamCerVal, TxtTamImpPr, TxtTamImpVal, TxtTamPretInt})
        zeroIfNone(e);
}

Record PadPrintPart::row() const
{
    const db::TableDef* table = schema::table(kRows);
    Record r;
    auto number = [&](const char* column, const QLineEdit* box, const char* label) {
        r.insert(QLatin1String(column), numberOf(*table->column(QLatin1String(column)), box, QLatin1String(label)));
    };
    r.insert("nr_culori", CmbTamCul->currentText().trimmed());
    number("cantitate", TxtTamCant, "Nr. bucati");
    number("pret_man", TxtTamMan, "Pret manopera");
    r.insert("cli_tip", agency() ? QStringLiteral("A") : QStringLiteral("F"));
    number("cli_proc", TxtTamCliPr, "Discount - procent");
    number("cli_val", TxtTamCliVal, "Discount - valoare");
    r.insert("dim_tip", CmbTamDim->currentText().left(5));
    number("dim_proc", TxtTamDimPr, "Dimensiuni - procent");
    number("dim_val", TxtTamDimVal, "Dimensiuni - valoare");
    r.insert("cer_tip", flag(CkTamCer));
    number("cer_proc", TxtTamCerPr, "Cerneala bicomponent - procent");
    number("cer_val", TxtTamCerVal, "Cerneala bicomponent - valoare");
    r.insert("imp_tip", flag(CkTamImp));
    number("imp_proc", TxtTamImpPr, "Impachetare - procent");
    number("imp_val", TxtTamImpVal, "Impachetare - valoare");
    number("pret_int", TxtTamPretInt, "Pret intermediar manopera");
    return r;
}

documents::TechnologySheet* padPrintSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TAM")), link, std::make_unique<PadPrintPart>(),
                          parent);
}

}  // namespace technologies
