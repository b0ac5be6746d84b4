/*
 * Computes the manual screen-printing row of an offer or order as the user edits it. A change in a
 * field runs its procedure, which prices the row from onScreen() or from single boxes and tables_,
 * writes the result into shown boxes and tells the host. Labour feeds the discount and surcharges,
 * so its procedure ends in Calcul_valori(), which also needs Pret_o_culoare from the last labour
 * computation. The host collects the amounts through terms(). While the host is filling in a
 * stored row these handlers stay silent, so saved amounts are not recomputed.
 */
#include "technologies/sheets/ScreenSheet.h"

#include "technologies/pricing/ScreenPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"
#include "technologies/sheets/ScreenLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

QStringList items(const auto& texts)
{
    QStringList out;
    for (const char* t : texts) out << QLatin1String(t);
    return out;
}

// With nothing chosen, or with the blank first entry chosen, the code is empty.
QString code(const QComboBox* box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

}  // namespace

// In the order the keyboard goes through them: the pieces before the number of colours. The order
// rows have the same columns.
ScreenPart::ScreenPart() : FieldPart(QStringLiteral("Oferte_SER_msa"))
{
    using K = FieldKind;
    namespace s = pricing::screen;
    // The kind is a fixed list saved as text; the type, format and colour beside it are coded
    // lists that stay empty until a kind is known, because kindLists() fills them.
    CmbSermAut =
        list({"CmbSermAut", "Autocolant:", "aut_fel", K::List, 0, 0, 0, Place::Pair, items(s::kKinds), {}, {}, {}, 1});
    CmbSermAutTip = list({"CmbSermAutTip", "Tip:", "aut_tip", K::Codes, 0, 0, 1});
    CmbSermAutFor = list({"CmbSermAutFor", "Format:", "aut_form", K::Codes, 0, 0, 2});
    CmbSermAutCul = list({"CmbSermAutCul", "Culoare:", "aut_cul", K::Codes, 0, 1, 0});
    TxtSermAutPret = box({.name = "TxtSermAutPret", .caption = "Pret:", .column = "aut_pret", .kind = K::Shown,
                          .row = 1, .pair = 1, .label = "Pret autocolant"});
    TxtSermAutCant = box({"TxtSermAutCant", "Cantitate (mp/coli):", "aut_cant", K::Number, 10, 1, 2});
    TxtSermAutPris = box({"TxtSermAutPris", "Prisoase (%):", "prisoase", K::Number, 10, 2, 1});
    TxtSermAutPretf = box({"TxtSermAutPretf", "Pret final autocolant:", "aut_pretf", K::Shown, 0, 2, 2});
    CmbSermVop = list({"CmbSermVop", "Vopsea_tip:", "vop", K::Codes, 0, 3, 0});
    TxtSermVopSup = box({"TxtSermVopSup", "Vopsea_supr.(mp):", "vop_supr", K::Number, 10, 3, 1});
    TxtSermVopVal = box({"TxtSermVopVal", "Vopsea_pret:", "vop_pret", K::Shown, 0, 3, 2});
    CmbSermFil = list({"CmbSermFil", "Film_tip:", "film", K::Codes, 0, 4, 0});
    TxtSermFilNr = box({"TxtSermFilNr", "Film_culori:", "film_nr", K::Number, 2, 4, 1});
    TxtSermFilSup = box({"TxtSermFilSup", "Film_supr.(cmp):", "film_sup", K::Number, 7, 4, 2});
    TxtSermFilVal = box({"TxtSermFilVal", "Film_pret:", "film_pret", K::Shown, 0, 5, 2});
    CkSermSit = tick({"CkSermSit", "Site", "site", K::Tick, 0, 6, 0, Place::Span});
    // The screens' price is typed only while they are charged, a stored row's too.
    TxtSermSitVal = box({.name = "TxtSermSitVal", .caption = "_pret:", .column = "site_pret", .row = 6, .pair = 2,
                         .label = "Site - pret", .enabledBy = "CkSermSit"});
    CmbSermTai = list({"CmbSermTai", "Taiere_tip:", "taiere", K::Codes, 0, 7, 0});
    TxtSermTaiVal = box({"TxtSermTaiVal", "Taiere_pret:", "taiere_pret", K::Shown, 0, 7, 2});
    CmbSermTra = list({"CmbSermTra", "Format_tragere:", "tragere", K::List, 0, 8, 0, Place::Pair, items(s::kFormats)});
    CmbSermCulTip = list(
        {"CmbSermCulTip", "Culori_tip:", "culori", K::List, 0, 8, 1, Place::Pair, items(s::kColourTypes), {}, {}, {}, 1});
    // Sits on grid row 9 but is declared ahead of the number of colours on row 8, because the
    // order of declaration is the keyboard's order.
    TxtSermCant = box({"TxtSermCant", "Nr.bucati/nr. formate tragere:", "cantitate", K::Number, 10, 9, 0});
    CmbSermCulNr =
        list({"CmbSermCulNr", "Culori_nr.:", "nr_culori", K::List, 0, 8, 2, Place::Pair, items(s::kColours)});
    TxtSermMan = box({"TxtSermMan", "Pret manopera:", "pret_man", K::Shown, 0, 9, 2});
    std::tie(CmbSermCli, TxtSermCliPr, TxtSermCliVal) =
        clientGroup(clientDiscount("Serm", 10, {"Client:", "Client_disc_procent:", "Client_valoare:"}));
    // The client's terms come from the register: shown, not typed or chosen here.
    field("TxtSermCliPr").kind = K::Shown;
    // The size of the objects no longer prices anything; a stored row keeps what it holds.
    fields_.add({{"CmbSermDim", "Dimensiuni:", "dim_tip", K::List, 0, 0, 0, Place::Hidden, items(s::kSizes)},
                 {"TxtSermDimPr", "Dimensiuni_procent:", "dim_proc", K::Number, 6, 0, 0, Place::Hidden}});
    // Hidden like the other size fields, yet still one of terms(), so an amount saved in an
    // earlier row stays in that row's price.
    TxtSermDimVal = box({"TxtSermDimVal", "Dimensiuni_valoare:", "dim_val", K::Shown, 0, 0, 0, Place::Hidden});
    std::tie(CkSermCer, TxtSermCerPr, TxtSermCerVal) =
        surchargeGroup(surcharge("CkSermCer", "Cerneala bicomponent", "TxtSermCerPr", "TxtSermCerVal", "cer", 11,
                                 "Cerneala_procent:", "Cerneala_valoare:"));
    std::tie(CkSermImp, TxtSermImpPr, TxtSermImpVal) =
        surchargeGroup(surcharge("CkSermImp", "Impachetare/despachetare", "TxtSermImpPr", "TxtSermImpVal", "imp", 12,
                                 "Imp./desp_procent:", "Imp./desp_valoare:"));
}

