#include "technologies/sheets/OffsetSheet.h"

#include "core/Numbers.h"
#include "schema/Catalogue.h"
#include "shell/Module1.h"
#include "technologies/pricing/OffsetPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"
#include "technologies/sheets/OffsetLookups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace technologies {

QWidget* OffsetPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    auto place = [&](int row, int column, const QString& caption, QWidget* box) {
        auto* l = new QLabel(caption, w);
        l->setBuddy(box);
        g->addWidget(l, row, column * 2);
        g->addWidget(box, row, column * 2 + 1);
    };
    CmbHTip = choice(w, "CmbHTip");
    CmbHForm = choice(w, "CmbHForm");
    CmbHGros = choice(w, "CmbHGros");
    TxtHPret = shownBox(w, "TxtHPret");
    TxtHColi = numberBox(w, "TxtHColi", 10);
    TxtHPris = numberBox(w, "TxtHPris", 10);
    TxtHPretf = shownBox(w, "TxtHPretf");
    CmbFilm = choice(w, "CmbFilm");
    TxtFNr = numberBox(w, "TxtFNr", 2);
    TxtFSup = numberBox(w, "TxtFSup", 7);
    TxtFPret = shownBox(w, "TxtFPret");
    CmbTai = choice(w, "CmbTai");
    TxtTPret = shownBox(w, "TxtTPret");
    CmbTipCul = choice(w, "CmbTipCul");
    for (const char* c : pricing::offset::kCombinations) CmbTipCul->addItem(QLatin1String(c));
    TxtNrForm = numberBox(w, "TxtNrForm", 10);
    TxtTipMan = shownBox(w, "TxtTipMan");
    CmbTipCli = choice(w, "CmbTipCli");
    CmbTipCli->addItems({kAgency, kFinalClient});
    CmbTipCli->setEnabled(false);
    TxtTipCliPr = shownBox(w, "TxtTipCliPr");
    TxtTipCliVal = shownBox(w, "TxtTipCliVal");

    place(0, 0, QStringLiteral("Hartie - tip:"), CmbHTip);
    place(0, 1, QStringLiteral("- format:"), CmbHForm);
    place(0, 2, QStringLiteral("- grosime:"), CmbHGros);
    place(1, 0, QStringLiteral("- pret:"), TxtHPret);
    place(1, 1, QStringLiteral("Nr. coli:"), TxtHColi);
    place(1, 2, QStringLiteral("Prisoase (%):"), TxtHPris);
    place(2, 2, QStringLiteral("Pret final hartie:"), TxtHPretf);
    place(3, 0, QStringLiteral("Film - tip:"), CmbFilm);
    place(3, 1, QStringLiteral("- nr.culori:"), TxtFNr);
    place(3, 2, QStringLiteral("- supr.(cmp):"), TxtFSup);
    place(4, 2, QStringLiteral("- pret:"), TxtFPret);
    place(5, 0, QStringLiteral("Taiere - tip:"), CmbTai);
    place(5, 2, QStringLiteral("- pret:"), TxtTPret);
    place(6, 0, QStringLiteral("Nr. culori:"), CmbTipCul);
    place(6, 1, QStringLiteral("Nr.formate:"), TxtNrForm);
    place(6, 2, QStringLiteral("    Pret manopera:"), TxtTipMan);
    place(7, 0, QStringLiteral("Tip client:"), CmbTipCli);
    place(7, 1, QStringLiteral("Discount - procent:"), TxtTipCliPr);
    place(7, 2, QStringLiteral(" - valoare:"), TxtTipCliVal);
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    // The three prices share a caption: each is read with the row that starts it.
    TxtHPret->setAccessibleName(QStringLiteral("Hartie - pret:"));
    TxtFPret->setAccessibleName(QStringLiteral("Film - pret:"));
    TxtTPret->setAccessibleName(QStringLiteral("Taiere - pret:"));

    auto when = [this](auto* sender, auto signal, void (OffsetPart::*slot)()) {
        QObject::connect(sender, signal, sender, [this, slot] {
            if (!host_->filling()) (this->*slot)();
        });
    };
    // A type or thickness names the support, a format its gross size.
    for (QComboBox* paper : {CmbHTip, CmbHGros})
        QObject::connect(paper, &QComboBox::activated, paper, [this] {
            TxtHPret->setText(QStringLiteral("0"));
            Completeaza_TxtHPret();
            host_->link().setSupport(CmbHTip->currentText().trimmed() + QStringLiteral(" - ") +
                                     CmbHGros->currentText().trimmed());
        });
    QObject::connect(CmbHForm, &QComboBox::activated, CmbHForm, [this] {
        TxtHPret->setText(QStringLiteral("0"));
        Completeaza_TxtHPret();
        host_->link().setGrossSize(CmbHForm->currentText().trimmed());
    });
    when(CmbFilm, &QComboBox::activated, &OffsetPart::Completeaza_TxtFPret);
    when(CmbTai, &QComboBox::activated, &OffsetPart::CmbTai_Click);
    when(CmbTipCul, &QComboBox::activated, &OffsetPart::Calcul_TxtTipMan);
    when(TxtFNr, &QLineEdit::textChanged, &OffsetPart::Completeaza_TxtFPret);
    when(TxtFSup, &QLineEdit::textChanged, &OffsetPart::Completeaza_TxtFPret);
    when(TxtHColi, &QLineEdit::textChanged, &OffsetPart::Calcul_TxtHPretf);
    when(TxtHPris, &QLineEdit::textChanged, &OffsetPart::Calcul_TxtHPretf);
    when(TxtNrForm, &QLineEdit::textChanged, &OffsetPart::Calcul_TxtTipMan);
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
}

