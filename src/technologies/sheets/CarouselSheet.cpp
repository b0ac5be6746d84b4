/*
 * Builds the sheet part for the technology coded SERc and keeps its prices in step with what is
 * entered. load() reads the price tables once into tables_, and onScreen() turns the controls into
 * the input of the price calculation. Results are written back into the boxes, and later steps
 * read them from there: the object surcharge and the client discount both start from the labour
 * box, so labour has to be computed first. Each recalculation ends by telling the host, which gets
 * the amounts through terms().
 */
#include "technologies/sheets/CarouselSheet.h"

#include "core/Numbers.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/CarouselLookups.h"
#include "technologies/sheets/PartWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace technologies {

namespace {

QStringList items(const auto& list)
{
    QStringList out;
    for (const char* i : list) out << QLatin1String(i);
    return out;
}

}  // namespace

// Declared in the order the user tabs through them: the client first, then the job top down.
// The order rows have the same columns.
CarouselPart::CarouselPart() : FieldPart(QStringLiteral("Oferte_SER_car"))
{
    using pricing::carousel::kAreas, pricing::carousel::kColours, pricing::carousel::kObjects,
        pricing::carousel::kPositionCounts;
    std::tie(CmbSercCli, TxtSercCliPr, TxtSercCliVal) = clientGroup(
        clientDiscount(QStringLiteral("Serc"), 8,
                       {QStringLiteral("Tip client:"), QStringLiteral("Discount-proc.:"), QStringLiteral(" - valoare:")}));
    field("TxtSercCliPr").kind = FieldKind::Shown;  // the company's agency discount, never typed
    TxtSercCant = box({"TxtSercCant", "Nr. bucati:", "cantitate", FieldKind::Number, 10, 0, 0});
    CkSercMat = tick({"CkSercMat", "Material de culoare inchisa", "material_inchis", FieldKind::Tick, 0, 0, 1,
                      Place::Part});
    CmbSercPoz = list({"CmbSercPoz", "Nr. pozitionari:", "nr_poz", FieldKind::List, 0, 1, 0, Place::Pair,
                       items(kPositionCounts)});
    // Positions are numbered from 1 in names, captions and columns but from 0 in the arrays:
    // position 2 is CmbSercDim_2, stored in dim2 and held at index 1.
    for (int n = 1; n <= pricing::carousel::kPositions; ++n) {
        CmbSercDim[size_t(n - 1)] = list(repetition(
            {"CmbSercDim_%1", "Dimens. imprim.%1:", "dim%1", FieldKind::List, 0, 2, 0, Place::Pair, items(kAreas)}, n,
            1));
        CmbSercCul[size_t(n - 1)] = list(repetition(
            {"CmbSercCul_%1", "Nr. culori %1:", "nr_cul%1", FieldKind::List, 0, 2, 1, Place::Pair, items(kColours)}, n,
            1));
    }
    TxtSercMan = box({"TxtSercMan", "Pret manopera:", "pret_man", FieldKind::Shown, 0, 6, 2});
    CmbSercObDim = list({"CmbSercObDim", "Dimensiune obiect:", "ob_dim", FieldKind::List, 0, 7, 0, Place::Pair,
                         items(kObjects)});
    // CmbSercObDim_Click fills in the percent of the class, and the user may then type another,
    // which recalculates the surcharge.
    TxtSercObPr = box({"TxtSercObPr", "Procent:", "ob_proc", FieldKind::Number, 10, 7, 1});
    TxtSercObVal = box({"TxtSercObVal", "Adaos pret:", "ob_val", FieldKind::Shown, 0, 7, 2});
}

QWidget* CarouselPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);

    // The tick beside the quantity; a note beside the first two positions, which checks nothing.
    auto* grid = static_cast<QGridLayout*>(w->layout());
    // The tick spans columns 2 to 5 of row 0. The cast above is unchecked, so buildFields has to
    // give the widget a grid layout.
    grid->addWidget(CkSercMat, 0, 2, 1, 4);
    auto* note = new QLabel(QStringLiteral("Latura nu trebuie sa depaseasca 40 cm!"), w);
    note->setObjectName(QStringLiteral("LblSercLatura"));
    grid->addWidget(note, 2, 4, 2, 2);
    enablePositions();

    unlessFilling(host, TxtSercCant, &QLineEdit::textChanged, [this] { TxtSercCant_Change(); });
    unlessFilling(host, CkSercMat, &QCheckBox::toggled, [this] { Calcul_TxtSercMan(); });
    // A combo box emits activated only for the user's own choice, whereas textChanged also follows
    // a setText that alters the text. Code that sets a list must therefore call what depends on
    // it, while a changed percent box starts its own recalculation.
    unlessFilling(host, CmbSercPoz, &QComboBox::activated, [this] { CmbSercPoz_Click(); });
    for (int i = 0; i < pricing::carousel::kPositions; ++i) {
        unlessFilling(host, CmbSercDim[size_t(i)], &QComboBox::activated, [this] { Calcul_TxtSercMan(); });
        unlessFilling(host, CmbSercCul[size_t(i)], &QComboBox::activated, [this] { Calcul_TxtSercMan(); });
    }
    unlessFilling(host, CmbSercObDim, &QComboBox::activated, [this] { CmbSercObDim_Click(); });
    unlessFilling(host, TxtSercObPr, &QLineEdit::textChanged, [this] { Calcul_TxtSercObVal(); });
    unlessFilling(host, CmbSercCli, &QComboBox::activated, [this] { CmbSercCli_Click(); });
    unlessFilling(host, TxtSercCliPr, &QLineEdit::textChanged, [this] { Calcul_TxtSercCliVal(); });
    return w;
}

