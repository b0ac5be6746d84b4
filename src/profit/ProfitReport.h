#pragma once
// The profit report ("Raport profit", code "4"), on the landscape layout "Raport_Profit": the
// orders of a company within a period, each with its lines by modality, their labour value, the
// order's total and the report's. Or, with suppliers chosen, a line per brokering order and chosen
// supplier with the supplier's share of it.

#include "profit/ProfitRequest.h"
#include "profit/Valuation.h"
#include "reportengine/Layout.h"
#include "reports/Run.h"

#include <QHash>

#include <vector>

namespace profit {

// The lines of an order the report prints: the valuation's lines (screen printing already merged)
// of the chosen modalities, every line when none is chosen. A line without a modality matches no
// choice.
std::vector<OrderLine> chosenLines(const OrderValuation& valuation, const QStringList& modalities);

// A chosen supplier on a brokering order: his share of it over the slots in use.
struct SupplierLine {
    QString supplier;  // his code
    Decimal share;
};
// One line per chosen supplier, in the order chosen, who stands in any slot of the order's
// brokering row; his share counts only the slots in use (a supplier left in a slot beyond them is
// listed with 0). None without a brokering row.
std::vector<SupplierLine> supplierLines(const OrderRows& order, const QStringList& suppliers);

// The report's rows of these orders, as the layout binds them: an order's values on each of its
// lines, "valoare" its value on its first line only (what the report's total adds). `modalityNames`
// gives the printed name of each Modalitati code; `supplierNames` the name of each supplier code
// by year ("<year>/<code>"). Orders without lines give no row.
report::Rows profitRows(const std::vector<OrderRows>& orders, const ProfitReport& request,
                        const QHash<QString, QString>& modalityNames, const QHash<QString, QString>& supplierNames);

// Raport_Profit as designed: the order's line in the group header ("Section6"), its lines in the
// detail ("Section1"), its total in the group footer ("Section7"), the report's in "Section5".
report::Layout profitLayout();

// The report of the request, the user's rights checked again; refused with their message.
reports::Prepared prepare(const ProfitReport& request, const reports::RunContext& context);

// Makes report::send run the profit report and the monthly profit report; at start-up.
void registerReports();

}  // namespace profit
