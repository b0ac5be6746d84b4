#pragma once
// "Profit lunar": the monthly profit report's window. It shows the month reported, the one in
// which the user's report period starts, and sends the report of that month for the company of
// his settings row in the view chosen (company, agents, modalities or suppliers), previewed or
// printed. The session is never changed.

#include "profit/MonthlyReport.h"
#include "reports/ParameterWindow.h"

#include <optional>

class formRap_Profit_lunar : public reports::ParameterWindow {
    Q_OBJECT
public:
    explicit formRap_Profit_lunar(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click() override;

protected:
    void Check1_Click() override {}

private:
    void Form_Load();
    // The user's rights and month; false when the database failed (told in the common error box).
    bool readMonth();

    // Why nothing can be sent (the rights, no settings row); said at load and at each "OK".
    std::optional<QString> refusal_;
    std::optional<profit::ReportMonth> month_;
    QLabel* LblLuna;
};