QString OffsetPart::code(const QComboBox* box) const
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

const db::TableDef& OffsetPart::rowTable() const
{
    return *schema::table(rowTable_);
}

bool OffsetPart::agency() const
{
    return CmbTipCli->currentText().startsWith(QLatin1Char('A'));
}

// ---- Prices ----

void OffsetPart::Completeaza_TxtHPret()
{
    // A paper not wholly chosen has no price.
    const QString type = code(CmbHTip), format = code(CmbHForm), thickness = code(CmbHGros);
    std::optional<double> price;
    if (!type.isEmpty() && !format.isEmpty() && !thickness.isEmpty())
        guarded([&] { price = offset::paperPrice(db::connection(), tables_, host_->scope(), type, format, thickness); });
    setNumber(TxtHPret, price.value_or(0));
    Calcul_TxtHPretf();
}

void OffsetPart::Calcul_TxtHPretf()
{
    setNumber(TxtHPretf, pricing::offset::paperFinal(value(TxtHPret), value(TxtHColi), value(TxtHPris)));
    host_->priceChanged();
}

void OffsetPart::Completeaza_TxtFPret()
{
    std::optional<double> perCm2;
    const QString film = code(CmbFilm);
    if (!film.isEmpty()) guarded([&] { perCm2 = offset::filmPrice(db::connection(), tables_, host_->scope(), film); });
    if (perCm2) setNumber(TxtFPret, pricing::offset::filmPrice(*perCm2, value(TxtFNr), value(TxtFSup)));
    else TxtFPret->clear();  // no film priced
    host_->priceChanged();
}

void OffsetPart::CmbTai_Click()
{
    std::optional<double> price;
    const QString cut = code(CmbTai);
    if (!cut.isEmpty()) guarded([&] { price = offset::cutPrice(db::connection(), tables_, host_->scope(), cut); });
    setNumber(TxtTPret, price.value_or(0));
    host_->priceChanged();
}

void OffsetPart::Calcul_TxtTipMan()
{
    std::vector<pricing::Break> breaks;
    guarded([&] {
        breaks = offset::labourBreaks(db::connection(), tables_, host_->scope(),
                                      pricing::offset::labourColumn(CmbTipCul->currentText()));
    });
    setNumber(TxtTipMan, pricing::interpolate(breaks, value(TxtNrForm)));
    Calcul_TxtTipCliVal();
}

void OffsetPart::Calcul_TxtTipCliVal()
{
    setNumber(TxtTipCliVal, pricing::discountValue(agency(), value(TxtTipCliPr), value(TxtTipMan)));
    host_->priceChanged();
}

std::vector<double> OffsetPart::terms() const
{
    return {value(TxtHPretf), value(TxtFPret), value(TxtTPret), value(TxtTipMan), -value(TxtTipCliVal)};
}

double OffsetPart::labour() const
{
    return value(TxtTipMan);
}

