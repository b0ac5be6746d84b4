#pragma once
// The reminder list of the prospects not converted M months after their creation; the twin of
// the list of clients without orders.

#include "crm/frmIntalniriNefinalizate.h"

class frmProspectiNefinalizati : public crm::ReminderWindow {
    Q_OBJECT
public:
    explicit frmProspectiNefinalizati(QWidget* parent = nullptr);
};
