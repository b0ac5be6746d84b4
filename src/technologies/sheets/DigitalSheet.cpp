#include "technologies/sheets/DigitalSheet.h"

#include "core/Numbers.h"
#include "platform/Prompter.h"
#include "schema/Catalogue.h"
#include "shell/EnterAsTab.h"
#include "shell/Module1.h"
#include "technologies/sheets/Boxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace technologies {

namespace {

const QString kAgency = QStringLiteral("Agentie");
const QString kFinalClient = QStringLiteral("Client final");
constexpr int kRows = pricing::digital::kFinishingRows;

QComboBox* choice(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

// A list of names, each entry carrying its code; the first entry chooses none.
void fill(QComboBox* box, const std::vector<digital::Named>& entries)
{
    box->clear();
    box->addItem(QString());
    for (const digital::Named& e : entries) box->addItem(e.name, e.code);
}

// The entry of a stored code; a code no longer listed is still shown, and kept, as itself.
void choose(QComboBox* box, const QString& code)
{
    if (code.isEmpty()) {
        box->setCurrentIndex(0);
        return;
    }
    int at = box->findData(code);
    if (at < 0) {
        box->addItem(code, code);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

template <typename F>
void guarded(F&& lookup)
{
    try {
        lookup();
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

const db::TableDef& rowTable()
{
    return *schema::table(QStringLiteral("Oferte_TIP_dig"));
}

}  // namespace

// ---- The finishing dialog ----

FinishingDialog::FinishingDialog(Side side, std::vector<digital::Operation> operations, const digital::Finishing& held,
                                 QWidget* parent)
    : QDialog(parent), operations_(std::move(operations)), f_(held)
{
    setObjectName(side == Side::Offer ? QStringLiteral("frmManopera_finisare_oferte")
                                      : QStringLiteral("frmManopera_finisare"));
    setWindowTitle(QStringLiteral("Manopera finisare"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral(" Manopera finisare "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    TxtBuc = numberBox(frame, "TxtBuc", 10);
    auto* pieces = new QLabel(QStringLiteral("Nr. bucati:"), frame);
    pieces->setObjectName(QStringLiteral("Label1"));
    pieces->setBuddy(TxtBuc);
    g->addWidget(pieces, 0, 0);
    g->addWidget(TxtBuc, 0, 1);
    auto* name = new QLabel(QStringLiteral("Operatie de finisare"), frame);
    name->setObjectName(QStringLiteral("Label2"));
    auto* price = new QLabel(QStringLiteral("Pret manopera"), frame);
    price->setObjectName(QStringLiteral("Label3"));
    g->addWidget(name, 1, 0);
    g->addWidget(price, 1, 1);
    for (int i = 1; i <= kRows; ++i) {
        QComboBox* op = choice(frame, QStringLiteral("CmbFin_%1").arg(i));
        op->setAccessibleName(QStringLiteral("Operatie de finisare %1").arg(i));
        op->setMinimumContentsLength(20);  // a name's length
        op->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        op->addItem(QString());
        for (const digital::Operation& o : operations_) op->addItem(o.name, o.code);
        choose(op, f_.rows[i - 1].code);
        QLineEdit* p = shownBox(frame, QStringLiteral("TxtFin_%1").arg(i).toLatin1().constData());
        p->setAccessibleName(QStringLiteral("Pret manopera %1").arg(i));
        setNumber(p, f_.rows[i - 1].price);
        g->addWidget(op, i + 1, 0);
        g->addWidget(p, i + 1, 1);
        connect(op, &QComboBox::activated, this, [this, i] { CmbFin_Click(i); });
    }
    TxtManFin = shownBox(frame, "TxtManFin");
    auto* total = new QLabel(QStringLiteral("Manopera:"), frame);
    total->setBuddy(TxtManFin);
    g->addWidget(total, kRows + 2, 0, Qt::AlignRight);
    g->addWidget(TxtManFin, kRows + 2, 1);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 1);
    layout->addWidget(frame);
    auto* exit = new QPushButton(QStringLiteral("Iesire manopera finisare"), this);
    exit->setObjectName(QStringLiteral("CmdIesire"));
    exit->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    layout->addLayout(bottom);

    setNumber(TxtBuc, f_.pieces);
    Calcul_TxtManFin();
    // The pieces as typed price the next choices; typing other pieces lets go of the rows.
    connect(TxtBuc, &QLineEdit::textChanged, this, [this] { f_.pieces = core::roundHalfEven(value(TxtBuc), 2); });
    connect(TxtBuc, &QLineEdit::textEdited, this, &FinishingDialog::TxtBuc_Change);
    connect(exit, &QPushButton::clicked, this, &FinishingDialog::CmdIesire_Click);
    EnterAsTab::install(this);
}

QLineEdit* FinishingDialog::price(int row) const
{
    return findChild<QLineEdit*>(QStringLiteral("TxtFin_%1").arg(row));
}

QComboBox* FinishingDialog::operation(int row) const
{
    return findChild<QComboBox*>(QStringLiteral("CmbFin_%1").arg(row));
}

void FinishingDialog::TxtBuc_Change()
{
    for (int i = 1; i <= kRows; ++i) {
        operation(i)->setCurrentIndex(0);
        f_.rows[i - 1] = {};
        setNumber(price(i), 0);
    }
    Calcul_TxtManFin();
}

void FinishingDialog::CmbFin_Click(int row)
{
    digital::FinishingRow& r = f_.rows[row - 1];
    r = {};
    const QString code = operation(row)->currentData().toString();
    for (const digital::Operation& o : operations_)
        if (!code.isEmpty() && o.code == code) r = {code, pricing::digital::finishingRow(f_.pieces, o.price)};
    setNumber(price(row), r.price);
    Calcul_TxtManFin();
}

void FinishingDialog::Calcul_TxtManFin()
{
    setNumber(TxtManFin, f_.total());
}

void FinishingDialog::CmdIesire_Click()
{
    left_ = true;
    accept();
}

// ---- The sheet's part ----

QWidget* DigitalPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    window_ = parent;
    auto* w = new QWidget(parent);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    auto place = [&](int row, int column, const QString& caption, QWidget* box) {
        auto* l = new QLabel(caption, w);
        l->setBuddy(box);
        g->addWidget(l, row, column * 2);
        g->addWidget(box, row, column * 2 + 1);
    };
    CmbHTip = choice(w, QStringLiteral("CmbHTip"));
    CmbHForm = choice(w, QStringLiteral("CmbHForm"));
    CmbHGros = choice(w, QStringLiteral("CmbHGros"));
    TxtHPret = shownBox(w, "TxtHPret");
    TxtHColi = numberBox(w, "TxtHColi", 10);
    TxtHPris = numberBox(w, "TxtHPris", 10);
    TxtHPretf = shownBox(w, "TxtHPretf");
    CmbFilm = choice(w, QStringLiteral("CmbFilm"));
    TxtFNr = numberBox(w, "TxtFNr", 2);
    TxtFSup = numberBox(w, "TxtFSup", 7);
    TxtFPret = shownBox(w, "TxtFPret");
    CmbTai = choice(w, QStringLiteral("CmbTai"));
    TxtTPret = shownBox(w, "TxtTPret");
    CmbTipCul = choice(w, QStringLiteral("CmbTipCul"));
    for (const char* c : pricing::digital::kCombinations) CmbTipCul->addItem(QLatin1String(c));
    TxtNrForm = numberBox(w, "TxtNrForm", 10);
    TxtTipMan = shownBox(w, "TxtTipMan");
    CmbTipCli = choice(w, QStringLiteral("CmbTipCli"));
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

    auto* finishing = new QGroupBox(QStringLiteral(" Manopera finisare "), w);
    finishing->setObjectName(QStringLiteral("FrameManFin"));
    auto* f = new QHBoxLayout(finishing);
    auto* open = new QPushButton(QStringLiteral("Calcul manopera finisare"), finishing);
    open->setObjectName(QStringLiteral("CmdManFin"));
    open->setAutoDefault(false);
    TxtManFin = shownBox(finishing, "TxtManFin");
    auto* total = new QLabel(QStringLiteral("Manopera:"), finishing);
    total->setBuddy(TxtManFin);
    f->addWidget(open);
    f->addStretch();
    f->addWidget(total);
    f->addWidget(TxtManFin);
    g->addWidget(finishing, 8, 0, 1, 6);
    QObject::connect(open, &QPushButton::clicked, open, [this] { CmdManFin_Click(); });

    auto when = [this](auto* sender, auto signal, void (DigitalPart::*slot)()) {
        QObject::connect(sender, signal, sender, [this, slot] {
            if (!host_->filling()) (this->*slot)();
        });
    };
    // A type or thickness names the support, a format its gross size.
    for (QComboBox* paper : {CmbHTip, CmbHGros})
        QObject::connect(paper, &QComboBox::activated, paper, [this] {
            Completeaza_TxtHPret();
            host_->link().setSupport(CmbHTip->currentText().trimmed() + QStringLiteral(" - ") +
                                     CmbHGros->currentText().trimmed());
        });
    QObject::connect(CmbHForm, &QComboBox::activated, CmbHForm, [this] {
        Completeaza_TxtHPret();
        host_->link().setGrossSize(CmbHForm->currentText().trimmed());
    });
    when(CmbFilm, &QComboBox::activated, &DigitalPart::Completeaza_TxtFPret);
    when(CmbTai, &QComboBox::activated, &DigitalPart::CmbTai_Click);
    when(CmbTipCul, &QComboBox::activated, &DigitalPart::Calcul_TxtTipMan);
    when(TxtFNr, &QLineEdit::textChanged, &DigitalPart::Completeaza_TxtFPret);
    when(TxtFSup, &QLineEdit::textChanged, &DigitalPart::Completeaza_TxtFPret);
    when(TxtHColi, &QLineEdit::textChanged, &DigitalPart::Calcul_TxtHPretf);
    when(TxtHPris, &QLineEdit::textChanged, &DigitalPart::Calcul_TxtHPretf);
    when(TxtNrForm, &QLineEdit::textChanged, &DigitalPart::Calcul_TxtTipMan);
    QObject::connect(TxtManFin, &QLineEdit::textChanged, TxtManFin, [this] {
        if (!host_->filling()) host_->priceChanged();
    });
    return w;
}

void DigitalPart::load()
{
    guarded([&] {
        QSqlDatabase conn = db::connection();
        fill(CmbHTip, digital::paperTypes(conn));
        fill(CmbHForm, digital::paperFormats(conn));
        fill(CmbHGros, digital::paperThicknesses(conn));
        fill(CmbFilm, digital::films(conn, host_->scope()));
        fill(CmbTai, digital::cuts(conn, host_->scope()));
    });
}

QString DigitalPart::code(const QComboBox* box) const
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

bool DigitalPart::agency() const
{
    return CmbTipCli->currentText().startsWith(QLatin1Char('A'));
}

// ---- Prices ----

void DigitalPart::Completeaza_TxtHPret()
{
    // A paper not wholly chosen has no price.
    const QString type = code(CmbHTip), format = code(CmbHForm), thickness = code(CmbHGros);
    std::optional<double> price;
    if (!type.isEmpty() && !format.isEmpty() && !thickness.isEmpty())
        guarded([&] { price = digital::paperPrice(db::connection(), host_->scope(), type, format, thickness); });
    setNumber(TxtHPret, price.value_or(0));
    Calcul_TxtHPretf();
}

void DigitalPart::Calcul_TxtHPretf()
{
    setNumber(TxtHPretf, pricing::digital::paperFinal(value(TxtHPret), value(TxtHColi), value(TxtHPris)));
    host_->priceChanged();
}

void DigitalPart::Completeaza_TxtFPret()
{
    std::optional<double> perCm2;
    const QString film = code(CmbFilm);
    if (!film.isEmpty()) guarded([&] { perCm2 = digital::filmPrice(db::connection(), host_->scope(), film); });
    if (perCm2) setNumber(TxtFPret, pricing::digital::filmPrice(*perCm2, value(TxtFNr), value(TxtFSup)));
    else TxtFPret->clear();  // no film priced
    host_->priceChanged();
}

void DigitalPart::CmbTai_Click()
{
    std::optional<double> price;
    const QString cut = code(CmbTai);
    if (!cut.isEmpty()) guarded([&] { price = digital::cutPrice(db::connection(), host_->scope(), cut); });
    setNumber(TxtTPret, price.value_or(0));
    host_->priceChanged();
}

void DigitalPart::Calcul_TxtTipMan()
{
    std::vector<pricing::Break> breaks;
    guarded([&] {
        breaks = digital::labourBreaks(db::connection(), host_->scope(),
                                       pricing::digital::labourColumn(CmbTipCul->currentText()));
    });
    setNumber(TxtTipMan, pricing::interpolate(breaks, value(TxtNrForm)));
    Calcul_TxtTipCliVal();
}

void DigitalPart::Calcul_TxtTipCliVal()
{
    setNumber(TxtTipCliVal, pricing::discountValue(agency(), value(TxtTipCliPr), value(TxtTipMan)));
    host_->priceChanged();
}

std::vector<double> DigitalPart::terms() const
{
    return {value(TxtHPretf), value(TxtFPret), value(TxtTPret), value(TxtTipMan), -value(TxtTipCliVal), value(TxtManFin)};
}

double DigitalPart::labour() const
{
    // The print labour only: finishing is priced by the piece, not by the machine's hours.
    return value(TxtTipMan);
}

// ---- Finishing ----

void DigitalPart::CmdManFin_Click()
{
    std::vector<digital::Operation> operations;
    guarded([&] { operations = digital::operations(db::connection(), host_->scope()); });
    FinishingDialog dialog(host_->request().side, std::move(operations), finishing_, window_ ? window_->window() : nullptr);
    ui::modal(dialog);
    if (!dialog.left()) return;
    finishing_ = dialog.finishing();
    showFinishingTotal();
}

void DigitalPart::showFinishingTotal()
{
    if (value(TxtManFin) != finishing_.total()) setNumber(TxtManFin, finishing_.total());
}

FurtherRows DigitalPart::furtherRows() const
{
    // No finishing, no row.
    if (finishing_ == digital::Finishing{}) return {};
    const Record columns = digital::finishingColumns(finishing_, QStringLiteral("CmdManFin"));
    return [columns](QSqlDatabase conn, Side side, const DocumentKey& key) {
        digital::insertFinishing(conn, side, key, columns);
    };
}

// ---- Reset, stored rows and saving ----

void DigitalPart::reset()
{
    for (QComboBox* c : {CmbHTip, CmbHGros, CmbHForm, CmbFilm, CmbTai}) c->setCurrentIndex(0);
    for (QLineEdit* e : {TxtHPret, TxtHColi, TxtHPris, TxtHPretf, TxtFNr, TxtFSup, TxtFPret, TxtTPret})
        e->setText(QStringLiteral("0"));
    CmbTipCul->setCurrentIndex(-1);
    finishing_ = {};
    for (QLineEdit* e : {TxtNrForm, TxtTipMan, TxtTipCliVal, TxtManFin}) e->setText(QStringLiteral("0"));
}

void DigitalPart::startClient(const documents::ClientTerms& terms)
{
    CmbTipCli->setCurrentText(terms.agency ? kAgency : kFinalClient);
    setNumber(TxtTipCliPr, terms.discount);
    if (!host_->filling()) Calcul_TxtTipCliVal();
}

void DigitalPart::show(const Record& r)
{
    const db::TableDef& table = rowTable();
    auto text = [&](const char* column) { return masters::toText(*table.column(QLatin1String(column)), r.value(column)); };
    choose(CmbHTip, text("har_tip"));
    choose(CmbHForm, text("har_form"));
    choose(CmbHGros, text("har_gros"));
    choose(CmbFilm, text("film"));
    choose(CmbTai, text("taiere"));
    CmbTipCul->setCurrentIndex(pricing::digital::labourColumn(text("nr_culori")) - 1);
    CmbTipCli->setCurrentText(text("cli_tip") == QLatin1String("A") ? kAgency : kFinalClient);
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {TxtHPret, "har_pret"},    {TxtHColi, "nr_coli"},    {TxtHPris, "prisoase"},   {TxtHPretf, "har_pretf"},
        {TxtFNr, "nr_filme"},      {TxtFSup, "film_sup"},    {TxtFPret, "pret_film"},  {TxtTPret, "pret_taiere"},
        {TxtNrForm, "nr_formate"}, {TxtTipMan, "manopera"}, {TxtTipCliPr, "cli_proc"}, {TxtTipCliVal, "cli_val"},
        {TxtManFin, "man_fin"}};
    for (const auto& [box, column] : boxes) box->setText(text(column));
    finishing_ = {};
    guarded([&] { finishing_ = digital::loadFinishing(db::connection(), host_->request().side, host_->request().key); });
}

void DigitalPart::normalise()
{
    for (QLineEdit* e : {TxtHPret, TxtHColi, TxtHPris, TxtHPretf, TxtFNr, TxtFSup, TxtFPret, TxtTPret, TxtNrForm,
                         TxtTipMan, TxtTipCliPr, TxtTipCliVal, TxtManFin})
        zeroIfNone(e);
    // The finishing labour saved is the rows' total; a row stored apart from its rows is put right
    // here, and the sheet's price with it.
    showFinishingTotal();
}

Record DigitalPart::row() const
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
    // The finishing rows are checked with the row: a value that does not fit is said before
    // anything is written.
    const Record finishing = digital::finishingColumns(finishing_, QStringLiteral("CmdManFin"));
    r.insert("man_fin", finishing.value(QStringLiteral("man_fin")));
    return r;
}

documents::TechnologySheet* digitalSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TIPd")), link,
                          std::make_unique<DigitalPart>(), parent);
}

}  // namespace technologies
