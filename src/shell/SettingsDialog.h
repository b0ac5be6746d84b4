#pragma once
// What the two per-user settings dialogs have in common: their building blocks, the year, period,
// company, margin and print-dialog controls, the corrections boxes make when left, and OK.

#include "shell/SettingsRows.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QEvent;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Building blocks shared by both settings dialogs.
namespace settingsform {

// An option array: two radio buttons named <array>_0 and <array>_1, exclusive only between them.
QButtonGroup* optionPair(QWidget* parent, const QString& array, const QString& caption0,
                         const QString& caption1);
// Selects the button of that index; any other index leaves both unselected.
void select(QButtonGroup* group, int index);
// Index 0 for the first value, 1 for the second, none for anything else.
int indexOf(const QString& value, const char* first, const char* second);
// The first value when the first button is selected, otherwise the second.
QString valueOf(const QButtonGroup* group, const char* first, const char* second);
QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength);
// A label; with a buddy, the label names that box for assistive tools and its mnemonic.
QLabel* label(const QString& text, QWidget* parent, QWidget* buddy = nullptr);
// The two buttons of a pair side by side.
QHBoxLayout* pairRow(QButtonGroup* group);
// Fills the combo with the names, each entry holding its code, and shows the entry of that code,
// or nothing. Entries are told apart by code: two companies may share a name.
void fillCodeNames(QComboBox* combo, const std::vector<settingsrows::CodeName>& list,
                   const QString& code);
// The code held by an entry of such a combo.
QString codeAt(const QComboBox* combo, int index);
// Brings the user to the control a refusal names.
void focusBox(QWidget* dialog, const QString& name);

}  // namespace settingsform

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // A caller whose caption shows the year, and the title in that caption.
    struct YearCaption {
        const char* window;  // objectName of the caller
        const char* title;
    };

public slots:
    void CmbSoc_Click(int index);
    void cmdOK_Click();
    void cmdCANCEL_Click();

protected:
    // What sets one dialog apart in what they share.
    struct Kind {
        const char* name;  // objectName
        QString caption;
        int firstYear;  // the lowest year the year box lets through
        // How OK retitles the caller: module word and blanks of its caption, and the callers concerned.
        const char* module;
        int blanksBefore;
        int blanksAfter;
        std::vector<YearCaption> retitled;
    };
    SettingsDialog(QWidget* caller, QWidget* parent, Kind kind);

    // The controls both dialogs have, built in the order the dialog lays them out.
    QHBoxLayout* yearRow();            // TxtEx_fin
    QGroupBox* periodFrame();          // TxtData_inc, TxtData_sf
    QGroupBox* companyFrame();         // CmbSoc, TxtSoc
    // OptImp with the top and bottom margins. The CRM dialog labels only the first box of a row.
    QGroupBox* topBottomFrame(bool labelEachBox);
    QGroupBox* leftFrame();            // OptStg with the left margins
    QGroupBox* printDialogFrame();     // OptPrint
    QHBoxLayout* okCancelRow();        // cmdOK, cmdCANCEL

    // The year, the dates and the number boxes that become "0" correct themselves when left.
    // A number box without a label or a name of its own is named for assistive tools as its
    // messages name it; one with a label goes by the caption.
    template <class Row>
    void setUpNumberBoxes(const std::vector<settingsrows::NumberBox<Row>>& numbers)
    {
        for (const auto& n : numbers) {
            if (box(n.box)->accessibleName().isEmpty() && !labelled(box(n.box)))
                box(n.box)->setAccessibleName(QString::fromUtf8(n.label));
            if (n.zeroOnLeave) zeroOnLeave_ << QLatin1String(n.box);
        }
        watchLeaves();
    }

    // Runs read (the user's row and the lists). When the database refuses, the error is shown,
    // showBlank blanks the controls and OK stays off.
    bool readOrDisable(const std::function<void()>& read, const std::function<void()>& showBlank);
    // Fills the company combo and shows the company of TxtSoc.
    void fillCompanies();

    // Checks and stores the controls' row; false, with the reason shown, when it cannot.
    virtual bool saveControls() = 0;
    // The shared checking and storing: a refusal points at its box, a database error is shown.
    // On success the row's year becomes the session's.
    template <class Row>
    bool saved(const Row& row);

    QLineEdit* box(const char* name) const;
    // Whether a label has the box as buddy.
    bool labelled(const QWidget* box) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<settingsrows::CodeName> companies_;

    QLineEdit* TxtEx_fin = nullptr;
    QLineEdit* TxtData_inc = nullptr;
    QLineEdit* TxtData_sf = nullptr;
    QComboBox* CmbSoc = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QButtonGroup* OptImp = nullptr;
    QButtonGroup* OptStg = nullptr;
    QButtonGroup* OptPrint = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCANCEL = nullptr;

private:
    void watchLeaves();
    // The correction a box makes when it is left.
    void correct(QLineEdit* box);
    void retitleCaller();

    QPointer<QWidget> caller_;
    Kind kind_;
    QStringList zeroOnLeave_;
};
