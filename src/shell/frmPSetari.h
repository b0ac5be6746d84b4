#pragma once
// The production settings of the logged-in user (his PSetari row): company, year, period and the
// print settings of the reports printed from production.

#include "shell/SettingsRows.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QButtonGroup;
class QComboBox;
class QEvent;
class QLineEdit;
class QPushButton;

class frmPSetari : public QDialog {
    Q_OBJECT
public:
    // caller: the window whose settings command opened the dialog; OK retitles it when its caption
    // shows the year.
    explicit frmPSetari(QWidget* caller, QWidget* parent = nullptr);

public slots:
    void CmbSoc_Click(int index);
    void cmdOK_Click();
    void cmdCANCEL_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void showRow(const settingsrows::ProductionSettings& row);
    settingsrows::ProductionSettings rowFromControls() const;
    void correct(QLineEdit* box);
    void retitleCaller();
    QLineEdit* box(const char* name) const;

    QPointer<QWidget> caller_;
    std::vector<settingsrows::CodeName> companies_;

    QLineEdit* TxtEx_fin;
    QLineEdit* TxtData_inc;
    QLineEdit* TxtData_sf;
    QComboBox* CmbSoc;
    QLineEdit* TxtSoc;
    QButtonGroup* OptImp;
    QButtonGroup* OptStg;
    QButtonGroup* OptPrint;
    QPushButton* cmdOK;
    QPushButton* cmdCANCEL;
};