QWidget* ScreenPart::build(SheetHost& host, QWidget* parent)
{
    // The widgets have to exist before the connections below can use them.
    QWidget* w = buildFields(host, parent);
    CmbSermCli->setEnabled(false);  // the register's, as the percent is

    // The activated signal comes from the user's choice alone, so filling a list or choosing an
    // entry from code prices nothing. The textChanged and toggled signals also fire on changes
    // made by code, which is why they depend on the filling check.
    unlessFilling(host, CmbSermAut, &QComboBox::activated, [this] { Incarca_Cmb_SERm_aut(); });
    for (QComboBox* c : {CmbSermAutTip, CmbSermAutFor, CmbSermAutCul})
        unlessFilling(host, c, &QComboBox::activated, [this] { Completeaza_TxtSermAutPret(); });
    // Quantity and waste change the final adhesive price but not the unit price, so the chain is
    // entered at its second step.
    for (QLineEdit* e : {TxtSermAutCant, TxtSermAutPris})
        unlessFilling(host, e, &QLineEdit::textChanged, [this] { Calcul_TxtSermAutPretf(); });
    unlessFilling(host, CmbSermVop, &QComboBox::activated, [this] { Calcul_TxtSermVopVal(); });
    unlessFilling(host, TxtSermVopSup, &QLineEdit::textChanged, [this] { Calcul_TxtSermVopVal(); });
    unlessFilling(host, CmbSermFil, &QComboBox::activated, [this] { Calcul_TxtSermFilVal(); });
    for (QLineEdit* e : {TxtSermFilNr, TxtSermFilSup})
        unlessFilling(host, e, &QLineEdit::textChanged, [this] { Calcul_TxtSermFilVal(); });
    unlessFilling(host, CkSermSit, &QCheckBox::toggled, [this] { CkSermSit_Click(); });
    unlessFilling(host, TxtSermSitVal, &QLineEdit::textChanged, [this] { host_->priceChanged(); });
    unlessFilling(host, CmbSermTai, &QComboBox::activated, [this] { CmbSermTai_Click(); });
    unlessFilling(host, TxtSermCant, &QLineEdit::textChanged, [this] { TxtSermCant_Change(); });
    // Print format, type of colours and number of colours all bear on labour, so they share one
    // procedure.
    for (QComboBox* c : {CmbSermTra, CmbSermCulTip, CmbSermCulNr})
        unlessFilling(host, c, &QComboBox::activated, [this] { Calcul_TxtSermMan(); });
    unlessFilling(host, CkSermCer, &QCheckBox::toggled, [this] { CkSermCer_Click(); });
    unlessFilling(host, CkSermImp, &QCheckBox::toggled, [this] { CkSermImp_Click(); });
    // A typed percent counts at once, packing's too.
    for (QLineEdit* percent : {TxtSermCliPr, TxtSermCerPr, TxtSermImpPr})
        unlessFilling(host, percent, &QLineEdit::textChanged, [this] { Calcul_valori(); });
    return w;
}

