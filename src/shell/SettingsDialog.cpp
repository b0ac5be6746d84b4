/*
 * Builds the controls shared by the per-user settings dialogs, corrects what is typed in them and
 * stores the result. A subclass calls the frame builders first, since the later steps use the
 * controls they create, then setUpNumberBoxes to hook up the corrections, and loads its data
 * through readOrDisable. On OK, the box in focus is corrected, the subclass's saveControls runs,
 * and the caller's caption is renewed from the session year that saved has just set. The free
 * functions in settingsform do the work that needs no dialog state.
 */
#include "shell/SettingsDialog.h"

#include <algorithm>

#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"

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

namespace settingsform {

// The buttons get ids 0 and 1, the indexes that select, valueOf and pairRow rely on. They are
// created under the parent but not placed in a layout; the caller does that.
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
    // Exclusive again, so that the user's next click on one button releases the other.
    group->setExclusive(true);
}

int indexOf(const QString& value, const char* first, const char* second)
{
    if (value == QLatin1String(first)) return 0;
    if (value == QLatin1String(second)) return 1;
    return -1;
}

QString valueOf(const QButtonGroup* group, const char* first, const char* second)
{
    // checkedId is -1 when neither button is selected, so an unselected pair yields the second
    // value.
    return QLatin1String(group->checkedId() == 0 ? first : second);
}

QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // Room for one character more than the limit, and for at least four: a limit of 4 gives five
    // digit widths plus 12 pixels for the frame, a limit of 1 gives four.
    const int chars = qMax(maxLength, 3) + 1;
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    return e;
}

QLabel* label(const QString& text, QWidget* parent, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    if (buddy) l->setBuddy(buddy);
    return l;
}

QHBoxLayout* pairRow(QButtonGroup* group)
{
    auto* row = new QHBoxLayout;
    row->addWidget(group->button(0));
    row->addWidget(group->button(1));
    row->addStretch();
    return row;
}

void fillCodeNames(QComboBox* combo, const std::vector<settingsrows::CodeName>& list,
                   const QString& code)
{
    // Entries are added after those already there, so the combo is expected to be empty.
    for (const auto& c : list) combo->addItem(c.name, c.code);
    // findData returns -1 for a code that is not in the list, and index -1 leaves the combo
    // showing nothing.
    combo->setCurrentIndex(combo->findData(code));
}

QString codeAt(const QComboBox* combo, int index)
{
    // An index outside the list, -1 included, gives an empty code.
    return combo->itemData(index).toString();
}

void focusBox(QWidget* dialog, const QString& name)
{
    auto* w = dialog->findChild<QWidget*>(name);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    // The refused value is selected whole, so typing replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

}  // namespace settingsform

using settingsform::label;
using settingsform::optionPair;
using settingsform::textBox;

SettingsDialog::SettingsDialog(QWidget* caller, QWidget* parent, Kind kind)
    : QDialog(parent), caller_(caller), kind_(std::move(kind))
{
    // The body reads kind_ and not kind, which has been moved from by now.
    setObjectName(QLatin1String(kind_.name));
    setWindowTitle(kind_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

QHBoxLayout* SettingsDialog::yearRow()
{
    TxtEx_fin = textBox(this, QStringLiteral("TxtEx_fin"), 4);
    auto* row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral("Exercitiul financiar:"), this, TxtEx_fin));
    row->addWidget(TxtEx_fin);
    row->addWidget(label(QStringLiteral("( >2004 )"), this));
    row->addStretch();
    return row;
}

QGroupBox* SettingsDialog::periodFrame()
{
    auto* period = new QGroupBox(QStringLiteral(" Perioada de raportare: "), this);
    TxtData_inc = textBox(period, QStringLiteral("TxtData_inc"), 10);
    // Ten characters hold a full date such as 31.12.2024.
    TxtData_sf = textBox(period, QStringLiteral("TxtData_sf"), 10);
    auto* grid = new QGridLayout(period);
    grid->addWidget(label(QStringLiteral("Data inceput:"), period, TxtData_inc), 0, 0);
    grid->addWidget(TxtData_inc, 0, 1);
    grid->addWidget(label(QStringLiteral("Data sfarsit:"), period, TxtData_sf), 1, 0);
    grid->addWidget(TxtData_sf, 1, 1);
    grid->setColumnStretch(2, 1);
    return period;
}

