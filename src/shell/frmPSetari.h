#pragma once
// The production settings of the logged-in user (his PSetari row): company, year, period and the
// print settings of the reports printed from production.

#include "shell/SettingsDialog.h"

class frmPSetari : public SettingsDialog {
    Q_OBJECT
public:
    // caller: the window whose settings command opened the dialog; OK retitles it when its caption
    // shows the year.
    explicit frmPSetari(QWidget* caller, QWidget* parent = nullptr);

private:
    void Form_Load();
    void showRow(const settingsrows::ProductionSettings& row);
    settingsrows::ProductionSettings rowFromControls() const;
    bool saveControls() override;
};
