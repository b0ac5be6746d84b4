#include "technologies/sheets/ScreenSheet.h"

#include "schema/Catalogue.h"
#include "shell/Module1.h"
#include "technologies/pricing/ScreenPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"
#include "technologies/sheets/ScreenLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

const QString kRows = QStringLiteral("Oferte_SER_msa");  // the order rows have the same columns

QCheckBox* tick(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QStringList items(const auto& texts)
{
    QStringList out;
    for (const char* t : texts) out << QLatin1String(t);
    return out;
}

QString code(const QComboBox* box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

QString flag(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

QWidget* ScreenPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    CmbSermAut = listBox(w, "CmbSermAut", items(pricing::screen::kKinds));
    CmbSermAutTip = choice(w, "CmbSermAutTip");
    CmbSermAutFor = choice(w, "CmbSermAutFor");
    CmbSermAutCul = choice(w, "CmbSermAutCul");
    TxtSermAutPret = shownBox(w, "TxtSermAutPret");
    TxtSermAutCant = numberBox(w, "TxtSermAutCant", 10);
    TxtSermAutPris = numberBox(w, "TxtSermAutPris", 10);
    TxtSermAutPretf = shownBox(w, "TxtSermAutPretf");
    CmbSermVop = choice(w, "CmbSermVop");
    TxtSermVopSup = numberBox(w, "TxtSermVopSup", 10);
    TxtSermVopVal = shownBox(w, "TxtSermVopVal");
    CmbSermFil = choice(w, "CmbSermFil");
    TxtSermFilNr = numberBox(w, "TxtSermFilNr", 2);
    TxtSermFilSup = numberBox(w, "TxtSermFilSup", 7);
    TxtSermFilVal = shownBox(w, "TxtSermFilVal");
    CkSermSit = tick(w, "CkSermSit", QStringLiteral("Site"));
    TxtSermSitVal = numberBox(w, "TxtSermSitVal", 10);
    TxtSermSitVal->setEnabled(false);
    CmbSermTai = choice(w, "CmbSermTai");
    TxtSermTaiVal = shownBox(w, "TxtSermTaiVal");
    CmbSermTra = listBox(w, "CmbSermTra", items(pricing::screen::kFormats));
    CmbSermCulTip = listBox(w, "CmbSermCulTip", items(pricing::screen::kColourTypes));
    TxtSermCant = numberBox(w, "TxtSermCant", 10);
    CmbSermCulNr = listBox(w, "CmbSermCulNr", items(pricing::screen::kColours));
    TxtSermMan = shownBox(w, "TxtSermMan");
    // The client's terms come from the register: shown, not chosen here.
    CmbSermCli = listBox(w, "CmbSermCli", {kAgency, kFinalClient});
    CmbSermCli->setEnabled(false);
    TxtSermCliPr = shownBox(w, "TxtSermCliPr");
    TxtSermCliVal = shownBox(w, "TxtSermCliVal");
    // The size of the objects no longer prices anything; a stored row keeps what it holds.
    CmbSermDim = listBox(w, "CmbSermDim", items(pricing::screen::kSizes));
    TxtSermDimPr = numberBox(w, "TxtSermDimPr", 6);
    TxtSermDimVal = shownBox(w, "TxtSermDimVal");
    for (QWidget* hidden : std::initializer_list<QWidget*>{CmbSermDim, TxtSermDimPr, TxtSermDimVal}) hidden->hide();
    CkSermCer = tick(w, "CkSermCer", QStringLiteral("Cerneala bicomponent"));
    TxtSermCerPr = numberBox(w, "TxtSermCerPr", 6);
    TxtSermCerVal = shownBox(w, "TxtSermCerVal");
    CkSermImp = tick(w, "CkSermImp", QStringLiteral("Impachetare/despachetare"));
    TxtSermImpPr = numberBox(w, "TxtSermImpPr", 6);
    TxtSermImpVal = shownBox(w, "TxtSermImpVal");

    FieldGrid g(w);
    g.place(0, 0, QStringLiteral("Autocolant:"), CmbSermAut);
    g.place(0, 1, QStringLiteral("Tip:"), CmbSermAutTip);
    g.place(0, 2, QStringLiteral("Format:"), CmbSermAutFor);
    g.place(1, 0, QStringLiteral("Culoare:"), CmbSermAutCul);
    g.place(1, 1, QStringLiteral("Pret:"), TxtSermAutPret);
    g.place(1, 2, QStringLiteral("Cantitate (mp/coli):"), TxtSermAutCant);
    g.place(2, 1, QStringLiteral("Prisoase (%):"), TxtSermAutPris);
    g.place(2, 2, QStringLiteral("Pret final autocolant:"), TxtSermAutPretf);
    g.place(3, 0, QStringLiteral("Vopsea_tip:"), CmbSermVop);
    g.place(3, 1, QStringLiteral("Vopsea_supr.(mp):"), TxtSermVopSup);
    g.place(3, 2, QStringLiteral("Vopsea_pret:"), TxtSermVopVal);
    g.place(4, 0, QStringLiteral("Film_tip:"), CmbSermFil);
    g.place(4, 1, QStringLiteral("Film_culori:"), TxtSermFilNr);
    g.place(4, 2, QStringLiteral("Film_supr.(cmp):"), TxtSermFilSup);
    g.place(5, 2, QStringLiteral("Film_pret:"), TxtSermFilVal);
    g.span(6, CkSermSit);
    g.place(6, 2, QStringLiteral("_pret:"), TxtSermSitVal);
    g.place(7, 0, QStringLiteral("Taiere_tip:"), CmbSermTai);
    g.place(7, 2, QStringLiteral("Taiere_pret:"), TxtSermTaiVal);
    g.place(8, 0, QStringLiteral("Format_tragere:"), CmbSermTra);
    g.place(8, 1, QStringLiteral("Culori_tip:"), CmbSermCulTip);
    g.place(8, 2, QStringLiteral("Culori_nr.:"), CmbSermCulNr);
    g.place(9, 0, QStringLiteral("Nr.bucati/nr. formate tragere:"), TxtSermCant);
    g.place(9, 2, QStringLiteral("Pret manopera:"), TxtSermMan);
    g.place(10, 0, QStringLiteral("Client:"), CmbSermCli);
    g.place(10, 1, QStringLiteral("Client_disc_procent:"), TxtSermCliPr);
    g.place(10, 2, QStringLiteral("Client_valoare:"), TxtSermCliVal);
    g.span(11, CkSermCer);
    g.place(11, 1, QStringLiteral("Cerneala_procent:"), TxtSermCerPr);
    g.place(11, 2, QStringLiteral("Cerneala_valoare:"), TxtSermCerVal);
    g.span(12, CkSermImp);
    g.place(12, 1, QStringLiteral("Imp./desp_procent:"), TxtSermImpPr);
    g.place(12, 2, QStringLiteral("Imp./desp_valoare:"), TxtSermImpVal);
    g.finish();

    unlessFilling(host, CmbSermAut, &QComboBox::activated, [this] { Incarca_Cmb_SERm_aut(); });
    for (QComboBox* c : {CmbSermAutTip, CmbSermAutFor, CmbSermAutCul})
        unlessFilling(host, c, &QComboBox::activated, [this] { Completeaza_TxtSermAutPret(); });
    for (QLineEdit* e : {TxtSermAutCant, TxtSermAutPris})
        unlessFilling(host, e, &QLineEdit::textChanged, [this] { Calcul_TxtSermAutPretf(); });
    unlessFilling(host, CmbSermVop, &QComboBox::activated, [this] { Calcul_TxtSermVopVal(); });
    unlessFilling(host, TxtSermVopSup, &QLineEdit::textChanged, [this] { Calcul_TxtSermVopVal(); });
    unlessFilling(host, CmbSermFil, &QComboBox::activated, [this] { Calcul_TxtSermFilVal(); });
    for (QLineEdit* e : {TxtSermFilNr, TxtSermFilSup})
        unlessFilling(host, e, &QLineEdit::textChanged, [this] { Calcul_TxtSermFilVal(); });
    // The screens' price is typed only while they are charged, a stored row's too.
    QObject::connect(CkSermSit, &QCheckBox::toggled, TxtSermSitVal, &QLineEdit::setEnabled);
    unlessFilling(host, CkSermSit, &QCheckBox::toggled, [this] { CkSermSit_Click(); });
    unlessFilling(host, TxtSermSitVal, &QLineEdit::textChanged, [this] { host_->priceChanged(); });
    unlessFilling(host, CmbSermTai, &QComboBox::activated, [this] { CmbSermTai_Click(); });
    unlessFilling(host, TxtSermCant, &QLineEdit::textChanged, [this] { TxtSermCant_Change(); });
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
    guarded([&] {
        QSqlDatabase conn = db::connection();
        fill(CmbSermVop, screen::paints(conn, host_->scope()));
        fill(CmbSermFil, screen::films(conn, host_->scope()));
        fill(CmbSermTai, screen::cuts(conn, host_->scope()));
    });
}

QString ScreenPart::kind() const
{
    return CmbSermAut->currentText().left(1);
}

bool ScreenPart::agency() const
{
    return CmbSermCli->currentText().startsWith(QLatin1Char('A'));
}

// ---- Materials ----

void ScreenPart::Incarca_Cmb_SERm_aut()
{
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
    // Another kind chooses none of its type, format and colour yet: nothing priced.
    Completeaza_TxtSermAutPret();
}

void ScreenPart::Completeaza_TxtSermAutPret()
{
    const QString type = code(CmbSermAutTip), format = code(CmbSermAutFor), colour = code(CmbSermAutCul);
    std::optional<double> price;
    if (!kind().isEmpty() && !type.isEmpty() && !format.isEmpty() && !colour.isEmpty())
        guarded([&] { price = screen::adhesivePrice(db::connection(), host_->scope(), kind(), type, format, colour); });
    setNumber(TxtSermAutPret, price.value_or(0));
    Calcul_TxtSermAutPretf();
}

void ScreenPart::Calcul_TxtSermAutPretf()
{
    setNumber(TxtSermAutPretf,
              pricing::screen::adhesiveValue(value(TxtSermAutPret), value(TxtSermAutCant), value(TxtSermAutPris)));
    host_->priceChanged();
}

void ScreenPart::Calcul_TxtSermVopVal()
{
    std::optional<double> price;
    if (const QString paint = code(CmbSermVop); !paint.isEmpty())
        guarded([&] { price = screen::paintPrice(db::connection(), host_->scope(), paint); });
    setNumber(TxtSermVopVal, price ? pricing::screen::paintValue(*price, value(TxtSermVopSup)) : 0);
    host_->priceChanged();
}

void ScreenPart::Calcul_TxtSermFilVal()
{
    std::optional<double> price;
    if (const QString film = code(CmbSermFil); !film.isEmpty())
        guarded([&] { price = screen::filmPrice(db::connection(), host_->scope(), film); });
    setNumber(TxtSermFilVal, price ? pricing::screen::filmValue(*price, value(TxtSermFilNr), value(TxtSermFilSup)) : 0);
    host_->priceChanged();
}

void ScreenPart::CkSermSit_Click()
{
    // Charged or not, the screens start again at 0.
    TxtSermSitVal->setText(QStringLiteral("0"));
    host_->priceChanged();
}

void ScreenPart::CmbSermTai_Click()
{
    std::optional<double> price;
    if (const QString cut = code(CmbSermTai); !cut.isEmpty())
        guarded([&] { price = screen::cutPrice(db::connection(), host_->scope(), cut); });
    setNumber(TxtSermTaiVal, price.value_or(0));
    host_->priceChanged();
}

// ---- Labour ----

void ScreenPart::TxtSermCant_Change()
{
    Calcul_TxtSermMan();
    host_->quantityChanged();  // the material bought per piece
}

void ScreenPart::Calcul_TxtSermMan()
{
    std::vector<pricing::ColourRow> rows;
    std::optional<pricing::screen::Supplement> s;
    guarded([&] {
        QSqlDatabase conn = db::connection();
        rows = screen::labourRows(conn, host_->scope());
        s = screen::supplement(conn, host_->scope());
    });
    const pricing::TotalValue v =
        pricing::colourLabour(rows, pricing::colourColumn(CmbSermCulNr->currentText(), pricing::screen::kColourColumns), value(TxtSermCant));
    const pricing::screen::Supplement percents = s.value_or(pricing::screen::Supplement{});
    setNumber(TxtSermMan, pricing::screen::surcharged(v.total,
                                                      pricing::screen::formatPercent(percents, CmbSermTra->currentText()),
                                                      pricing::screen::colourTypePercent(percents, CmbSermCulTip->currentText())));
    Pret_o_culoare = v.side;
    Calcul_valori();
}

void ScreenPart::CkSermCer_Click()
{
    std::optional<pricing::screen::Supplement> s;
    if (CkSermCer->isChecked()) guarded([&] { s = screen::supplement(db::connection(), host_->scope()); });
    setNumber(TxtSermCerPr, s ? s->ink : 0);
    Calcul_valori();
}

void ScreenPart::CkSermImp_Click()
{
    std::optional<pricing::screen::Supplement> s;
    if (CkSermImp->isChecked()) guarded([&] { s = screen::supplement(db::connection(), host_->scope()); });
    setNumber(TxtSermImpPr, s ? s->packing : 0);
    Calcul_valori();
}

void ScreenPart::Calcul_valori()
{
    pricing::screen::Surcharges s;
    s.labour = value(TxtSermMan);
    s.oneColour = Pret_o_culoare;
    s.agency = agency();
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
    return {value(TxtSermAutPretf), value(TxtSermVopVal), value(TxtSermFilVal), value(TxtSermSitVal),
            value(TxtSermTaiVal),   value(TxtSermMan),    -value(TxtSermCliVal), value(TxtSermDimVal),
            value(TxtSermCerVal),   value(TxtSermImpVal), host_->materialValue()};
}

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
    // The choices first, so that the boxes' zeros price nothing on the way.
    for (QComboBox* c : {CmbSermAut, CmbSermTra, CmbSermCulTip, CmbSermCulNr, CmbSermDim}) c->setCurrentIndex(-1);
    for (QComboBox* c : {CmbSermAutTip, CmbSermAutFor, CmbSermAutCul}) c->clear();
    for (QComboBox* c : {CmbSermVop, CmbSermFil, CmbSermTai}) c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    for (QCheckBox* c : {CkSermSit, CkSermCer, CkSermImp}) c->setChecked(false);
    for (QLineEdit* e : {TxtSermAutPret, TxtSermAutCant, TxtSermAutPris, TxtSermAutPretf, TxtSermVopSup, TxtSermVopVal,
                         TxtSermFilNr, TxtSermFilSup, TxtSermFilVal, TxtSermSitVal, TxtSermTaiVal, TxtSermCant,
                         TxtSermMan, TxtSermCliVal, TxtSermDimPr, TxtSermDimVal, TxtSermCerPr, TxtSermCerVal,
                         TxtSermImpPr, TxtSermImpVal})
        e->setText(QStringLiteral("0"));
    Pret_o_culoare = 0;
}

void ScreenPart::startClient(const documents::ClientTerms& terms)
{
    CmbSermCli->setCurrentText(terms.agency ? kAgency : kFinalClient);
    setNumber(TxtSermCliPr, terms.discount);
    if (!host_->filling()) Calcul_valori();
}

void ScreenPart::show(const Record& r)
{
    const db::TableDef* table = schema::table(kRows);
    auto text = [&](const char* column) { return masters::toText(*table->column(QLatin1String(column)), r.value(column)); };
    const QString kindLetter = text("aut_fel");
    CmbSermAut->setCurrentIndex(-1);
    for (int i = 0; i < CmbSermAut->count() && !kindLetter.isEmpty(); ++i)
        if (CmbSermAut->itemText(i).startsWith(kindLetter)) CmbSermAut->setCurrentIndex(i);
    // The kind's lists, so that its type, format and colour can be chosen again.
    if (kind().isEmpty()) {
        for (QComboBox* c : {CmbSermAutTip, CmbSermAutFor, CmbSermAutCul}) c->clear();
    } else {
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
    choose(CmbSermAutTip, text("aut_tip"));
    choose(CmbSermAutFor, text("aut_form"));
    choose(CmbSermAutCul, text("aut_cul"));
    choose(CmbSermVop, text("vop"));
    choose(CmbSermFil, text("film"));
    choose(CmbSermTai, text("taiere"));
    CkSermSit->setChecked(text("site") == QLatin1String("1"));
    CmbSermTra->setCurrentIndex(CmbSermTra->findText(text("tragere")));
    const QString type = text("culori");
    CmbSermCulTip->setCurrentIndex(-1);
    for (int i = 0; i < CmbSermCulTip->count() && !type.isEmpty(); ++i)
        if (CmbSermCulTip->itemText(i).startsWith(type)) CmbSermCulTip->setCurrentIndex(i);
    CmbSermCulNr->setCurrentIndex(pricing::colourColumn(text("nr_culori"), pricing::screen::kColourColumns) - 1);
    CmbSermCli->setCurrentText(text("cli_tip") == QLatin1String("A") ? kAgency : kFinalClient);
    CmbSermDim->setCurrentIndex(CmbSermDim->findText(text("dim_tip")));
    CkSermCer->setChecked(text("cer_tip") == QLatin1String("1"));
    CkSermImp->setChecked(text("imp_tip") == QLatin1String("1"));
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {TxtSermAutPret, "aut_pret"},  {TxtSermAutCant, "aut_cant"}, {TxtSermAutPris, "prisoase"},
        {TxtSermAutPretf, "aut_pretf"}, {TxtSermVopSup, "vop_supr"}, {TxtSermVopVal, "vop_pret"},
        {TxtSermFilNr, "film_nr"},     {TxtSermFilSup, "film_sup"},  {TxtSermFilVal, "film_pret"},
        {TxtSermSitVal, "site_pret"},  {TxtSermTaiVal, "taiere_pret"}, {TxtSermCant, "cantitate"},
        {TxtSermMan, "pret_man"},      {TxtSermCliPr, "cli_proc"},   {TxtSermCliVal, "cli_val"},
        {TxtSermDimPr, "dim_proc"},    {TxtSermDimVal, "dim_val"},   {TxtSermCerPr, "cer_proc"},
        {TxtSermCerVal, "cer_val"},    {TxtSermImpPr, "imp_proc"},   {TxtSermImpVal, "imp_val"}};
    for (const auto& [box, column] : boxes) box->setText(text(column));
    // Not stored: the packing's base of this document, should its percent be changed.
    guarded([&] {
        Pret_o_culoare = pricing::colourLabour(screen::labourRows(db::connection(), host_->scope()), 0,
                                                 value(TxtSermCant)).side;
    });
}

void ScreenPart::normalise()
{
    for (QLineEdit* e : {TxtSermAutPret, TxtSermAutCant, TxtSermAutPris, TxtSermAutPretf, TxtSermVopSup, TxtSermVopVal,
                         TxtSermFilNr, TxtSermFilSup, TxtSermFilVal, TxtSermSitVal, TxtSermTaiVal, TxtSermCant,
                         TxtSermMan, TxtSermCliPr, TxtSermCliVal, TxtSermDimPr, TxtSermDimVal, TxtSermCerPr,
                         TxtSermCerVal, TxtSermImpPr, TxtSermImpVal})
        zeroIfNone(e);
}

Record ScreenPart::row() const
{
    const db::TableDef* table = schema::table(kRows);
    Record r;
    auto number = [&](const char* column, const QLineEdit* box, const char* label) {
        r.insert(QLatin1String(column), numberOf(*table->column(QLatin1String(column)), box, QLatin1String(label)));
    };
    r.insert("aut_fel", kind());
    r.insert("aut_tip", code(CmbSermAutTip));
    r.insert("aut_form", code(CmbSermAutFor));
    r.insert("aut_cul", code(CmbSermAutCul));
    number("aut_pret", TxtSermAutPret, "Pret autocolant");
    number("aut_cant", TxtSermAutCant, "Cantitate (mp/coli)");
    number("prisoase", TxtSermAutPris, "Prisoase (%)");
    number("aut_pretf", TxtSermAutPretf, "Pret final autocolant");
    r.insert("vop", code(CmbSermVop));
    number("vop_supr", TxtSermVopSup, "Vopsea_supr.(mp)");
    number("vop_pret", TxtSermVopVal, "Vopsea_pret");
    r.insert("film", code(CmbSermFil));
    number("film_nr", TxtSermFilNr, "Film_culori");
    number("film_sup", TxtSermFilSup, "Film_supr.(cmp)");
    number("film_pret", TxtSermFilVal, "Film_pret");
    r.insert("site", flag(CkSermSit));
    number("site_pret", TxtSermSitVal, "Site - pret");
    r.insert("taiere", code(CmbSermTai));
    number("taiere_pret", TxtSermTaiVal, "Taiere_pret");
    r.insert("tragere", CmbSermTra->currentText());
    r.insert("culori", CmbSermCulTip->currentText().left(1));
    // No colours chosen is stored as none, the column holds no NULL.
    const QString colours = CmbSermCulNr->currentText().trimmed();
    r.insert("nr_culori", colours.isNull() ? QStringLiteral("") : colours);
    number("cantitate", TxtSermCant, "Nr.bucati/nr. formate tragere");
    number("pret_man", TxtSermMan, "Pret manopera");
    r.insert("cli_tip", agency() ? QStringLiteral("A") : QStringLiteral("F"));
    number("cli_proc", TxtSermCliPr, "Client_disc_procent");
    number("cli_val", TxtSermCliVal, "Client_valoare");
    r.insert("dim_tip", CmbSermDim->currentText());
    number("dim_proc", TxtSermDimPr, "Dimensiuni_procent");
    number("dim_val", TxtSermDimVal, "Dimensiuni_valoare");
    r.insert("cer_tip", flag(CkSermCer));
    number("cer_proc", TxtSermCerPr, "Cerneala_procent");
    number("cer_val", TxtSermCerVal, "Cerneala_valoare");
    r.insert("imp_tip", flag(CkSermImp));
    number("imp_proc", TxtSermImpPr, "Imp./desp_procent");
    number("imp_val", TxtSermImpVal, "Imp./desp_valoare");
    return r;
}

documents::TechnologySheet* screenSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("SERm")), link,
                          std::make_unique<ScreenPart>(), parent);
}

}  // namespace technologies