// ---- Reset, stored rows and saving ----

void OffsetPart::reset()
{
    for (QComboBox* c : {CmbHTip, CmbHGros, CmbHForm, CmbFilm, CmbTai}) c->setCurrentIndex(0);
    for (QLineEdit* e : {TxtHPret, TxtHColi, TxtHPris, TxtHPretf, TxtFNr, TxtFSup, TxtFPret, TxtTPret})
        e->setText(QStringLiteral("0"));
    CmbTipCul->setCurrentIndex(-1);
    for (QLineEdit* e : {TxtNrForm, TxtTipMan, TxtTipCliVal}) e->setText(QStringLiteral("0"));
}

void OffsetPart::startClient(const documents::ClientTerms& terms)
{
    CmbTipCli->setCurrentText(terms.agency ? kAgency : kFinalClient);
    setNumber(TxtTipCliPr, terms.discount);
    if (!host_->filling()) Calcul_TxtTipCliVal();
}

void OffsetPart::show(const Record& r)
{
    const db::TableDef& table = rowTable();
    auto text = [&](const char* column) { return masters::toText(*table.column(QLatin1String(column)), r.value(column)); };
    choose(CmbHTip, text("har_tip"));
    choose(CmbHForm, text("har_form"));
    choose(CmbHGros, text("har_gros"));
    choose(CmbFilm, text("film"));
    choose(CmbTai, text("taiere"));
    const int column = pricing::offset::labourColumn(text("nr_culori"));
    CmbTipCul->setCurrentIndex(column - 1);
    CmbTipCli->setCurrentText(text("cli_tip") == QLatin1String("A") ? kAgency : kFinalClient);
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {TxtHPret, "har_pret"},   {TxtHColi, "nr_coli"},     {TxtHPris, "prisoase"}, {TxtHPretf, "har_pretf"},
        {TxtFNr, "nr_filme"},     {TxtFSup, "film_sup"},     {TxtFPret, "pret_film"}, {TxtTPret, "pret_taiere"},
        {TxtNrForm, "nr_formate"}, {TxtTipMan, "manopera"}, {TxtTipCliPr, "cli_proc"}, {TxtTipCliVal, "cli_val"}};
    for (const auto& [box, column] : boxes) box->setText(text(column));
}

void OffsetPart::normalise()
{
    for (QLineEdit* e : {TxtHPret, TxtHColi, TxtHPris, TxtHPretf, TxtFNr, TxtFSup, TxtFPret, TxtTPret, TxtNrForm,
                         TxtTipMan, TxtTipCliPr, TxtTipCliVal})
        zeroIfNone(e);
}

Record OffsetPart::row() const
{
    const db::TableDef& table = rowTable();
    Record r;
    auto number = [&](const char* column, const QLineEdit* box, const char* label) {
        r.insert(QLatin1String(column), numberOf(*table.column(QLatin1String(column)), box, QLatin1String(label)));
    };
    r.insert("har_tip", code(CmbHTip));
    r.insert("har_form", code(CmbHForm));
    r.insert("har_gros", code(CmbHGros));
    number("har_pret", TxtHPret, "Hartie - pret");
    number("nr_coli", TxtHColi, "Nr. coli");
    number("prisoase", TxtHPris, "Prisoase (%)");
    number("har_pretf", TxtHPretf, "Pret final hartie");
    r.insert("film", code(CmbFilm));
    number("nr_filme", TxtFNr, "Film - nr.culori");
    number("film_sup", TxtFSup, "Film - supr.(cmp)");
    number("pret_film", TxtFPret, "Film - pret");
    r.insert("nr_culori", CmbTipCul->currentText().trimmed());
    number("nr_formate", TxtNrForm, "Nr.formate");
    number("manopera", TxtTipMan, "Pret manopera");
    r.insert("cli_tip", agency() ? QStringLiteral("A") : QStringLiteral("F"));
    number("cli_proc", TxtTipCliPr, "Discount - procent");
    number("cli_val", TxtTipCliVal, "Discount - valoare");
    r.insert("taiere", code(CmbTai));
    number("pret_taiere", TxtTPret, "Taiere - pret");
    return r;
}

documents::TechnologySheet* offsetSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TIP")), link, std::make_unique<OffsetPart>(),
                          parent);
}

}  // namespace technologies