QGroupBox* SettingsDialog::companyFrame()
{
    auto* company = new QGroupBox(QStringLiteral("Societatea curenta:"), this);
    CmbSoc = new QComboBox(company);
    CmbSoc->setObjectName(QStringLiteral("CmbSoc"));
    CmbSoc->setMinimumContentsLength(24);
    TxtSoc = textBox(company, QStringLiteral("TxtSoc"), 13);
    // The user changes the code only by choosing a company in CmbSoc; the box itself serves as the
    // place where the current code is kept, which fillCompanies reads back.
    TxtSoc->setReadOnly(true);
    // The frame's title is no label of theirs.
    CmbSoc->setAccessibleName(QStringLiteral("Societatea curenta"));
    TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    auto* row = new QHBoxLayout(company);
    row->addWidget(CmbSoc, 1);
    row->addWidget(TxtSoc);
    // activated fires for the user's choice only. Filling the combo sets its index from code and
    // so does not overwrite the code in TxtSoc.
    connect(CmbSoc, &QComboBox::activated, this, &SettingsDialog::CmbSoc_Click);
    return company;
}

namespace {

// Two option buttons side by side, each above its own boxes with "(cm)" after them. Without
// labelEachBox a row's label stands only before its first box.
void marginGrid(QGroupBox* frame, QButtonGroup* options, const QString (&labels)[2],
                const char* const (&boxes)[2][2], int rows, bool labelEachBox)
{
    auto* grid = new QGridLayout(frame);
    // The first option always takes columns 0 to 2: label, box and "(cm)". The second starts at
    // column 3 and needs three columns with a label of its own, two without.
    const int secondColumns = labelEachBox ? 3 : 2;
    grid->addWidget(options->button(0), 0, 0, 1, 3);
    grid->addWidget(options->button(1), 0, 3, 1, secondColumns);
    for (int r = 0; r < rows; ++r) {
        // Counts the cells actually used in the row. Without repeated labels they run label 0, box
        // 1, "(cm)" 2, box 3, "(cm)" 4, so the second box still falls under its option at column
        // 3.
        int column = 0;
        for (int c = 0; c < 2; ++c) {
            QLineEdit* box = textBox(frame, QLatin1String(boxes[r][c]), 4);
            // The captions repeat under both options: each box is said with its option's.
            box->setAccessibleName(options->button(c)->text() + QLatin1Char(' ') + labels[r]);
            if (c == 0 || labelEachBox) grid->addWidget(label(labels[r], frame, box), r + 1, column++);
            grid->addWidget(box, r + 1, column++);
            grid->addWidget(label(QStringLiteral("(cm)"), frame), r + 1, column++);
        }
    }
}

}  // namespace

QGroupBox* SettingsDialog::topBottomFrame(bool labelEachBox)
{
    auto* frame = new QGroupBox(QStringLiteral(" Margini hartie  A4 - sus/jos: "), this);
    OptImp = optionPair(frame, QStringLiteral("OptImp"), QStringLiteral("Laser/Cerneala"),
                        QStringLiteral("Matriciala"));
    const QString labels[2] = {QStringLiteral("Sus:"), QStringLiteral("Jos:")};
    // Rows are the paper edges and columns the options, in the order of the labels and of the
    // button ids: TxtJosM is the bottom margin for "Matriciala".
    const char* const boxes[2][2] = {{"TxtSusL", "TxtSusM"}, {"TxtJosL", "TxtJosM"}};
    marginGrid(frame, OptImp, labels, boxes, 2, labelEachBox);
    return frame;
}

QGroupBox* SettingsDialog::leftFrame()
{
    auto* frame = new QGroupBox(QStringLiteral(" Margine hartie  A4 - stanga: "), this);
    OptStg = optionPair(frame, QStringLiteral("OptStg"), QStringLiteral("Laser/Matriciala"),
                        QStringLiteral("Cerneala"));
    const QString labels[2] = {QStringLiteral("Stg:"), QString()};
    // The second row only fills the array size marginGrid asks for. The row count of 1 below keeps
    // its null names from being read.
    const char* const boxes[2][2] = {{"TxtStgM", "TxtStgC"}, {nullptr, nullptr}};
    marginGrid(frame, OptStg, labels, boxes, 1, true);
    return frame;
}

QGroupBox* SettingsDialog::printDialogFrame()
{
    auto* frame = new QGroupBox(QStringLiteral(" Afisare dialog imprimare: "), this);
    OptPrint = optionPair(frame, QStringLiteral("OptPrint"), QStringLiteral("Da"),
                          QStringLiteral("Nu"));
    frame->setLayout(settingsform::pairRow(OptPrint));
    return frame;
}

QHBoxLayout* SettingsDialog::okCancelRow()
{
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCANCEL = new QPushButton(QStringLiteral("Anulare"), this);
    cmdCANCEL->setObjectName(QStringLiteral("cmdCANCEL"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdCANCEL);
    connect(cmdOK, &QPushButton::clicked, this, &SettingsDialog::cmdOK_Click);
    connect(cmdCANCEL, &QPushButton::clicked, this, &SettingsDialog::cmdCANCEL_Click);
    return row;
}

// yearRow and periodFrame must have run, and every name in zeroOnLeave_ must belong to an existing
// box, because the pointers are used without a check.
void SettingsDialog::watchLeaves()
{
    for (QLineEdit* e : {TxtEx_fin, TxtData_inc, TxtData_sf}) e->installEventFilter(this);
    for (const QString& name : std::as_const(zeroOnLeave_))
        findChild<QLineEdit*>(name)->installEventFilter(this);
}

// Finds the box by objectName at any depth inside the frames; null when it has not been built.
QLineEdit* SettingsDialog::box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

bool SettingsDialog::labelled(const QWidget* box) const
{
    const QList<QLabel*> labels = findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(), [box](const QLabel* l) { return l->buddy() == box; });
}

