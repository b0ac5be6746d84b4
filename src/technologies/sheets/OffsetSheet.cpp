/*
 * Builds the offset part of a sheet and keeps its prices current. load() fills the lists and
 * prices_; after that a change in a field runs one of the procedures, which prices the boxes,
 * writes its result box and ends by telling the host that the price changed. The boxes are the
 * working state: onScreen() gathers them for the pricing functions, and terms() and labour() read
 * the results back from them. A procedure therefore has to write its box before it notifies the
 * host.
 */
#include "technologies/sheets/OffsetSheet.h"

#include "schema/Catalogue.h"
#include "technologies/pricing/OffsetPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"
#include "technologies/sheets/OffsetLookups.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

// Offset's fields; digital printing's are the same, under its own table names.
OffsetPart::OffsetPart(const offset::PrintTables& tables, QString rowTable)
    : FieldPart(std::move(rowTable)), tables_(tables)
{
    // The list shows these texts and onScreen() hands the chosen one to the pricing unchanged, so
    // they come from the pricing's own array.
    QStringList combinations;
    for (const char* c : pricing::offset::kCombinations) combinations << QLatin1String(c);
    // The three prices share a caption: each is spoken and refused with the row that starts it.
    CmbHTip = list({"CmbHTip", "Hartie - tip:", "har_tip", FieldKind::Codes, 0, 0, 0});
    CmbHForm = list({"CmbHForm", "- format:", "har_form", FieldKind::Codes, 0, 0, 1});
    CmbHGros = list({"CmbHGros", "- grosime:", "har_gros", FieldKind::Codes, 0, 0, 2});
    TxtHPret =
        box({"TxtHPret", "- pret:", "har_pret", FieldKind::Shown, 0, 1, 0, Place::Pair, {}, "Hartie", "Hartie - pret"});
    TxtHColi = box({"TxtHColi", "Nr. coli:", "nr_coli", FieldKind::Number, 10, 1, 1});
    TxtHPris = box({"TxtHPris", "Prisoase (%):", "prisoase", FieldKind::Number, 10, 1, 2});
    TxtHPretf = box({"TxtHPretf", "Pret final hartie:", "har_pretf", FieldKind::Shown, 0, 2, 2});
    CmbFilm = list({"CmbFilm", "Film - tip:", "film", FieldKind::Codes, 0, 3, 0});
    TxtFNr = box(
        {"TxtFNr", "- nr.culori:", "nr_filme", FieldKind::Number, 2, 3, 1, Place::Pair, {}, {}, "Film - nr.culori"});
    TxtFSup = box(
        {"TxtFSup", "- supr.(cmp):", "film_sup", FieldKind::Number, 7, 3, 2, Place::Pair, {}, {}, "Film - supr.(cmp)"});
    TxtFPret =
        box({"TxtFPret", "- pret:", "pret_film", FieldKind::Shown, 0, 4, 2, Place::Pair, {}, "Film", "Film - pret"});
    CmbTai = list({"CmbTai", "Taiere - tip:", "taiere", FieldKind::Codes, 0, 5, 0});
    TxtTPret = box(
        {"TxtTPret", "- pret:", "pret_taiere", FieldKind::Shown, 0, 5, 2, Place::Pair, {}, "Taiere", "Taiere - pret"});
    CmbTipCul = list({"CmbTipCul", "Nr. culori:", "nr_culori", FieldKind::List, 0, 6, 0, Place::Pair, combinations});
    TxtNrForm = box({"TxtNrForm", "Nr.formate:", "nr_formate", FieldKind::Number, 10, 6, 1});
    TxtTipMan = box({"TxtTipMan", "    Pret manopera:", "manopera", FieldKind::Shown, 0, 6, 2});
    std::tie(CmbTipCli, TxtTipCliPr, TxtTipCliVal) = clientGroup(clientDiscount(QStringLiteral("Tip"), 7));
    // Comes after clientGroup, which declares this field, and before build() makes the widgets
    // from the declarations.
    field("TxtTipCliPr").kind = FieldKind::Shown;  // the client's percent, not typed here
}

QWidget* OffsetPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = buildFields(host, parent, false);  // its rows are wide enough with the boxes as they come
    CmbTipCli->setEnabled(false);  // the client's type, shown

    // A type or thickness names the support, a format its gross size.
    for (QComboBox* paper : {CmbHTip, CmbHGros})
        QObject::connect(paper, &QComboBox::activated, paper, [this] {
            // onScreen() passes the price box along with the paper codes, so the previous paper's
            // price is zeroed before the lookup. The plain connect is enough here: activated is
            // emitted for a user's choice, not when code sets the index.
            TxtHPret->setText(QStringLiteral("0"));
            Completeaza_TxtHPret();
            // A type "Mat" with thickness "150 g" makes the support "Mat - 150 g".
            host_->link().setSupport(CmbHTip->currentText().trimmed() + QStringLiteral(" - ") +
                                     CmbHGros->currentText().trimmed());
        });
    QObject::connect(CmbHForm, &QComboBox::activated, CmbHForm, [this] {
        TxtHPret->setText(QStringLiteral("0"));
        Completeaza_TxtHPret();
        host_->link().setGrossSize(CmbHForm->currentText().trimmed());
    });
    unlessFilling(host, CmbFilm, &QComboBox::activated, [this] { Completeaza_TxtFPret(); });
    unlessFilling(host, CmbTai, &QComboBox::activated, [this] { CmbTai_Click(); });
    unlessFilling(host, CmbTipCul, &QComboBox::activated, [this] { Calcul_TxtTipMan(); });
    // textChanged also fires when code writes the box, so without the guard showing a stored row
    // would reprice it field by field.
    unlessFilling(host, TxtFNr, &QLineEdit::textChanged, [this] { Completeaza_TxtFPret(); });
    unlessFilling(host, TxtFSup, &QLineEdit::textChanged, [this] { Completeaza_TxtFPret(); });
    // Sheets and waste do not affect the price per sheet, so these two skip the table lookup and
    // redo the final paper price alone.
    unlessFilling(host, TxtHColi, &QLineEdit::textChanged, [this] { Calcul_TxtHPretf(); });
    unlessFilling(host, TxtHPris, &QLineEdit::textChanged, [this] { Calcul_TxtHPretf(); });
    unlessFilling(host, TxtNrForm, &QLineEdit::textChanged, [this] { Calcul_TxtTipMan(); });
    return w;
}