void ScreenPart::load()
{
    // Filling a list drops its choice, so a stored row has to be shown after this. The lists and
    // the prices are guarded separately: if the lists fail to load, the prices are still read.
    guarded([&] {
        QSqlDatabase conn = db::connection();
        fill(CmbSermVop, screen::paints(conn, host_->scope()));
        fill(CmbSermFil, screen::films(conn, host_->scope()));
        fill(CmbSermTai, screen::cuts(conn, host_->scope()));
    });
    // Emptied first, so a failed read leaves no prices of the document shown before.
    tables_ = {};
    guarded([&] { tables_ = screen::tables(db::connection(), host_->scope()); });
}

// Coded lists give their entry's code, which is the key of the price tables, while the fixed lists
// give their text as shown. Percents are taken from the boxes, so a typed one counts over the
// company's.
pricing::screen::Row ScreenPart::onScreen() const
{
    pricing::screen::Row r;
    r.kind = kind();
    r.type = code(CmbSermAutTip);
    r.format = code(CmbSermAutFor);
    r.colour = code(CmbSermAutCul);
    r.adhesivePrice = value(TxtSermAutPret);
    r.adhesiveQuantity = value(TxtSermAutCant);
    r.adhesiveWaste = value(TxtSermAutPris);
    r.paint = code(CmbSermVop);
    r.paintSurface = value(TxtSermVopSup);
    r.film = code(CmbSermFil);
    r.films = value(TxtSermFilNr);
    r.filmSurface = value(TxtSermFilSup);
    r.cut = code(CmbSermTai);
    r.quantity = value(TxtSermCant);
    r.printFormat = CmbSermTra->currentText();
    r.colourType = CmbSermCulTip->currentText();
    r.colours = CmbSermCulNr->currentText();
    r.agency = fields_.agency();
    r.discount = value(TxtSermCliPr);
    r.inkPercent = value(TxtSermCerPr);
    r.packingPercent = value(TxtSermImpPr);
    return r;
}

