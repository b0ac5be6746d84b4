#include "shell/frmPSetari.h"

#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shell/Captions.h"
#include "shell/Module1.h"
#include "shell/frmCSetari.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using settingsrows::ProductionSettings;
using settingsform::optionPair;
using settingsform::select;
using settingsform::textBox;

namespace {

// The production window whose caption shows the year.
constexpr const char* kLabourHub = "frmManopera";

QLabel* label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// Two option buttons side by side, each above its own boxes.
QGridLayout* marginGrid(QGroupBox* frame, QButtonGroup* options, const QString (&labels)[2],
                        const char* const (&boxes)[2][2], int rows)
{
    auto* grid = new QGridLayout(frame);
    grid->addWidget(options->button(0), 0, 0, 1, 3);
    grid->addWidget(options->button(1), 0, 3, 1, 3);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c) {
            grid->addWidget(label(labels[r], frame), r + 1, 3 * c);
            grid->addWidget(textBox(frame, QLatin1String(boxes[r][c]), 4), r + 1, 3 * c + 1);
            grid->addWidget(label(QStringLiteral("(cm)"), frame), r + 1, 3 * c + 2);
        }
    return grid;
}

}  // namespace

frmPSetari::frmPSetari(QWidget* caller, QWidget* parent) : QDialog(parent), caller_(caller)
{
    setObjectName(QStringLiteral("frmPSetari"));
    setWindowTitle(QStringLiteral("PARAMETRI") + QString(15, QLatin1Char(' ')) +
                   QStringLiteral("Setari"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    TxtEx_fin = textBox(this, QStringLiteral("TxtEx_fin"), 4);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(label(QStringLiteral("Exercitiul financiar:"), this));
    yearRow->addWidget(TxtEx_fin);
    yearRow->addWidget(label(QStringLiteral("( >2004 )"), this));
    yearRow->addStretch();

    auto* period = new QGroupBox(QStringLiteral(" Perioada de raportare: "), this);
    TxtData_inc = textBox(period, QStringLiteral("TxtData_inc"), 10);
    TxtData_sf = textBox(period, QStringLiteral("TxtData_sf"), 10);
    auto* periodGrid = new QGridLayout(period);
    periodGrid->addWidget(label(QStringLiteral("Data inceput:"), period), 0, 0);
    periodGrid->addWidget(TxtData_inc, 0, 1);
    periodGrid->addWidget(label(QStringLiteral("Data sfarsit:"), period), 1, 0);
    periodGrid->addWidget(TxtData_sf, 1, 1);
    periodGrid->setColumnStretch(2, 1);

    auto* company = new QGroupBox(QStringLiteral("Societatea curenta:"), this);
    CmbSoc = new QComboBox(company);
    CmbSoc->setObjectName(QStringLiteral("CmbSoc"));
    CmbSoc->setMinimumContentsLength(24);
    TxtSoc = textBox(company, QStringLiteral("TxtSoc"), 13);
    TxtSoc->setReadOnly(true);
    auto* companyRow = new QHBoxLayout(company);
    companyRow->addWidget(CmbSoc, 1);
    companyRow->addWidget(TxtSoc);

    auto* topBottom = new QGroupBox(QStringLiteral(" Margini hartie  A4 - sus/jos: "), this);
    OptImp = optionPair(topBottom, QStringLiteral("OptImp"), QStringLiteral("Laser/Cerneala"),
                        QStringLiteral("Matriciala"));
    const QString tbLabels[2] = {QStringLiteral("Sus:"), QStringLiteral("Jos:")};
    const char* const tbBoxes[2][2] = {{"TxtSusL", "TxtSusM"}, {"TxtJosL", "TxtJosM"}};
    marginGrid(topBottom, OptImp, tbLabels, tbBoxes, 2);

    auto* left = new QGroupBox(QStringLiteral(" Margine hartie  A4 - stanga: "), this);
    OptStg = optionPair(left, QStringLiteral("OptStg"), QStringLiteral("Laser/Matriciala"),
                        QStringLiteral("Cerneala"));
    const QString leftLabels[2] = {QStringLiteral("Stg:"), QString()};
    const char* const leftBoxes[2][2] = {{"TxtStgM", "TxtStgC"}, {nullptr, nullptr}};
    marginGrid(left, OptStg, leftLabels, leftBoxes, 1);

    auto* printDialog = new QGroupBox(QStringLiteral(" Afisare dialog imprimare: "), this);
    OptPrint = optionPair(printDialog, QStringLiteral("OptPrint"), QStringLiteral("Da"),
                          QStringLiteral("Nu"));
    auto* printRow = new QHBoxLayout(printDialog);
    printRow->addWidget(OptPrint->button(0));
    printRow->addWidget(OptPrint->button(1));
    printRow->addStretch();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCANCEL = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCANCEL->setObjectName(QStringLiteral("cmdCANCEL"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCANCEL);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(yearRow);
    for (QWidget* w : {period, company, topBottom, left, printDialog}) layout->addWidget(w);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The boxes that correct themselves when they are left.
    for (QLineEdit* e : {TxtEx_fin, TxtData_inc, TxtData_sf}) e->installEventFilter(this);
    for (const auto& n : settingsrows::productionNumberBoxes())
        if (n.zeroOnLeave) box(n.box)->installEventFilter(this);

    connect(CmbSoc, &QComboBox::activated, this, &frmPSetari::CmbSoc_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPSetari::cmdOK_Click);
    connect(cmdCANCEL, &QPushButton::clicked, this, &frmPSetari::cmdCANCEL_Click);

    Form_Load();
}

QLineEdit* frmPSetari::box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

void frmPSetari::Form_Load()
{
    std::optional<ProductionSettings> row;
    try {
        row = settingsrows::loadProduction(Module1::Utilizator_curent);
        companies_ = settingsrows::loadCompanies();
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        showRow(ProductionSettings{});
        // Saving what could not be read would overwrite the stored settings with blanks.
        cmdOK->setEnabled(false);
        return;
    }
    showRow(row.value_or(ProductionSettings{}));
    for (const auto& c : companies_) CmbSoc->addItem(c.name);
    settingsform::showNameOf(CmbSoc, companies_, TxtSoc->text());
}

void frmPSetari::showRow(const ProductionSettings& row)
{
    TxtEx_fin->setText(row.ex_fin);
    TxtData_inc->setText(row.data_inc);
    TxtData_sf->setText(row.data_sf);
    TxtSoc->setText(row.societate);
    auto indexOf = [](const QString& value, const char* first, const char* second) {
        if (value == QLatin1String(first)) return 0;
        if (value == QLatin1String(second)) return 1;
        return -1;
    };
    select(OptImp, indexOf(row.imprimanta, "L", "M"));
    select(OptStg, indexOf(row.imprimanta1, "L", "C"));
    select(OptPrint, row.dialog_print == QLatin1String("1") ? 0 : 1);
    for (const auto& n : settingsrows::productionNumberBoxes()) box(n.box)->setText(row.*n.value);
}

ProductionSettings frmPSetari::rowFromControls() const
{
    auto valueOf = [](const QButtonGroup* group, const char* first, const char* second) {
        return QString::fromLatin1(group->checkedId() == 0 ? first : second);
    };
    ProductionSettings row;
    row.ex_fin = TxtEx_fin->text().trimmed();
    row.data_inc = TxtData_inc->text().trimmed();
    row.data_sf = TxtData_sf->text().trimmed();
    row.societate = TxtSoc->text();
    row.imprimanta = valueOf(OptImp, "L", "M");
    row.imprimanta1 = valueOf(OptStg, "L", "C");
    row.dialog_print = valueOf(OptPrint, "1", "0");
    for (const auto& n : settingsrows::productionNumberBoxes())
        row.*n.value = box(n.box)->text().trimmed();
    return row;
}

bool frmPSetari::eventFilter(QObject* watched, QEvent* event)
{
    if (settingsform::isLeave(event))
        if (auto* e = qobject_cast<QLineEdit*>(watched)) correct(e);
    return QDialog::eventFilter(watched, event);
}

void frmPSetari::correct(QLineEdit* e)
{
    QString text = e->text();
    if (e == TxtEx_fin) {
        text = settingsrows::correctedYear(text, settingsrows::kProductionFirstYear);
    } else if (e == TxtData_inc) {
        text = settingsrows::correctedDate(text, QDate::currentDate());
    } else if (e == TxtData_sf) {
        text = settingsrows::correctedEndDate(TxtData_inc->text(), text, QDate::currentDate());
    } else {
        bool corrected = false;
        for (const auto& n : settingsrows::productionNumberBoxes())
            if (n.zeroOnLeave && e->objectName() == QLatin1String(n.box)) corrected = true;
        if (!corrected) return;
        text = settingsrows::correctedNumber(text);
    }
    if (text != e->text()) e->setText(text);
}

void frmPSetari::CmbSoc_Click(int index)
{
    TxtSoc->setText(settingsrows::firstCodeNamed(companies_, CmbSoc->itemText(index)));
}

void frmPSetari::cmdOK_Click()
{
    // OK reached from the keyboard leaves no box: correct the one being typed in, as leaving it would.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && e->window() == this)
        correct(e);
    const ProductionSettings row = rowFromControls();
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

void frmPSetari::retitleCaller()
{
    if (caller_ && caller_->objectName() == QLatin1String(kLabourHub))
        caller_->setWindowTitle(captions::moduleCaption(QStringLiteral("PARAMETRI"), 30,
                                                        QStringLiteral("Manopera tehnologii"), 30,
                                                        Module1::Ex_fin_curent));
}

void frmPSetari::cmdCANCEL_Click()
{
    reject();
}