void OffsetPart::load()
{
    guarded([&] {
        QSqlDatabase conn = db::connection();
        fill(CmbHTip, offset::paperTypes(conn, tables_));
        fill(CmbHForm, offset::paperFormats(conn, tables_));
        fill(CmbHGros, offset::paperThicknesses(conn, tables_));
        fill(CmbFilm, offset::films(conn, tables_, host_->scope()));
        fill(CmbTai, offset::cuts(conn, tables_, host_->scope()));
    });
    // Emptied outside the guarded read: if the read fails, the sheet has no prices instead of
    // those of the document shown before.
    prices_ = {};
    guarded([&] { prices_ = offset::prices(db::connection(), tables_, host_->scope()); });
}

// Collects codes, typed numbers and the computed sheet price in one row. The procedures pass the
// whole row to price() and take just the result they need from it.
pricing::offset::Row OffsetPart::onScreen() const
{
    pricing::offset::Row r;
    r.paperType = code(CmbHTip);
    r.paperFormat = code(CmbHForm);
    r.paperThickness = code(CmbHGros);
    r.sheetPrice = value(TxtHPret);
    r.sheets = value(TxtHColi);
    r.waste = value(TxtHPris);
    r.film = code(CmbFilm);
    r.films = value(TxtFNr);
    r.filmSurface = value(TxtFSup);
    r.cut = code(CmbTai);
    r.combination = CmbTipCul->currentText();
    r.forms = value(TxtNrForm);
    r.agency = fields_.agency();
    r.discount = value(TxtTipCliPr);
    return r;
}

QString OffsetPart::code(const QComboBox* box) const
{
    // A list with nothing picked gives an empty code.
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

const db::TableDef& OffsetPart::rowTable() const
{
    // The row table named at construction has to be in the schema catalogue, since its entry is
    // dereferenced here.
    return *schema::table(fields_.rowTable());
}

// ---- Prices ----

void OffsetPart::Completeaza_TxtHPret()
{
    // A paper not wholly chosen has no price.
    setNumber(TxtHPret, pricing::offset::price(onScreen(), prices_).sheetPrice.value_or(0));
    // The final paper price is built from the box just written, so it must follow it; it also
    // notifies the host.
    Calcul_TxtHPretf();
}

// Takes the sheet price from its box, not from the tables, so a stored price stays in use when
// just the sheets or the waste change.
void OffsetPart::Calcul_TxtHPretf()
{
    setNumber(TxtHPretf, pricing::offset::paperFinal(value(TxtHPret), value(TxtHColi), value(TxtHPris)));
    host_->priceChanged();
}

void OffsetPart::Completeaza_TxtFPret()
{
    const std::optional<double> film = pricing::offset::price(onScreen(), prices_).film;
    // An absent film price empties the box, while a price of zero is shown as a number.
    if (film) setNumber(TxtFPret, *film);
    else TxtFPret->clear();  // no film priced
    host_->priceChanged();
}

void OffsetPart::CmbTai_Click()
{
    // A cut without a price in the tables counts as zero.
    setNumber(TxtTPret, pricing::offset::price(onScreen(), prices_).cut.value_or(0));
    host_->priceChanged();
}

void OffsetPart::Calcul_TxtTipMan()
{
    setNumber(TxtTipMan, pricing::offset::price(onScreen(), prices_).labour);
    // The discount is taken from the labour, so new labour needs a new discount value before the
    // host is told.
    Calcul_TxtTipCliVal();
}

void OffsetPart::Calcul_TxtTipCliVal()
{
    setNumber(TxtTipCliVal, pricing::discountValue(fields_.agency(), value(TxtTipCliPr), value(TxtTipMan)));
    host_->priceChanged();
}

std::vector<double> OffsetPart::terms() const
{
    // The discount is the one negative term, so adding up the list takes it off: paper 100, film
    // 20, cutting 10, labour 50 and discount 5 give 175.
    return {value(TxtHPretf), value(TxtFPret), value(TxtTPret), value(TxtTipMan), -value(TxtTipCliVal)};
}

double OffsetPart::labour() const
{
    // The labour before the agency discount, which terms() carries separately.
    return value(TxtTipMan);
}

// ---- Reset, stored rows and saving ----

void OffsetPart::startClient(const documents::ClientTerms& terms)
{
    FieldPart::startClient(terms);
    // While the host fills the sheet, the discount value is left as it is; otherwise the new
    // client's terms are applied to the labour shown.
    if (!host_->filling()) Calcul_TxtTipCliVal();
}

documents::TechnologySheet* offsetSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    // The part's default arguments choose the offset tables and the offer's row table, for orders
    // too. The frame takes ownership of the part.
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TIP")), link, std::make_unique<OffsetPart>(),
                          parent);
}

}  // namespace technologies