QString ScreenPart::kind() const
{
    // The first letter of the kind's text is the key the dictionaries are read by. Nothing chosen
    // gives an empty key, which kindLists() tests for.
    return CmbSermAut->currentText().left(1);
}

// ---- Materials ----

void ScreenPart::kindLists()
{
    // Cleared without even a blank entry, so there is nothing to choose until a kind is.
    if (kind().isEmpty()) {
        for (QComboBox* c : {CmbSermAutTip, CmbSermAutFor, CmbSermAutCul}) c->clear();
        return;
    }
    // Declared outside the guarded read: after a failure the lists not yet read are still empty
    // and their boxes get just the blank entry, never the entries of the previous kind.
    std::vector<screen::Named> types, formats, colours;
    guarded([&] {
        QSqlDatabase conn = db::connection();
        types = screen::adhesiveTypes(conn, kind());
        formats = screen::adhesiveFormats(conn, kind());
        colours = screen::adhesiveColours(conn, kind());
    });
    fill(CmbSermAutTip, types);
    fill(CmbSermAutFor, formats);
    fill(CmbSermAutCul, colours);
}

void ScreenPart::Incarca_Cmb_SERm_aut()
{
    kindLists();
    // Another kind chooses none of its type, format and colour yet: nothing priced.
    Completeaza_TxtSermAutPret();
}

// Looks up the unit price for the chosen kind, type, format and colour; a combination without a
// price shows 0. The price has to be in its box before the next step, which reads it from there.
void ScreenPart::Completeaza_TxtSermAutPret()
{
    setNumber(TxtSermAutPret, pricing::screen::price(onScreen(), tables_).adhesivePrice.value_or(0));
    Calcul_TxtSermAutPretf();
}

// Works from the unit price in the box and not from the table, so changing the quantity or waste
// of a stored row keeps the unit price it was saved with until its type, format or colour is
// chosen again.
void ScreenPart::Calcul_TxtSermAutPretf()
{
    setNumber(TxtSermAutPretf,
              pricing::screen::adhesiveValue(value(TxtSermAutPret), value(TxtSermAutCant), value(TxtSermAutPris)));
    host_->priceChanged();
}

void ScreenPart::Calcul_TxtSermVopVal()
{
    setNumber(TxtSermVopVal, pricing::screen::price(onScreen(), tables_).paintValue);
    host_->priceChanged();
}

// Film type, number of films and surface all lead here, and the value is worked out afresh from
// the three each time.
void ScreenPart::Calcul_TxtSermFilVal()
{
    setNumber(TxtSermFilVal, pricing::screen::price(onScreen(), tables_).filmValue);
    host_->priceChanged();
}

void ScreenPart::CkSermSit_Click()
{
    // Charged or not, the screens start again at 0.
    TxtSermSitVal->setText(QStringLiteral("0"));
    // Setting the text signals a change only if it was not "0" already, so the host is told here
    // as well.
    host_->priceChanged();
}

void ScreenPart::CmbSermTai_Click()
{
    // The cutting price depends on the chosen type; one without a price in the tables, the blank
    // entry included, shows 0.
    setNumber(TxtSermTaiVal, pricing::screen::price(onScreen(), tables_).cut.value_or(0));
    host_->priceChanged();
}

// ---- Labour ----

void ScreenPart::TxtSermCant_Change()
{
    // Labour comes first, so that labour() and terms() already match the new quantity when the
    // host hears of it.
    Calcul_TxtSermMan();
    host_->quantityChanged();  // the material bought per piece
}

// Both results must be in place before Calcul_valori(), which reads the labour from its box and
// the one-colour total from the member. Leaving out the second would work out packing on the
// previous quantity.
void ScreenPart::Calcul_TxtSermMan()
{
    const pricing::screen::Priced p = pricing::screen::price(onScreen(), tables_);
    setNumber(TxtSermMan, p.labour);
    Pret_o_culoare = p.oneColour;
    Calcul_valori();
}

