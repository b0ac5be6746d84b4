#pragma once
// The agent commission report, "Raport_Calcul_Comision_Agenti", portrait: one line per order with
// its value, the percent and the commission, the commissions' sum after "Comision : ". "CM" lists
// the agent's marked orders of the period with their stored values; "CL" the ticked orders of the
// list valued for the run. The report reads only: "CM"'s marks are written before it is sent.

#include "commissions/CommissionRequest.h"
#include "reportengine/Layout.h"
#include "reports/Run.h"

namespace commissions {

// The layout as designed.
report::Layout commissionLayout();

reports::Prepared prepare(const CommissionRequest& request, const reports::RunContext& context);

// Makes the report run know the commission reports (what tests build pages of).
void defineReports();
// Makes report::send run them too; at start-up.
void registerReports();

}  // namespace commissions
