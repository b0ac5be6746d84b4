#include "technologies/sheets/ObjectSheet.h"

#include "technologies/pricing/ObjectPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/ObjectLookups.h"
#include "technologies/sheets/PartWidgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

// A row without an object names the code "0".
const QString kNoObject = QStringLiteral("0");

}  // namespace

// The order rows have the same columns.
ObjectPart::ObjectPart(Side side) : FieldPart(QStringLiteral("Oferte_OBI")), side_(side)
{
    using K = FieldKind;
    QStringList colours;
    for (const char* c : pricing::objects::kColours) colours << QLatin1String(c);
    CmbObiTip = list({"CmbObiTip", "Obiect:", "obi", K::Codes, 0, 0, 0});
    CmbObiCul = list({"CmbObiCul", "Nr. culori:", "nr_cul", K::List, 0, 0, 1, Place::Pair, colours});
    TxtObiCant = box({"TxtObiCant", "Nr. bucati:", "cantitate", K::Number, 10, 1, 0});
    TxtObiMat = box({"TxtObiMat", "Pret material:", "pret_mat", K::Number, 10, 1, 1});
    TxtObiMan = box({"TxtObiMan", "Pret manopera:", "pret_man", K::Shown, 0, 1, 2});
    TxtObiPret = box({"TxtObiPret", "Pret catalog:", "pret_cat", K::Number, 10, 2, 2});
    std::tie(CmbObiCli, TxtObiCliPr, TxtObiCliVal) = clientGroup(clientDiscount(QStringLiteral("Obi"), 3));
    // An offer shows the client's terms as the register hands them over.
    if (side == Side::Offer) field("TxtObiCliPr").kind = K::Shown;
}

QWidget* ObjectPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent);
    CmbObiCli->setEnabled(side_ == Side::Order);
    // An object's name is read whole.
    CmbObiTip->setMinimumContentsLength(30);

    unlessFilling(host, CmbObiTip, &QComboBox::activated, [this] { Calcul_TxtObiPret(); });
    unlessFilling(host, CmbObiCul, &QComboBox::activated, [this] { Calcul_TxtObiPret(); });
    unlessFilling(host, TxtObiCant, &QLineEdit::textChanged, [this] {
        Calcul_TxtObiPret();
        host_->quantityChanged();  // the material bought per piece
    });
    // A typed catalogue or material price stands until the next computation writes its box.
    for (QLineEdit* e : {TxtObiPret, TxtObiMat})
        unlessFilling(host, e, &QLineEdit::textChanged, [this] {
            if (!writing_) Calcul_TxtObiCliVal();
        });
    unlessFilling(host, CmbObiCli, &QComboBox::activated, [this] { CmbObiCli_Click(); });
    // An agency's percent counts at once; a final client's waits for the next price, which takes it.
    unlessFilling(host, TxtObiCliPr, &QLineEdit::textChanged, [this] {
        if (fields_.agency()) Calcul_TxtObiCliVal();
    });
    return w;
}

void ObjectPart::load()
{
    std::vector<Named> entries;
    tables_ = {};
    guarded([&] {
        entries = objects::catalogue(db::connection(), host_->scope());
        tables_ = objects::tables(db::connection(), host_->scope(), host_->technology());
    });
    fill(CmbObiTip, entries);
}

pricing::objects::Row ObjectPart::onScreen() const
{
    return {CmbObiTip->currentData().toString(), CmbObiCul->currentText(), value(TxtObiCant), value(TxtObiCliPr)};
}

// ---- Prices ----

void ObjectPart::Calcul_TxtObiPret()
{
    // No object chosen prices nothing.
    const pricing::objects::Priced p = pricing::objects::price(onScreen(), tables_);
    writing_ = true;
    setNumber(TxtObiMat, p.material);
    setNumber(TxtObiPret, p.catalogue);
    writing_ = false;
    Calcul_TxtObiCliVal();
}

void ObjectPart::CmbObiCli_Click()
{
    // The company's agency discount; a final client, or a company without the row, has none.
    setNumber(TxtObiCliPr, fields_.agency() ? tables_.agencyDiscount.value_or(0) : 0);
    Calcul_TxtObiCliVal();
}

double ObjectPart::discount() const
{
    return pricing::discountOf(value(TxtObiCliPr), value(TxtObiPret));
}

void ObjectPart::Calcul_TxtObiCliVal()
{
    setNumber(TxtObiCliVal, discount());
    host_->priceChanged();
}

void ObjectPart::priced()
{
    // Every price takes the percent shown, whatever the client's type.
    setNumber(TxtObiCliVal, discount());
    const SheetHost::BlockCosts b = host_->blockCosts();
    setNumber(TxtObiMan, pricing::objects::remainder(host_->computedPrice(), value(TxtObiCliVal),
                                                     {b.procured, b.supplementary, b.mockup, b.subcontracted,
                                                      value(TxtObiMat)}));
}

std::vector<double> ObjectPart::terms() const
{
    return {value(TxtObiPret), -discount()};
}

double ObjectPart::labour() const
{
    return value(TxtObiMan);
}

double ObjectPart::procuredQuantity() const
{
    return value(TxtObiCant);
}

// ---- Reset, stored rows and saving ----

void ObjectPart::startClient(const documents::ClientTerms& terms)
{
    FieldPart::startClient(terms);
    if (!host_->filling()) Calcul_TxtObiCliVal();
}

void ObjectPart::show(const Record& stored)
{
    Record r = stored;
    if (r.value(QStringLiteral("obi")).toString().trimmed() == kNoObject) r.insert(QStringLiteral("obi"), QString());
    FieldPart::show(r);
}

Record ObjectPart::row() const
{
    Record r = FieldPart::row();
    if (r.value(QStringLiteral("obi")).toString().isEmpty()) r.insert(QStringLiteral("obi"), kNoObject);
    return r;
}

documents::TechnologySheet* objectSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("OBI")), link,
                          std::make_unique<ObjectPart>(side), parent);
}

}  // namespace technologies
