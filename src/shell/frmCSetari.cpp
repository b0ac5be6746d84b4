#include "shell/frmCSetari.h"

#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shell/Captions.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using settingsrows::CrmSettings;

namespace settingsform {

QButtonGroup* optionPair(QWidget* parent, const QString& array, const QString& caption0,
                         const QString& caption1)
{
    auto* group = new QButtonGroup(parent);
    group->setObjectName(array);
    const QString captions[2] = {caption0, caption1};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(captions[i], parent);
        b->setObjectName(array + QLatin1Char('_') + QString::number(i));
        group->addButton(b, i);
    }
    return group;
}

void select(QButtonGroup* group, int index)
{
    // An exclusive group will not let its checked button go; a stored value that is neither
    // option must show neither.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == index);
    group->setExclusive(true);
}

QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    const int chars = qMax(maxLength, 3) + 1;
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    return e;
}

void showNameOf(QComboBox* combo, const std::vector<settingsrows::CodeName>& list,
                const QString& code)
{
    combo->setCurrentIndex(-1);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) {
            combo->setCurrentIndex(int(i));
            return;
        }
}

bool isLeave(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void focusBox(QWidget* dialog, const QString& name)
{
    auto* w = dialog->findChild<QWidget*>(name);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

}  // namespace settingsform

namespace {

using settingsform::optionPair;
using settingsform::select;
using settingsform::textBox;

struct Retitle {
    const char* window;
    const char* title;
};
// The windows that show the CRM year in their caption.
constexpr Retitle kRetitled[] = {
    {"frmAgenti", "Informatii agenti"},
    {"frmClienti", "Informatii clienti"},
    {"frmContacte", "Contacte clienti"},
    {"frmProspecti", "Informatii prospecti"},
    {"frmContacte_prospecti", "Contacte prospecti"},
};

QLabel* label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QGroupBox* frame(const QString& caption, QWidget* parent)
{
    return new QGroupBox(caption, parent);
}

// The two buttons of a pair side by side.
QHBoxLayout* pairRow(QButtonGroup* group)
{
    auto* row = new QHBoxLayout;
    row->addWidget(group->button(0));
    row->addWidget(group->button(1));
    row->addStretch();
    return row;
}

// Index 0 for the first value, 1 for the second, none for anything else.
int indexOf(const QString& value, const char* first, const char* second)
{
    if (value == QLatin1String(first)) return 0;
    if (value == QLatin1String(second)) return 1;
    return -1;
}

QString valueOf(const QButtonGroup* group, const char* first, const char* second)
{
    return QLatin1String(group->checkedId() == 0 ? first : second);
}

}  // namespace

frmCSetari::frmCSetari(QWidget* caller, QWidget* parent) : QDialog(parent), caller_(caller)
{
    setObjectName(QStringLiteral("frmCSetari"));
    setWindowTitle(QStringLiteral("CRM") + QString(19, QLatin1Char(' ')) + QStringLiteral("Setari"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Year
    TxtEx_fin = textBox(this, QStringLiteral("TxtEx_fin"), 4);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(label(QStringLiteral("Exercitiul financiar:"), this));
    yearRow->addWidget(TxtEx_fin);
    yearRow->addWidget(label(QStringLiteral("( >2004 )"), this));
    yearRow->addStretch();

    // Reporting period
    auto* period = frame(QStringLiteral(" Perioada de raportare: "), this);
    TxtData_inc = textBox(period, QStringLiteral("TxtData_inc"), 10);
    TxtData_sf = textBox(period, QStringLiteral("TxtData_sf"), 10);
    auto* periodGrid = new QGridLayout(period);
    periodGrid->addWidget(label(QStringLiteral("Data inceput:"), period), 0, 0);
    periodGrid->addWidget(TxtData_inc, 0, 1);
    periodGrid->addWidget(label(QStringLiteral("Data sfarsit:"), period), 1, 0);
    periodGrid->addWidget(TxtData_sf, 1, 1);
    periodGrid->setColumnStretch(2, 1);

    // Company
    auto* company = frame(QStringLiteral("Societatea curenta:"), this);
    CmbSoc = new QComboBox(company);
    CmbSoc->setObjectName(QStringLiteral("CmbSoc"));
    CmbSoc->setMinimumContentsLength(24);
    TxtSoc = textBox(company, QStringLiteral("TxtSoc"), 13);
    TxtSoc->setReadOnly(true);
    auto* companyRow = new QHBoxLayout(company);
    companyRow->addWidget(CmbSoc, 1);
    companyRow->addWidget(TxtSoc);

    // Alerts
    auto* superFrame = frame(QStringLiteral(" Atentionare automata supervizor: "), this);
    OptAtSuper = optionPair(superFrame, QStringLiteral("OptAtSuper"), QStringLiteral("Da"),
                            QStringLiteral("Nu"));
    superFrame->setLayout(pairRow(OptAtSuper));
    auto* agentFrame = frame(QStringLiteral(" Atentionare automata agent: "), this);
    OptAtAgent = optionPair(agentFrame, QStringLiteral("OptAtAgent"), QStringLiteral("Da"),
                            QStringLiteral("Nu"));
    agentFrame->setLayout(pairRow(OptAtAgent));

    auto* release = frame(QStringLiteral("Nr. zile eliberare automata client: "), this);
    auto* releaseRow = new QHBoxLayout(release);
    releaseRow->addWidget(textBox(release, QStringLiteral("TxtElib"), 5));
    releaseRow->addStretch();

    // Client selection
    auto* selection = frame(QStringLiteral("Selectie client: "), this);
    OptSelClient = optionPair(selection, QStringLiteral("OptSelClient"), QStringLiteral("Denumire"),
                              QStringLiteral("Domeniu"));
    CmbDom = new QComboBox(selection);
    CmbDom->setObjectName(QStringLiteral("CmbDom"));
    CmbDom->setMinimumContentsLength(20);
    TxtDom = textBox(selection, QStringLiteral("TxtDom"), 4);
    TxtDom->setReadOnly(true);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addLayout(pairRow(OptSelClient));
    auto* domainRow = new QHBoxLayout;
    domainRow->addWidget(CmbDom, 1);
    domainRow->addWidget(TxtDom);
    selectionLayout->addLayout(domainRow);

    auto* clientsMonths = frame(QStringLiteral(" Nr. luni atentionare clienti fara comenzi: "), this);
    auto* clientsRow = new QHBoxLayout(clientsMonths);
    clientsRow->addWidget(textBox(clientsMonths, QStringLiteral("TxtClCzi"), 2));
    clientsRow->addStretch();
    auto* prospectsMonths =
        frame(QStringLiteral(" Nr. luni atentionare prospecti nefinalizati: "), this);
    auto* prospectsRow = new QHBoxLayout(prospectsMonths);
    prospectsRow->addWidget(textBox(prospectsMonths, QStringLiteral("TxtPrNef"), 2));
    prospectsRow->addStretch();

    // Report margins, top and bottom
    auto* topBottom = frame(QStringLiteral(" Margini hartie  A4 - sus/jos: "), this);
    OptImp = optionPair(topBottom, QStringLiteral("OptImp"), QStringLiteral("Laser/Cerneala"),
                        QStringLiteral("Matriciala"));
    auto* tbGrid = new QGridLayout(topBottom);
    tbGrid->addWidget(OptImp->button(0), 0, 0, 1, 3);
    tbGrid->addWidget(OptImp->button(1), 0, 3, 1, 2);
    const char* tbBoxes[2][2] = {{"TxtSusL", "TxtSusM"}, {"TxtJosL", "TxtJosM"}};
    const QString tbLabels[2] = {QStringLiteral("Sus:"), QStringLiteral("Jos:")};
    for (int r = 0; r < 2; ++r) {
        tbGrid->addWidget(label(tbLabels[r], topBottom), r + 1, 0);
        tbGrid->addWidget(textBox(topBottom, QLatin1String(tbBoxes[r][0]), 4), r + 1, 1);
        tbGrid->addWidget(label(QStringLiteral("(cm)"), topBottom), r + 1, 2);
        tbGrid->addWidget(textBox(topBottom, QLatin1String(tbBoxes[r][1]), 4), r + 1, 3);
        tbGrid->addWidget(label(QStringLiteral("(cm)"), topBottom), r + 1, 4);
    }

    // Report margin, left
    auto* left = frame(QStringLiteral(" Margine hartie  A4 - stanga: "), this);
    OptStg = optionPair(left, QStringLiteral("OptStg"), QStringLiteral("Laser/Matriciala"),
                        QStringLiteral("Cerneala"));
    auto* leftGrid = new QGridLayout(left);
    leftGrid->addWidget(OptStg->button(0), 0, 0, 1, 3);
    leftGrid->addWidget(OptStg->button(1), 0, 3, 1, 3);
    leftGrid->addWidget(label(QStringLiteral("Stg:"), left), 1, 0);
    leftGrid->addWidget(textBox(left, QStringLiteral("TxtStgM"), 4), 1, 1);
    leftGrid->addWidget(label(QStringLiteral("(cm)"), left), 1, 2);
    leftGrid->addWidget(label(QStringLiteral("Stg:"), left), 1, 3);
    leftGrid->addWidget(textBox(left, QStringLiteral("TxtStgC"), 4), 1, 4);
    leftGrid->addWidget(label(QStringLiteral("(cm)"), left), 1, 5);

    auto* printDialog = frame(QStringLiteral(" Afisare dialog imprimare: "), this);
    OptPrint = optionPair(printDialog, QStringLiteral("OptPrint"), QStringLiteral("Da"),
                          QStringLiteral("Nu"));
    printDialog->setLayout(pairRow(OptPrint));

    auto* deadlines = frame(QStringLiteral(" Vizualizari termene scadente: "), this);
    auto* deadlinesRow = new QHBoxLayout(deadlines);
    deadlinesRow->addWidget(label(QStringLiteral("Marja nr.zile (+ / -):"), deadlines));
    deadlinesRow->addWidget(textBox(deadlines, QStringLiteral("TxtScadente"), 3));
    deadlinesRow->addStretch();

    auto* vatRow = new QHBoxLayout;
    vatRow->addWidget(label(QStringLiteral("Cota TVA:"), this));
    vatRow->addWidget(textBox(this, QStringLiteral("TxtTva"), 6));
    vatRow->addStretch();

    // Invoice printing
    auto* invoice = frame(QStringLiteral(" Imprimare factura (format A4/A5): "), this);
    CmdFonta = new QPushButton(QStringLiteral("Fonta"), invoice);
    CmdFonta->setObjectName(QStringLiteral("CmdFonta"));
    OptA45 = optionPair(invoice, QStringLiteral("OptA45"), QStringLiteral("A4"), QStringLiteral("A5"));
    OptFact = optionPair(invoice, QStringLiteral("OptFact"), QStringLiteral("Intern"),
                         QStringLiteral("Tipizat"));
    auto* invoiceGrid = new QGridLayout(invoice);
    invoiceGrid->addWidget(CmdFonta, 0, 0);
    invoiceGrid->addWidget(OptA45->button(0), 0, 1);
    invoiceGrid->addWidget(OptA45->button(1), 0, 2);
    struct FormRow {
        const char* caption;
        const char* a4;
        const char* a5;
        int length;
        bool cm;
    };
    const FormRow formRows[] = {
        {"Nr. exemplare:", "TxtNr_ex4", "TxtNr_ex5", 2, false},
        {"Nr. randuri detaliu:", "TxtRd4", "TxtRd5", 3, false},
        {"Distanta randuri:", "TxtPas4", "TxtPas5", 5, true},
        {"Margine sus:", "TxtSus4", "TxtSus5", 5, true},
        {"Margine stanga:", "TxtStg4", "TxtStg5", 5, true},
    };
    int row = 1;
    for (const FormRow& f : formRows) {
        invoiceGrid->addWidget(label(QLatin1String(f.caption), invoice), row, 0);
        invoiceGrid->addWidget(textBox(invoice, QLatin1String(f.a4), f.length), row, 1);
        invoiceGrid->addWidget(textBox(invoice, QLatin1String(f.a5), f.length), row, 2);
        if (f.cm) invoiceGrid->addWidget(label(QStringLiteral("(cm)"), invoice), row, 3);
        ++row;
    }
    invoiceGrid->addWidget(OptFact->button(0), row, 1);
    invoiceGrid->addWidget(OptFact->button(1), row, 2);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCANCEL = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCANCEL->setObjectName(QStringLiteral("cmdCANCEL"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCANCEL);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addLayout(yearRow);
    for (QWidget* w : {period, company, superFrame, agentFrame, release,
                       selection, clientsMonths, prospectsMonths})
        leftColumn->addWidget(w);
    leftColumn->addStretch();
    auto* rightColumn = new QVBoxLayout;
    for (QWidget* w : {topBottom, left, printDialog, deadlines})
        rightColumn->addWidget(w);
    rightColumn->addLayout(vatRow);
    rightColumn->addWidget(invoice);
    rightColumn->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(leftColumn);
    columns->addLayout(rightColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The boxes that correct themselves when they are left.
    for (QLineEdit* e : {TxtEx_fin, TxtData_inc, TxtData_sf}) e->installEventFilter(this);
    for (const auto& n : settingsrows::crmNumberBoxes())
        if (n.zeroOnLeave) box(n.box)->installEventFilter(this);

    connect(CmbSoc, &QComboBox::activated, this, &frmCSetari::CmbSoc_Click);
    connect(CmbDom, &QComboBox::activated, this, &frmCSetari::CmbDom_Click);
    connect(OptImp, &QButtonGroup::idClicked, this, &frmCSetari::OptImp_Click);
    connect(OptStg, &QButtonGroup::idClicked, this, &frmCSetari::OptStg_Click);
    connect(OptA45, &QButtonGroup::idClicked, this, &frmCSetari::OptA45_Click);
    connect(CmdFonta, &QPushButton::clicked, this, &frmCSetari::CmdFonta_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCSetari::cmdOK_Click);
    connect(cmdCANCEL, &QPushButton::clicked, this, &frmCSetari::cmdCANCEL_Click);

    Form_Load();
}

QLineEdit* frmCSetari::box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

void frmCSetari::Form_Load()
{
    std::optional<CrmSettings> row;
    try {
        row = settingsrows::loadCrm(Module1::Utilizator_curent);
        companies_ = settingsrows::loadCompanies();
        domains_ = settingsrows::loadDomains();
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        showRow(CrmSettings{});
        // Saving what could not be read would overwrite the stored settings with blanks.
        cmdOK->setEnabled(false);
        return;
    }
    showRow(row.value_or(CrmSettings{}));
    if (row) {
        OptImp_Click();
        OptStg_Click();
        OptA45_Click();
    }
    for (const auto& c : companies_) CmbSoc->addItem(c.name);
    for (const auto& d : domains_) CmbDom->addItem(d.name);
    settingsform::showNameOf(CmbSoc, companies_, TxtSoc->text());
    settingsform::showNameOf(CmbDom, domains_, TxtDom->text());
}

void frmCSetari::showRow(const CrmSettings& row)
{
    TxtEx_fin->setText(row.ex_fin);
    TxtData_inc->setText(row.data_inc);
    TxtData_sf->setText(row.data_sf);
    TxtSoc->setText(row.societate);
    select(OptAtSuper, indexOf(row.atent_super, "1", "0"));
    select(OptAtAgent, indexOf(row.atent_agent, "1", "0"));
    select(OptSelClient, indexOf(row.sel_client, "D", "A"));
    TxtDom->setText(row.domeniu);
    select(OptImp, indexOf(row.imprimanta, "L", "M"));
    select(OptStg, indexOf(row.imprimanta1, "L", "C"));
    select(OptPrint, indexOf(row.dialog_print, "1", "0"));
    select(OptA45, indexOf(row.a4a5, "4", "5"));
    select(OptFact, indexOf(row.facturare, "I", "T"));
    for (const auto& n : settingsrows::crmNumberBoxes()) box(n.box)->setText(row.*n.value);
    font_ = QFont(row.FontName);
    if (row.FontSize > 0) font_.setPointSizeF(row.FontSize);
    font_.setBold(row.FontBold);
    font_.setItalic(row.FontItalic);
}

CrmSettings frmCSetari::rowFromControls() const
{
    CrmSettings row;
    row.ex_fin = TxtEx_fin->text().trimmed();
    row.data_inc = TxtData_inc->text().trimmed();
    row.data_sf = TxtData_sf->text().trimmed();
    row.societate = TxtSoc->text();
    row.atent_super = valueOf(OptAtSuper, "1", "0");
    row.atent_agent = valueOf(OptAtAgent, "1", "0");
    row.sel_client = valueOf(OptSelClient, "D", "A");
    row.domeniu = TxtDom->text();
    row.imprimanta = valueOf(OptImp, "L", "M");
    row.imprimanta1 = valueOf(OptStg, "L", "C");
    row.dialog_print = valueOf(OptPrint, "1", "0");
    row.a4a5 = valueOf(OptA45, "4", "5");
    row.facturare = valueOf(OptFact, "I", "T");
    for (const auto& n : settingsrows::crmNumberBoxes()) row.*n.value = box(n.box)->text().trimmed();
    row.FontName = font_.family();
    row.FontSize = font_.pointSizeF();
    row.FontBold = font_.bold();
    row.FontItalic = font_.italic();
    return row;
}

bool frmCSetari::eventFilter(QObject* watched, QEvent* event)
{
    if (settingsform::isLeave(event))
        if (auto* e = qobject_cast<QLineEdit*>(watched)) correct(e);
    return QDialog::eventFilter(watched, event);
}

void frmCSetari::correct(QLineEdit* e)
{
    const QString name = e->objectName();
    QString text = e->text();
    if (e == TxtEx_fin) {
        text = settingsrows::correctedYear(text, settingsrows::kCrmFirstYear);
    } else if (e == TxtData_inc) {
        text = settingsrows::correctedDate(text, QDate::currentDate());
    } else if (e == TxtData_sf) {
        text = settingsrows::correctedEndDate(TxtData_inc->text(), text, QDate::currentDate());
    } else {
        bool corrected = false;
        for (const auto& n : settingsrows::crmNumberBoxes())
            if (n.zeroOnLeave && name == QLatin1String(n.box)) corrected = true;
        if (!corrected) return;
        text = settingsrows::correctedNumber(text);
    }
    if (text != e->text()) e->setText(text);
}

void frmCSetari::CmbSoc_Click(int index)
{
    TxtSoc->setText(settingsrows::firstCodeNamed(companies_, CmbSoc->itemText(index)));
}

void frmCSetari::CmbDom_Click(int index)
{
    TxtDom->setText(settingsrows::firstCodeNamed(domains_, CmbDom->itemText(index)));
}

void frmCSetari::OptImp_Click()
{
    const bool laser = OptImp->checkedId() == 0;
    for (const char* n : {"TxtSusL", "TxtJosL"}) box(n)->setEnabled(laser);
    for (const char* n : {"TxtSusM", "TxtJosM"}) box(n)->setEnabled(!laser);
}

void frmCSetari::OptStg_Click()
{
    const bool first = OptStg->checkedId() == 0;
    box("TxtStgM")->setEnabled(first);
    box("TxtStgC")->setEnabled(!first);
}

void frmCSetari::OptA45_Click()
{
    const bool a4 = OptA45->checkedId() == 0;
    for (const char* n : {"TxtNr_ex4", "TxtRd4", "TxtPas4", "TxtSus4", "TxtStg4"})
        box(n)->setEnabled(a4);
    for (const char* n : {"TxtNr_ex5", "TxtRd5", "TxtPas5", "TxtSus5", "TxtStg5"})
        box(n)->setEnabled(!a4);
}

void frmCSetari::CmdFonta_Click()
{
    if (const auto chosen = ui::chooseFont(font_, this)) font_ = *chosen;
}

void frmCSetari::cmdOK_Click()
{
    // OK reached from the keyboard leaves no box: correct the one being typed in, as leaving it would.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && e->window() == this)
        correct(e);
    const CrmSettings row = rowFromControls();
    if (const auto refusal = settingsrows::validate(row)) {
        ui::message(refusal->message, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        settingsform::focusBox(this, refusal->box);
        return;
    }
    try {
        settingsrows::save(Module1::Utilizator_curent, row);
    } catch (const db::DbError& e) {
        ui::message(QStringLiteral("Informatii incorecte, nu se poate face actualizarea!\n") + e.text(),
                    ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        return;
    }
    Module1::Ex_fin_curent = row.ex_fin;
    retitleCaller();
    accept();
}

void frmCSetari::retitleCaller()
{
    if (!caller_) return;
    for (const Retitle& r : kRetitled)
        if (caller_->objectName() == QLatin1String(r.window))
            caller_->setWindowTitle(captions::moduleCaption(QStringLiteral("CRM"), 40,
                                                            QLatin1String(r.title), 100,
                                                            Module1::Ex_fin_curent));
}

void frmCSetari::cmdCANCEL_Click()
{
    reject();
}
