#pragma once
// "Raport profit / Calcul profit lunar": the supervisor's profit window. The profit report over
// chosen clients, agents, one modality and brokering suppliers, or the monthly profit run of the
// month in which the user's report period starts. OK hands on a snapshot of the choices; the
// company, period and year are the user's settings row's, read once at load; the session is never
// changed.

#include "profit/MonthlyRun.h"
#include "profit/ProfitRights.h"
#include "profit/SupervisorChoices.h"
#include "reports/ParameterWindow.h"

#include <QHash>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace profit {
class SelectionPicker;
}

class formRap_Profit1 : public reports::ParameterWindow {
    Q_OBJECT
public:
    explicit formRap_Profit1(QWidget* parent = nullptr);

    // The choices as they stand: what OK hands on.
    profit::ProfitSelection selection() const;

    // The monthly run OK starts (profit::runMonth unless replaced); returns the one it replaced.
    using MonthlyRunner = std::function<profit::MonthlyRunOutcome(
        QSqlDatabase, const profit::MonthlyRunContext&, const profit::ProfitSelection&, const profit::MonthlyRunProgress&)>;
    static MonthlyRunner setMonthlyRunner(MonthlyRunner runner);

public slots:
    void OptOrd_Click();
    void OptTip_Click();
    void OptFur_Click();
    void OptCli_Click();
    void cmdOK_Click() override;

protected:
    void Check1_Click() override {}

private:
    void Form_Load();
    // The message that keeps this user from the window's work; none when he may use it.
    std::optional<QString> refusal() const;
    void runMonth(const profit::ProfitSelection& selection);
    // No supplier choice: both lists empty and disabled, "Toti" chosen.
    void resetSuppliers();
    QGroupBox* choices(const char* frame, const QString& caption, const char* name, const QStringList& options,
                       bool acrossTheFrame = false);

    std::optional<profit::SupervisorScope> settings_;
    profit::ProfitRights rights_;
    QHash<QString, QString> logins_;  // the listed agents' logins by code
    bool running_ = false;

    QGroupBox* FrameAgenti;
    QGroupBox* FrameModalitati;
    QGroupBox* FrameFurnizori;
    QGroupBox* FrameClienti;
    QLabel* LblLuna;
    QLabel* LblProfit;
    QProgressBar* PB1;
    QProgressBar* PB2;
    profit::SelectionPicker* agents_;
    profit::SelectionPicker* modalities_;
    profit::SelectionPicker* suppliers_;
    profit::SelectionPicker* clients_;
};
