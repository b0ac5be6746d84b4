#include "technologies/sheets/DecalSheet.h"

#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/DecalLookups.h"
#include "technologies/sheets/PartWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace technologies {

// Declared in the order the user tabs through them: the job top down, the client's terms last.
// The order rows have the same columns.
DecalPart::DecalPart() : FieldPart(QStringLiteral("Oferte_DEC"))
{
    QStringList colours = {QString()};  // the first entry chooses none
    for (const char* c : pricing::decal::kColours) colours << QLatin1String(c);
    auto valueOf = [this](const char* name, const char* column, int row, const char* subject) {
        Field f{name, "- valoare:", column, FieldKind::Shown, 0, row, 2};
        f.subject = QLatin1String(subject);
        return box(f);
    };
    TxtDecCant = box({"TxtDecCant", "Nr. bucati:", "cantitate", FieldKind::Number, 10, 0, 0});
    TxtDecSupCmp = box({"TxtDecSupCmp", "Suprafata (cmp):", "supr_cmp", FieldKind::Number, 8, 0, 1});
    TxtDecSupVal = valueOf("TxtDecSupVal", "supr_pret", 0, "Suprafata");
    TxtDecAplNr = box({"TxtDecAplNr", "Nr. aplicari/obiect:", "aplic_nr", FieldKind::Number, 2, 1, 1});
    TxtDecAplVal = valueOf("TxtDecAplVal", "aplic_pret", 1, "Aplicari");
    CkDecArd = tick({"CkDecArd", "Ardere", "ard", FieldKind::Tick, 0, 2, 0, Place::Span});
    TxtDecArdVal = valueOf("TxtDecArdVal", "ard_pret", 2, "Ardere");
    CkDecSer = tick({"CkDecSer", "Serigrafie", "ser", FieldKind::Tick, 0, 3, 0, Place::Span});
    CmbDecSerCul = list({"CmbDecSerCul", "Nr. culori:", "ser_cul", FieldKind::List, 0, 3, 1, Place::Pair, colours});
    TxtDecSerVal = valueOf("TxtDecSerVal", "ser_pret", 3, "Serigrafie");
    TxtDecMan = box({"TxtDecMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 4, 2});
    std::tie(CmbDecCli, TxtDecCliPr, TxtDecCliVal) = clientGroup(clientDiscount(QStringLiteral("Dec"), 5));
    field("TxtDecCliPr").kind = FieldKind::Shown;  // the client's terms, never typed
}

QWidget* DecalPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);
    CmbDecCli->setEnabled(false);  // the register's, shown only

    for (QLineEdit* box : {TxtDecSupCmp, TxtDecAplNr})
        unlessFilling(host, box, &QLineEdit::textChanged, [this] { Calcul_TxtDecMan(); });
    unlessFilling(host, TxtDecCant, &QLineEdit::textChanged, [this] {
        Calcul_TxtDecMan();
        host_->quantityChanged();  // the material bought per piece
    });
    for (QCheckBox* tick : {CkDecArd, CkDecSer})
        unlessFilling(host, tick, &QCheckBox::toggled, [this] { Calcul_TxtDecMan(); });
    unlessFilling(host, CmbDecSerCul, &QComboBox::activated, [this] { Calcul_TxtDecMan(); });
    return w;
}

// ---- Prices ----

pricing::decal::Row DecalPart::onScreen() const
{
    pricing::decal::Row r;
    r.job.quantity = value(TxtDecCant);
    r.job.surface = value(TxtDecSupCmp);
    r.job.applications = value(TxtDecAplNr);
    r.job.firing = CkDecArd->isChecked();
    r.job.screen = CkDecSer->isChecked();
    r.job.colours = CmbDecSerCul->currentText();
    r.agency = fields_.agency();
    r.discount = value(TxtDecCliPr);
    return r;
}

void DecalPart::Calcul_TxtDecMan()
{
    const pricing::decal::Decal d = pricing::decal::price(onScreen(), tables_);
    setNumber(TxtDecSupVal, d.surface);
    setNumber(TxtDecAplVal, d.application);
    setNumber(TxtDecArdVal, d.firing);
    setNumber(TxtDecSerVal, d.screen);
    setNumber(TxtDecMan, d.labour);
    Calcul_TxtDecCliVal();
}

void DecalPart::Calcul_TxtDecCliVal()
{
    setNumber(TxtDecCliVal, pricing::discountValue(fields_.agency(), value(TxtDecCliPr), value(TxtDecMan)));
    host_->priceChanged();
}

std::vector<double> DecalPart::terms() const
{
    return {value(TxtDecMan), -value(TxtDecCliVal), host_->materialValue()};
}

double DecalPart::labour() const
{
    return value(TxtDecMan);
}

double DecalPart::procuredQuantity() const
{
    return value(TxtDecCant);
}

// ---- Reset, stored rows and saving ----

void DecalPart::load()
{
    // The ticks are kept over a reset of this document's sheet, never carried to another's; the
    // row shown or the reset that follows prices the sheet.
    for (QCheckBox* tick : {CkDecArd, CkDecSer}) {
        const QSignalBlocker quiet(tick);
        tick->setChecked(false);
    }
    tables_ = {};
    guarded([&] { tables_ = decal::tables(db::connection(), host_->scope()); });
}

void DecalPart::reset()
{
    // Firing and screen printing stay ticked or not over a reset, and a tick left on prices its
    // grid's first break.
    const bool firing = CkDecArd->isChecked(), screen = CkDecSer->isChecked();
    FieldPart::reset();
    CkDecArd->setChecked(firing);
    CkDecSer->setChecked(screen);
    if (firing || screen) Calcul_TxtDecMan();
}

void DecalPart::startClient(const documents::ClientTerms& terms)
{
    FieldPart::startClient(terms);
    Calcul_TxtDecCliVal();
}

documents::TechnologySheet* decalSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("DEC")), link,
                          std::make_unique<DecalPart>(), parent);
}

}  // namespace technologies
