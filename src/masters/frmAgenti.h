#pragma once
// The agents of a company and year, which are also the users' marks.

#include "masters/MasterWindow.h"

class QComboBox;
class QToolButton;

class frmAgenti : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit frmAgenti(QWidget* parent = nullptr);

public slots:
    void CmbUtiliz_Click();
    void CmdObs_Click();

protected:
    void memberLoad() override;

private:
    QComboBox* CmbUtiliz;
    QToolButton* CmdObs;
};

namespace masters {
// The profit-slot rule of a mark: "01" to "30" for agents and supervisors, "00" (or "0", or
// nothing typed) for the types that have none. Returns the slot to store; throws Refused (a
// warning on the slot box) for any other text.
QString agentProfitSlot(const QString& type, const QString& typed);
}  // namespace masters