void CarouselPart::enablePositions()
{
    // A list with nothing chosen reads as 0 and disables every position; "2" enables indexes 0 and
    // 1 only.
    const double n = core::roundHalfEven(core::leadingNumber(CmbSercPoz->currentText()), 0);
    for (int i = 0; i < pricing::carousel::kPositions; ++i) {
        CmbSercDim[size_t(i)]->setEnabled(i < n);
        CmbSercCul[size_t(i)]->setEnabled(i < n);
    }
}

// ---- Prices ----

void CarouselPart::load()
{
    // Emptied first, so that a read that fails leaves no prices from an earlier load.
    tables_ = {};
    guarded([&] { tables_ = carousel::tables(db::connection(), host_->scope()); });
}

pricing::carousel::Row CarouselPart::onScreen() const
{
    pricing::carousel::Row r;
    r.job.quantity = value(TxtSercCant);
    r.job.dark = CkSercMat->isChecked();
    r.job.positions = int(core::roundHalfEven(core::leadingNumber(CmbSercPoz->currentText()), 0));
    // Every position is passed, the disabled ones too; job.positions tells how many were chosen.
    for (int i = 0; i < pricing::carousel::kPositions; ++i)
        r.job.rows.push_back({CmbSercDim[size_t(i)]->currentText(), CmbSercCul[size_t(i)]->currentText()});
    r.objectClass = CmbSercObDim->currentText();
    r.objectPercent = value(TxtSercObPr);
    r.agency = fields_.agency();
    r.discount = value(TxtSercCliPr);
    return r;
}

void CarouselPart::TxtSercCant_Change()
{
    Calcul_TxtSercMan();
    host_->quantityChanged();  // the material bought per piece
}

void CarouselPart::CmbSercPoz_Click()
{
    // Another number of positions: the rows are chosen anew, the object class too.
    for (int i = 0; i < pricing::carousel::kPositions; ++i) {
        CmbSercDim[size_t(i)]->setCurrentIndex(-1);
        CmbSercCul[size_t(i)]->setCurrentIndex(-1);
    }
    CmbSercObDim->setCurrentIndex(-1);
    TxtSercObPr->setText(QStringLiteral("0"));
    enablePositions();
    // This comes last because clearing the percent may already have recalculated the surcharge
    // from the old labour price.
    Calcul_TxtSercMan();
}

void CarouselPart::CmbSercObDim_Click()
{
    // "normal" adds nothing; without the company's row no class has a percent.
    setNumber(TxtSercObPr, pricing::carousel::objectPercent(tables_.supplement, CmbSercObDim->currentText()));
    Calcul_TxtSercObVal();  // also when the percent stays: the class decides the sign
}

void CarouselPart::CmbSercCli_Click()
{
    // The company's agency discount; a final client, or a company without the row, has none.
    setNumber(TxtSercCliPr, fields_.agency() && tables_.supplement ? tables_.supplement->agency : 0);
    // Called directly because a percent that stays the same, such as "0" to "0", emits no
    // textChanged, though the client type has changed.
    Calcul_TxtSercCliVal();
}

void CarouselPart::Calcul_TxtSercMan()
{
    // The labour box must be written before the two calls below, as both read their base from it.
    setNumber(TxtSercMan, pricing::carousel::price(onScreen(), tables_).labour);
    Calcul_TxtSercObVal();
    Calcul_TxtSercCliVal();
}

void CarouselPart::Calcul_TxtSercObVal()
{
    setNumber(TxtSercObVal,
              pricing::carousel::objectValue(CmbSercObDim->currentText(), value(TxtSercObPr), value(TxtSercMan)));
    host_->priceChanged();
}

void CarouselPart::Calcul_TxtSercCliVal()
{
    // The discount is taken on labour alone, without the object surcharge or the material.
    setNumber(TxtSercCliVal, pricing::discountValue(fields_.agency(), value(TxtSercCliPr), value(TxtSercMan)));
    host_->priceChanged();
}

std::vector<double> CarouselPart::terms() const
{
    // The discount box holds the amount unsigned and is negated here, while the surcharge brings
    // its own sign: boxes of 200, 30 and 20 with material of 50 give 200, 30, -20, 50.
    return {value(TxtSercMan), value(TxtSercObVal), -value(TxtSercCliVal), host_->materialValue()};
}

double CarouselPart::labour() const
{
    return value(TxtSercMan);
}

double CarouselPart::procuredQuantity() const
{
    return value(TxtSercCant);
}

// ---- Reset, stored rows and saving ----

void CarouselPart::reset()
{
    FieldPart::reset();
    enablePositions();
}

void CarouselPart::startClient(const documents::ClientTerms& terms)
{
    FieldPart::startClient(terms);
    // While the host is filling the sheet the discount amount is left as it stands; otherwise it
    // is worked out again for the new client's terms.
    if (!host_->filling()) Calcul_TxtSercCliVal();
}

void CarouselPart::show(const Record& r)
{
    FieldPart::show(r);
    // Restoring the list does not emit activated, so the positions are enabled here.
    // CmbSercPoz_Click would not do instead: it clears the rows just shown.
    enablePositions();
}

documents::TechnologySheet* carouselSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    // SERc must be a known technology code, since the result of the lookup is dereferenced. The
    // frame takes ownership of the part.
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("SERc")), link,
                          std::make_unique<CarouselPart>(), parent);
}

}  // namespace technologies
