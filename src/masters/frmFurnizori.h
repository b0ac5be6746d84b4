#pragma once
// The suppliers of a company and year: the outside firms of the brokering sheets, with their slot
// in the monthly profit table.

#include "masters/MasterWindow.h"

class frmFurnizori : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit frmFurnizori(QWidget* parent = nullptr);
};

namespace masters {
// The supplier's slot in the monthly profit table, "01" to "25": a single digit gets its leading
// zero. Throws Refused (a warning on the slot box) for anything else.
QString supplierProfitSlot(const QString& typed);
}  // namespace masters