void ScreenPart::CkSermCer_Click()
{
    // Ticking brings in the company's percent, over whatever was typed; unticking, or a company
    // without the supplement row, gives 0. The percent can then be typed over until the next tick.
    setNumber(TxtSermCerPr, CkSermCer->isChecked() && tables_.supplement ? tables_.supplement->ink : 0);
    Calcul_valori();
}

void ScreenPart::CkSermImp_Click()
{
    setNumber(TxtSermImpPr, CkSermImp->isChecked() && tables_.supplement ? tables_.supplement->packing : 0);
    // Needed beside the percent box's own signal, which stays silent when its text does not
    // change, as when 0 is replaced by 0.
    Calcul_valori();
}

// Takes labour and percents from the boxes and works out the discount, ink and packing amounts
// together, so a change to one of them never leaves the others on an old labour price. It does not
// compute labour, so after a change of quantity or colours Calcul_TxtSermMan() has to run first.
void ScreenPart::Calcul_valori()
{
    pricing::screen::Surcharges s;
    s.labour = value(TxtSermMan);
    s.oneColour = Pret_o_culoare;
    s.agency = fields_.agency();
    s.discount = value(TxtSermCliPr);
    s.inkPercent = value(TxtSermCerPr);
    s.packingPercent = value(TxtSermImpPr);
    const pricing::screen::Amounts a = pricing::screen::amounts(s);
    setNumber(TxtSermCliVal, a.discount);
    setNumber(TxtSermCerVal, a.ink);
    setNumber(TxtSermImpVal, a.packing);
    host_->priceChanged();
}

std::vector<double> ScreenPart::terms() const
{
    // The discount box holds a positive amount and is negated here: a discount of 20 on a labour
    // of 200 gives the terms 200 and -20. The other amounts go in with the sign they have in their
    // boxes.
    return {value(TxtSermAutPretf), value(TxtSermVopVal), value(TxtSermFilVal), value(TxtSermSitVal),
            value(TxtSermTaiVal),   value(TxtSermMan),    -value(TxtSermCliVal), value(TxtSermDimVal),
            value(TxtSermCerVal),   value(TxtSermImpVal), host_->materialValue()};
}

// Labour as computed, before the agency discount and the ink and packing surcharges.
double ScreenPart::labour() const
{
    return value(TxtSermMan);
}

double ScreenPart::procuredQuantity() const
{
    return value(TxtSermCant);
}

// ---- Reset, stored rows and saving ----

void ScreenPart::reset()
{
    FieldPart::reset();
    // No kind is chosen: none of its lists.
    for (QComboBox* c : {CmbSermAutTip, CmbSermAutFor, CmbSermAutCul}) c->clear();
    // Cleared with the fields, or packing on a new row would be a percent of the previous
    // document's labour.
    Pret_o_culoare = 0;
}

void ScreenPart::startClient(const documents::ClientTerms& terms)
{
    FieldPart::startClient(terms);
    // While a stored row is being filled in, the discount and surcharges stay as saved; otherwise
    // the new terms are priced at once.
    if (!host_->filling()) Calcul_valori();
}

// Shows the row in two passes, because the lists of type, format and colour depend on the kind,
// which is itself part of the row. The packing base is recomputed last: it needs the stored
// quantity in its box and the labour grid already loaded in tables_.
void ScreenPart::show(const Record& r)
{
    // This pass puts the stored kind in its box, where kindLists() reads it.
    FieldPart::show(r);
    // The type, format and colour were looked for in the lists of the kind shown before: this
    // kind's lists, and the row chosen in them again.
    kindLists();
    FieldPart::show(r);
    // Not stored: the packing's base of this document, should its percent be changed.
    Pret_o_culoare = pricing::colourLabour(tables_.labour, 0, value(TxtSermCant)).side;
}

documents::TechnologySheet* screenSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    // The technology is dereferenced unchecked, so the code "SERm" must be a registered one. The
    // frame takes ownership of the part.
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("SERm")), link,
                          std::make_unique<ScreenPart>(), parent);
}

}  // namespace technologies
