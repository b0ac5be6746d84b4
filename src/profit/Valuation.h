#pragma once
// How much of an order is the shop's own work (its labour value, "manopera"), split by modality.
// One valuation serves the profit report, the monthly profit and the commissions: pure functions
// over an order's rows (profit/OrderRows.h), no database, no rounding but the margins'.
//
// Each technology row keeps only its own amounts: its labour value L is its final price less its
// purchased costs and less its own supplementary labour S, mock-up G, material margin M and
// subcontract margin T. The order then shows the sums of S, of G and of M + T + the supplier
// discount D on rows of their own, so an order's lines add up to its prices less its purchased
// costs plus D, whatever other rows it has.

#include "profit/OrderRows.h"

#include <vector>

namespace profit {

// A row's own amounts that the order shows on rows of its own.
struct Extras {
    Decimal supplement;         // S: sup_val
    Decimal graphics;           // G: pret_mac
    Decimal materialMargin;     // M: Round(q x mat_furn x mat_proc / 100, 2)
    Decimal subcontractMargin;  // T: Round(man_tert_pret x man_tert_proc / 100, 2)

    Decimal total() const { return supplement + graphics + materialMargin + subcontractMargin; }
    Extras& operator+=(const Extras& other);
    bool operator==(const Extras&) const = default;
};

// One technology row valued.
struct ValuedRow {
    const core::Technology* technology = nullptr;
    QString modality;    // Modalitati.cod; empty for an object the catalogue does not hold
    QString clientType;  // ag_fin: the row's cli_tip
    Decimal purchased;   // the costs taken off the final price (brokering: its suppliers')
    Decimal labour;      // L = final price - purchased - own extras; neither rounded nor floored
    Extras own;          // the row's own S, G, M, T (zero where the technology has none)
    Decimal supplierDiscount;  // D = aut_pretf x disc_furn / 100 (manual screen printing), outside L
};

// A line of an order as the report prints it: a technology line (screen printing merged into one)
// or one of the order's own rows.
struct OrderLine {
    QString modality;    // Modalitati.cod; empty for an object the catalogue does not hold
    QString clientType;  // the leading technology row's cli_tip; empty on the order's own rows
    Decimal labour;
    // The technology rows the line holds, the leading one first; empty on the order's own rows.
    std::vector<const core::Technology*> technologies;
};

struct OrderValuation {
    std::vector<ValuedRow> rows;  // in core::profitOrder()
    // The technology lines, screen printing merged, then "Diverse manopere" (S), "Grafica" (G) and
    // "Comision" (M + T + D), each only when not zero. Merging comes before any filter: a report
    // drops lines of other modalities afterwards.
    std::vector<OrderLine> lines;
    Extras sums;               // of the rows' own extras
    Decimal supplierDiscount;  // D of the order

    // The lines' sum: the prices less the purchased costs, plus D.
    Decimal total() const;
};

// A row's final price less its purchased costs, in the description's order (q the header's
// quantity); brokering: pret_INT less q x furn<j>_pret for the slots up to nr_furn.
Decimal grossOf(const OrderHeader& header, const TechnologyRow& row);
// The row's own S, G, M, T, those its technology carries.
Extras extrasOf(const OrderHeader& header, const TechnologyRow& row);
// The modality code of a row: the technology's, an object's by its name, brokering's by ag_cal.
QString modalityOf(const TechnologyRow& row);
// An object's catalogue name marks a mouse pad when trimmed it is "MOUSE-PAD" in any letter case.
bool isMousePad(const QString& objectName);

ValuedRow valueRow(const OrderHeader& header, const TechnologyRow& row, const Decimal& supplierDiscountPercent);
OrderValuation valueOrder(const OrderRows& order);

// The commission's labour value of an order: each row's final price less its purchased costs, the
// self-adhesive material at its price less the company's supplier discount. Brokering by mode:
// "corect" counts the price once less every slot's cost; "gresit" counts the price once per slot
// in use (the price less that slot's cost), so 0 when no slot is in use. Not rounded.
enum class BrokeringMode { Gresit, Corect };
Decimal commissionLabour(const OrderRows& order, BrokeringMode mode);
// One row's part of it.
Decimal commissionLabourOf(const OrderHeader& header, const TechnologyRow& row, const Decimal& supplierDiscountPercent,
                           BrokeringMode mode);

// A supplier's share of a brokering row: q x furn<j>_pret x furn<j>_proc / 100 summed over the slots
// up to nr_furn whose (trimmed) supplier code is `supplier`; 0 when none.
Decimal supplierShare(const OrderHeader& header, const TechnologyRow& brokering, const QString& supplier);

// The slots a brokering row uses: nr_furn, within 0..4.
int slotsInUse(const TechnologyRow& brokering);

}  // namespace profit
