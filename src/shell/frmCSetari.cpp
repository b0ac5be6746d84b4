/*
 * Builds the CRM settings dialog, fills it from the user's stored row and turns its controls back
 * into a row for saving. The constructor lays out the frames, some made by SettingsDialog and some
 * here, and then calls Form_Load(), which reads the row and has showRow() spread it over the
 * controls. rowFromControls() is the inverse, and saveControls() passes its result to saved().
 * Many boxes are reached by object name through box(), so the names given here must agree with
 * those used later. The invoice font is kept in font_ in between.
 */
#include "shell/frmCSetari.h"

#include "core/Session.h"
#include "platform/Prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using settingsrows::CrmSettings;

namespace {

using settingsform::indexOf;
using settingsform::label;
using settingsform::optionPair;
using settingsform::pairRow;
using settingsform::select;
using settingsform::textBox;
using settingsform::valueOf;

// The windows that show the CRM year in their caption.
const std::vector<SettingsDialog::YearCaption> kRetitled = {
    {"frmAgenti", "Informatii agenti"},
    {"frmClienti", "Informatii clienti"},
    {"frmContacte", "Contacte clienti"},
    {"frmProspecti", "Informatii prospecti"},
    {"frmContacte_prospecti", "Contacte prospecti"},
};

QGroupBox* frame(const QString& caption, QWidget* parent)
{
    return new QGroupBox(caption, parent);
}

}  // namespace

frmCSetari::frmCSetari(QWidget* caller, QWidget* parent)
    : SettingsDialog(caller, parent,
                     {"frmCSetari",
                      QStringLiteral("CRM") + QString(19, QLatin1Char(' ')) + QStringLiteral("Setari"),
                      settingsrows::kCrmFirstYear, "CRM", 40, 100, kRetitled})
{
    QHBoxLayout* year = yearRow();
    // TxtEx_fin, TxtSoc, OptImp and others are inherited from SettingsDialog and not created in
    // this constructor, so its frame builders are called before anything uses them.
    QGroupBox* period = periodFrame();
    QGroupBox* company = companyFrame();

    // Alerts
    auto* superFrame = frame(QStringLiteral(" Atentionare automata supervizor: "), this);
    // Button 0 of a pair has the first caption and button 1 the second. showRow() maps the stored
    // codes to these ids: "1" selects Da and "0" selects Nu.
    OptAtSuper = optionPair(superFrame, QStringLiteral("OptAtSuper"), QStringLiteral("Da"),
                            QStringLiteral("Nu"));
    superFrame->setLayout(pairRow(OptAtSuper));
    auto* agentFrame = frame(QStringLiteral(" Atentionare automata agent: "), this);
    OptAtAgent = optionPair(agentFrame, QStringLiteral("OptAtAgent"), QStringLiteral("Da"),
                            QStringLiteral("Nu"));
    agentFrame->setLayout(pairRow(OptAtAgent));

    auto* release = frame(QStringLiteral("Nr. zile eliberare automata client: "), this);
    auto* releaseRow = new QHBoxLayout(release);
    // No pointer to this box is kept, so later code has to reach it by its object name.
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
    // The code follows the choice in CmbDom and cannot be typed, so it is either the stored one or
    // one from the list.
    TxtDom->setReadOnly(true);
    CmbDom->setAccessibleName(QStringLiteral("Domeniu"));
    TxtDom->setAccessibleName(QStringLiteral("Cod domeniu"));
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

    // Report margins
    QGroupBox* topBottom = topBottomFrame(false);
    QGroupBox* left = leftFrame();
    QGroupBox* printDialog = printDialogFrame();

    auto* deadlines = frame(QStringLiteral(" Vizualizari termene scadente: "), this);
    auto* deadlinesRow = new QHBoxLayout(deadlines);
    QLineEdit* margin = textBox(deadlines, QStringLiteral("TxtScadente"), 3);
    deadlinesRow->addWidget(label(QStringLiteral("Marja nr.zile (+ / -):"), deadlines, margin));
    deadlinesRow->addWidget(margin);
    deadlinesRow->addStretch();

    auto* vatRow = new QHBoxLayout;
    QLineEdit* vat = textBox(this, QStringLiteral("TxtTva"), 6);
    vatRow->addWidget(label(QStringLiteral("Cota TVA:"), this, vat));
    vatRow->addWidget(vat);
    vatRow->addStretch();

    // Invoice printing
    auto* invoice = frame(QStringLiteral(" Imprimare factura (format A4/A5): "), this);
    CmdFonta = new QPushButton(QStringLiteral("Fonta"), invoice);
    CmdFonta->setObjectName(QStringLiteral("CmdFonta"));
    OptA45 = optionPair(invoice, QStringLiteral("OptA45"), QStringLiteral("A4"), QStringLiteral("A5"));
    OptFact = optionPair(invoice, QStringLiteral("OptFact"), QStringLiteral("Intern"),
                         QStringLiteral("Tipizat"));
    auto* invoiceGrid = new QGridLayout(invoice);
    // Row 0 is the heading of the grid: the A4 button stands over column 1 and the A5 button over
    // column 2, where the boxes of the two formats go.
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
    // Counting starts below the heading, so the five entries take rows 1 to 5 and the OptFact
    // buttons land in row 6. The last three entries are measures and get "(cm)" in column 3.
    int row = 1;
    for (const FormRow& f : formRows) {
        QLineEdit* a4 = textBox(invoice, QLatin1String(f.a4), f.length);
        QLineEdit* a5 = textBox(invoice, QLatin1String(f.a5), f.length);
        // One caption for both formats' boxes: each is said with its format's.
        a4->setAccessibleName(OptA45->button(0)->text() + QLatin1Char(' ') + QLatin1String(f.caption));
        a5->setAccessibleName(OptA45->button(1)->text() + QLatin1Char(' ') + QLatin1String(f.caption));
        invoiceGrid->addWidget(label(QLatin1String(f.caption), invoice, a4), row, 0);
        invoiceGrid->addWidget(a4, row, 1);
        invoiceGrid->addWidget(a5, row, 2);
        if (f.cm) invoiceGrid->addWidget(label(QStringLiteral("(cm)"), invoice), row, 3);
        ++row;
    }
    invoiceGrid->addWidget(OptFact->button(0), row, 1);
    invoiceGrid->addWidget(OptFact->button(1), row, 2);

    QHBoxLayout* buttons = okCancelRow();

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addLayout(year);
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
    // Ties the dialog to its size hint, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setUpNumberBoxes(settingsrows::crmNumberBoxes());

    // activated and idClicked fire on the user's action, not when code sets an index or checks a
    // button, so filling the form does not run these slots.
    connect(CmbDom, &QComboBox::activated, this, &frmCSetari::CmbDom_Click);
    connect(OptImp, &QButtonGroup::idClicked, this, &frmCSetari::OptImp_Click);
    connect(OptStg, &QButtonGroup::idClicked, this, &frmCSetari::OptStg_Click);
    connect(OptA45, &QButtonGroup::idClicked, this, &frmCSetari::OptA45_Click);
    connect(CmdFonta, &QPushButton::clicked, this, &frmCSetari::CmdFonta_Click);

    Form_Load();
}

