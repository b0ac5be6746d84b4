#pragma once
// "Istoric contacte": the contacts of one client or prospect of the user's company and year,
// previewed or printed. A user who sees only his own agents is offered only their parties.

#include "reports/ParameterWindow.h"

#include <QStringList>

#include <optional>

class QGroupBox;

namespace crm {
class PartyPicker;
}

class formRap_Contacte : public reports::ParameterWindow {
    Q_OBJECT
public:
    explicit formRap_Contacte(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click() override;

protected:
    void Check1_Click() override;

private:
    void Form_Load();

    std::optional<QStringList> agents_;  // only these agents' parties
    QGroupBox* FrameAg;
    crm::PartyPicker* CmbCli;
};
