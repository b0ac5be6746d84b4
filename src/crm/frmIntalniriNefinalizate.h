#pragma once
// The reminder list of the clients that have had no order M months after their creation, and the
// design it shares with its twin, the list of unconverted prospects (frmProspectiNefinalizati).
// The list reads in pages by code, or by the name clicked; the user ticks the records dealt with,
// the ticks he changed are kept by code while pages come and go and the option changes, and
// "Iesire" stores them; closing otherwise stores none.

#include "core/SortState.h"
#include "crm/Reminders.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace crm {

class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    // Loads at once: the user's company, year and months limit, then the list.
    ReminderWindow(Kind kind, QWidget* parent = nullptr);

    const Scope& scope() const { return scope_; }
    int months() const { return months_; }

public slots:
    // Lists the qualifying records under the selected option, in the order chosen; the ticks
    // the user changed stay.
    void Incarca_LVFacturi();
    void OptInt_Click(int index);
    void LVFacturi_ColumnClick(int column);
    void CmdSfFacturi_Click();

private:
    void Form_Load();
    ReminderFilter filter() const;
    Qt::SortOrder sortOrder() const;

    Kind kind_;
    Scope scope_;
    int months_ = 0;
    core::SortState sort_;

    QLineEdit* TxtDataFact;
    QLabel* LblLuni;
    QGroupBox* FrameFacturi;
    QTableView* LVFacturi;
    ReminderModel* model_;
    QButtonGroup* OptInt;
    QPushButton* CmdSfFacturi;
};

}  // namespace crm

class frmIntalniriNefinalizate : public crm::ReminderWindow {
    Q_OBJECT
public:
    explicit frmIntalniriNefinalizate(QWidget* parent = nullptr);
};