// okCancelRow must have run before this, since a failure switches cmdOK off. Only DbError is
// handled here; any other exception passes through to the caller.
bool SettingsDialog::readOrDisable(const std::function<void()>& read,
                                   const std::function<void()>& showBlank)
{
    try {
        read();
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        showBlank();
        // Saving what could not be read would overwrite the stored settings with blanks.
        cmdOK->setEnabled(false);
        return false;
    }
    return true;
}

// companies_ and the code in TxtSoc must be set beforehand. A code missing from the list leaves
// the combo blank while TxtSoc keeps it.
void SettingsDialog::fillCompanies()
{
    settingsform::fillCodeNames(CmbSoc, companies_, TxtSoc->text());
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The correction runs before the box handles the event itself, and the event is passed on
    // rather than swallowed, so the box still completes its normal focus handling.
    if (widgets::isLeave(event))
        if (auto* e = qobject_cast<QLineEdit*>(watched)) correct(e);
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::correct(QLineEdit* e)
{
    QString text = e->text();
    if (e == TxtEx_fin) {
        text = settingsrows::correctedYear(text, kind_.firstYear);
    } else if (e == TxtData_inc) {
        text = settingsrows::correctedDate(text, QDate::currentDate());
    } else if (e == TxtData_sf) {
        // The end date is corrected against the start date as it stands in its box now, so
        // changing the start later does not recheck the end until that box is left or OK is
        // pressed in it.
        text = settingsrows::correctedEndDate(TxtData_inc->text(), text, QDate::currentDate());
    } else {
        // OK can pass in any focused line edit, including TxtSoc; boxes not registered for a
        // correction keep their text.
        if (!zeroOnLeave_.contains(e->objectName())) return;
        text = settingsrows::correctedNumber(text);
    }
    // setText drops the selection and the undo history, so a text that is already right is left
    // alone.
    if (text != e->text()) e->setText(text);
}

void SettingsDialog::CmbSoc_Click(int index)
{
    TxtSoc->setText(settingsform::codeAt(CmbSoc, index));
}

void SettingsDialog::cmdOK_Click()
{
    // OK reached from the keyboard leaves no box: correct the one being typed in, as leaving it would.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && e->window() == this)
        correct(e);
    // saveControls has already shown the reason for a failure; the dialog stays open with the
    // entries intact.
    if (!saveControls()) return;
    // Has to follow the save, because the caption takes its year from the session value that saved
    // updates.
    retitleCaller();
    accept();
}

// Validation comes first, so a refused row never reaches the database. Each failure is shown here
// and returned as false, which keeps the dialog open.
template <class Row>
bool SettingsDialog::saved(const Row& row)
{
    if (const auto refusal = settingsrows::validate(row)) {
        ui::message(refusal->message, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        // Done after the message, so that the focus ends up in the box the refusal names.
        settingsform::focusBox(this, refusal->box);
        return false;
    }
    try {
        settingsrows::save(Module1::Utilizator_curent, row);
    } catch (const db::DbError& e) {
        ui::message(QStringLiteral("Informatii incorecte, nu se poate face actualizarea!\n") + e.text(),
                    ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        return false;
    }
    // Set only once the row is stored; a failed save leaves the session on its former year.
    Module1::Ex_fin_curent = row.ex_fin;
    return true;
}

// The template's body is in this source file, so each row type that other files use must be
// instantiated here; a new settings row needs its own line.
template bool SettingsDialog::saved(const settingsrows::CrmSettings&);
template bool SettingsDialog::saved(const settingsrows::ProductionSettings&);

void SettingsDialog::retitleCaller()
{
    // caller_ is a QPointer and turns null if the calling window is destroyed while the dialog is
    // open.
    if (!caller_) return;
    for (const YearCaption& r : kind_.retitled)
        if (caller_->objectName() == QLatin1String(r.window))
            caller_->setWindowTitle(captions::moduleCaption(
                QLatin1String(kind_.module), kind_.blanksBefore, QLatin1String(r.title),
                kind_.blanksAfter, Module1::Ex_fin_curent));
}

void SettingsDialog::cmdCANCEL_Click()
{
    // Nothing is written, so corrections made while moving between boxes are lost with the dialog.
    reject();
}