void frmCSetari::Form_Load()
{
    std::optional<CrmSettings> row;
    // The three reads share one function, so a failure in any of them counts for all. The fallback
    // shows an empty row, and the method then stops before the lists are filled.
    const bool read = readOrDisable(
        [&] {
            row = settingsrows::loadCrm(Module1::Utilizator_curent);
            companies_ = settingsrows::loadCompanies();
            domains_ = settingsrows::loadDomains();
        },
        [&] { showRow(CrmSettings{}); });
    if (!read) return;
    // A user without a row is offered a first one; it is stored only when he saves it.
    showRow(row ? *row : settingsrows::proposedCrm(QDate::currentDate()));
    // Checking buttons from code emits no idClicked, so the dependent boxes are enabled or
    // disabled here. These calls and the domain list below, which needs the code in TxtDom, must
    // follow showRow().
    OptImp_Click();
    OptStg_Click();
    OptA45_Click();
    fillCompanies();
    settingsform::fillCodeNames(CmbDom, domains_, TxtDom->text());
}

// The code pairs given to indexOf() must be those given to valueOf() in rowFromControls(); if they
// differed, opening and saving would alter a setting nobody touched. For example, "5" in a4a5
// selects button 1, which is read back as "5".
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
    // n.value is a pointer to a member of the row, so a number added to crmNumberBoxes() is shown
    // here and read back in rowFromControls() without a line of its own, provided a box of that
    // name exists.
    for (const auto& n : settingsrows::crmNumberBoxes()) box(n.box)->setText(row.*n.value);
    font_ = QFont(row.FontName);
    // Qt does not accept a point size of zero or less, so such a row keeps the default size.
    if (row.FontSize > 0) font_.setPointSizeF(row.FontSize);
    font_.setBold(row.FontBold);
    font_.setItalic(row.FontItalic);
}

// Starts from a fresh CrmSettings, so a field not set here has its default value. Year, dates and
// numbers are trimmed, while company and domain are taken as they stand. The font comes from
// font_, so one the user left alone is written back.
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

// rowFromControls() saves the text of TxtDom and does not read the combo box, so the code has to
// be copied here.
void frmCSetari::CmbDom_Click(int index)
{
    TxtDom->setText(settingsform::codeAt(CmbDom, index));
}

// Enables one pair of margin boxes and disables the other, whose text stays in place. With no
// button checked, checkedId() is -1 and the M pair is enabled.
void frmCSetari::OptImp_Click()
{
    const bool laser = OptImp->checkedId() == 0;
    for (const char* n : {"TxtSusL", "TxtJosL"}) box(n)->setEnabled(laser);
    for (const char* n : {"TxtSusM", "TxtJosM"}) box(n)->setEnabled(!laser);
}

// The names do not line up with the stored codes: button 0, stored as "L", goes with TxtStgM, and
// button 1, stored as "C", with TxtStgC.
void frmCSetari::OptStg_Click()
{
    const bool first = OptStg->checkedId() == 0;
    box("TxtStgM")->setEnabled(first);
    box("TxtStgC")->setEnabled(!first);
}

// Opens the column of the chosen format: id 0 enables the five boxes ending in 4, while the five
// ending in 5 keep their text but take no input.
void frmCSetari::OptA45_Click()
{
    const bool a4 = OptA45->checkedId() == 0;
    for (const char* n : {"TxtNr_ex4", "TxtRd4", "TxtPas4", "TxtSus4", "TxtStg4"})
        box(n)->setEnabled(a4);
    for (const char* n : {"TxtNr_ex5", "TxtRd5", "TxtPas5", "TxtSus5", "TxtStg5"})
        box(n)->setEnabled(!a4);
}

// An empty result keeps the earlier font. A chosen one stays in font_ until rowFromControls()
// copies it into the row.
void frmCSetari::CmdFonta_Click()
{
    if (const auto chosen = ui::chooseFont(font_, this)) font_ = *chosen;
}

// SettingsDialog does not know this row type, so the row is built here; the result of saved() goes
// back unchanged.
bool frmCSetari::saveControls()
{
    return saved(rowFromControls());
}
