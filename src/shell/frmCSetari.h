#pragma once
// The CRM settings of the logged-in user (his RSetari row): company, year, period, alerts,
// report margins, VAT rate and how invoices are printed.

#include "shell/SettingsRows.h"

#include <QDialog>
#include <QFont>
#include <QPointer>

#include <vector>

class QButtonGroup;
class QComboBox;
class QEvent;
class QLineEdit;
class QPushButton;

// Building blocks shared by both settings dialogs.
namespace settingsform {

// An option array: two radio buttons named <array>_0 and <array>_1, exclusive only between them.
QButtonGroup* optionPair(QWidget* parent, const QString& array, const QString& caption0,
                         const QString& caption1);
// Selects the button of that index; any other index leaves both unselected.
void select(QButtonGroup* group, int index);
QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength);
// Shows in the combo the entry whose code is given, or nothing.
void showNameOf(QComboBox* combo, const std::vector<settingsrows::CodeName>& list,
                const QString& code);
// Whether a focus-out means the user left the box (not a popup or another window taking it).
bool isLeave(const QEvent* event);
// Brings the user to the control a refusal names.
void focusBox(QWidget* dialog, const QString& name);

}  // namespace settingsform

class frmCSetari : public QDialog {
    Q_OBJECT
public:
    // caller: the window whose settings command opened the dialog; OK retitles it when its caption
    // shows the year.
    explicit frmCSetari(QWidget* caller, QWidget* parent = nullptr);

public slots:
    void CmbSoc_Click(int index);
    void CmbDom_Click(int index);
    void OptImp_Click();
    void OptStg_Click();
    void OptA45_Click();
    void CmdFonta_Click();
    void cmdOK_Click();
    void cmdCANCEL_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void showRow(const settingsrows::CrmSettings& row);
    settingsrows::CrmSettings rowFromControls() const;
    // The correction a box makes when it is left.
    void correct(QLineEdit* box);
    void retitleCaller();
    QLineEdit* box(const char* name) const;

    QPointer<QWidget> caller_;
    std::vector<settingsrows::CodeName> companies_;
    std::vector<settingsrows::CodeName> domains_;
    QFont font_;  // the invoice font, carried until OK

    QLineEdit* TxtEx_fin;
    QLineEdit* TxtData_inc;
    QLineEdit* TxtData_sf;
    QComboBox* CmbSoc;
    QLineEdit* TxtSoc;
    QComboBox* CmbDom;
    QLineEdit* TxtDom;
    QButtonGroup* OptAtSuper;
    QButtonGroup* OptAtAgent;
    QButtonGroup* OptSelClient;
    QButtonGroup* OptImp;
    QButtonGroup* OptStg;
    QButtonGroup* OptPrint;
    QButtonGroup* OptA45;
    QButtonGroup* OptFact;
    QPushButton* CmdFonta;
    QPushButton* cmdOK;
    QPushButton* cmdCANCEL;
};
