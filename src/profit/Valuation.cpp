/*
 * Values an order row by row, then gathers the rows into the lines a report shows. Each row's
 * technology description decides which columns are costs, which extras apply and how the modality
 * is found, so the code here has few cases of its own. valueOrder sorts the rows, values each with
 * valueRow, merges screen printing and appends the order's own lines. The commission functions
 * reuse the same gross value but leave the extras in it. Nothing is kept between calls, and a row
 * must point to its technology, which is read without a null test.
 */
#include "profit/Valuation.h"

#include <algorithm>

namespace profit {

namespace {

const core::Profit& profitOf(const TechnologyRow& row)
{
    return row.technology->profit;
}

QString priceColumn(int slot)
{
    return QStringLiteral("furn%1_pret").arg(slot);
}

QString percentColumn(int slot)
{
    return QStringLiteral("furn%1_proc").arg(slot);
}

// The cost of one column of the description's list: the bought material at the header's quantity.
Decimal costOf(const OrderHeader& header, const TechnologyRow& row, const QString& column)
{
    // mat_furn is a price per piece and is multiplied here; the other columns already hold the
    // whole amount.
    if (column == core::kBoughtMaterial) return header.quantity * row.amount(QStringLiteral("mat_furn"));
    return row.amount(column);
}

Decimal slotCost(const OrderHeader& header, const TechnologyRow& row, int slot)
{
    return header.quantity * row.amount(priceColumn(slot));
}

Decimal finalPrice(const TechnologyRow& row)
{
    return row.amount(row.technology->finalPrice);
}

// Adds up the same costs that grossOf subtracts, so a change to the cost rule in one must be made
// in the other, or price, purchases and labour no longer agree.
Decimal purchasedOf(const OrderHeader& header, const TechnologyRow& row)
{
    Decimal sum;
    if (profitOf(row).brokering) {
        for (int j = 1; j <= slotsInUse(row); ++j) sum += slotCost(header, row, j);
        return sum;
    }
    for (const QString& column : profitOf(row).costs) sum += costOf(header, row, column);
    return sum;
}

Decimal discountOf(const TechnologyRow& row, const Decimal& percent)
{
    if (!profitOf(row).supplierDiscount) return {};
    return row.amount(QStringLiteral("aut_pretf")).percentOf(percent);
}

}  // namespace

Extras& Extras::operator+=(const Extras& other)
{
    supplement += other.supplement;
    graphics += other.graphics;
    materialMargin += other.materialMargin;
    subcontractMargin += other.subcontractMargin;
    return *this;
}

Decimal OrderValuation::total() const
{
    Decimal sum;
    for (const OrderLine& line : lines) sum += line.labour;
    return sum;
}

int slotsInUse(const TechnologyRow& brokering)
{
    // Keeps slot loops within the existing columns: a count of 7 gives 4 and a negative one gives
    // 0, for which the loops do not run.
    return std::clamp(brokering.suppliers, 0, core::kBrokeringSlots);
}

Decimal grossOf(const OrderHeader& header, const TechnologyRow& row)
{
    // Subtracted one by one from the price, in the description's order.
    Decimal value = finalPrice(row);
    // With a price of 100, quantity 10 and slot prices 3 and 2, the result is 100 - 30 - 20 = 50.
    if (profitOf(row).brokering) {
        for (int j = 1; j <= slotsInUse(row); ++j) value -= slotCost(header, row, j);
        return value;
    }
    for (const QString& column : profitOf(row).costs) value -= costOf(header, row, column);
    return value;
}

Extras extrasOf(const OrderHeader& header, const TechnologyRow& row)
{
    const core::Profit& p = profitOf(row);
    Extras e;
    if (p.supplement) e.supplement = row.amount(QStringLiteral("sup_val"));
    if (p.mockUp) e.graphics = row.amount(QStringLiteral("pret_mac"));
    // The base is the bought material for the whole quantity: 10 pieces at 2.50 with 15 percent
    // give 3.75. Rounding is done per row, before the order sums it.
    if (p.materialMargin)
        e.materialMargin = (header.quantity * row.amount(QStringLiteral("mat_furn")))
                               .percentOf(row.amount(QStringLiteral("mat_proc")), 2);
    if (p.subcontractMargin)
        e.subcontractMargin =
            row.amount(QStringLiteral("man_tert_pret")).percentOf(row.amount(QStringLiteral("man_tert_proc")), 2);
    return e;
}

bool isMousePad(const QString& objectName)
{
    return objectName.trimmed().compare(QLatin1String("MOUSE-PAD"), Qt::CaseInsensitive) == 0;
}

QString modalityOf(const TechnologyRow& row)
{
    const core::Profit& p = profitOf(row);
    switch (p.modalityBy) {
    case core::ProfitModality::ByObject:
        // Without a catalogue name the modality stays empty; such a row is later not taken as the
        // lead for screen printing.
        if (!row.objectName) return {};
        return isMousePad(*row.objectName) ? core::kModalityMousePad : core::kModalityScreen;
    case core::ProfitModality::ByDiaryMark:
        return row.diaries ? core::kModalityDiaries : p.modality;
    case core::ProfitModality::Own:
        break;
    }
    return p.modality;
}

ValuedRow valueRow(const OrderHeader& header, const TechnologyRow& row, const Decimal& supplierDiscountPercent)
{
    ValuedRow v;
    v.technology = row.technology;
    v.modality = modalityOf(row);
    v.clientType = row.clientType;
    v.purchased = purchasedOf(header, row);
    v.own = extrasOf(header, row);
    // The extras leave the row's labour because the order shows them on separate lines: gross 50
    // with extras of 5 gives 45. A negative result is kept.
    v.labour = grossOf(header, row) - v.own.total();
    v.supplierDiscount = discountOf(row, supplierDiscountPercent);
    return v;
}

OrderValuation valueOrder(const OrderRows& order)
{
    std::vector<const TechnologyRow*> rows;
    for (const TechnologyRow& r : order.rows) rows.push_back(&r);
    // The merging below only looks back at lines already made, so a leading row must be met before
    // those that join it. Rows of equal position keep their order from the input.
    std::stable_sort(rows.begin(), rows.end(), [](const TechnologyRow* a, const TechnologyRow* b) {
        return a->technology->profit.position < b->technology->profit.position;
    });

    OrderValuation out;
    // The line that holds the order's screen printing: an object that is no mouse pad, else the
    // carousel row; the manual row joins it.
    std::optional<size_t> objectLead;
    // Leads are kept as indexes because lines grows in the loop, which could invalidate pointers
    // into it.
    std::optional<size_t> carouselLead;
    for (const TechnologyRow* row : rows) {
        ValuedRow v = valueRow(order.header, *row, order.supplierDiscountPercent);
        out.sums += v.own;
        out.supplierDiscount += v.supplierDiscount;

        const core::ScreenRole role = row->technology->profit.screen;
        std::optional<size_t> into;
        if (role == core::ScreenRole::Carousel) into = objectLead;
        if (role == core::ScreenRole::Manual) into = objectLead ? objectLead : carouselLead;
        // With labour of 40 for a screen object, 25 for carousel and 10 for manual, one line of 75
        // results, under the object's modality and client type. If the object is a mouse pad it
        // stays alone, and carousel and manual make a line of 35.
        if (into) {
            out.lines[*into].labour += v.labour;
            out.lines[*into].technologies.push_back(v.technology);
        } else {
            out.lines.push_back({v.modality, v.clientType, v.labour, {v.technology}});
            if (role == core::ScreenRole::Object && v.modality == core::kModalityScreen) objectLead = out.lines.size() - 1;
            // Reached only when the carousel row opened a line itself, not when it joined an
            // object's.
            if (role == core::ScreenRole::Carousel) carouselLead = out.lines.size() - 1;
        }
        out.rows.push_back(std::move(v));
    }

    // Brings back what valueRow took off: price 100, purchases 40 and supplement 10 give lines of
    // 50 and 10, together 60.
    if (!out.sums.supplement.isZero()) out.lines.push_back({core::kModalitySupplement, {}, out.sums.supplement, {}});
    if (!out.sums.graphics.isZero()) out.lines.push_back({core::kModalityGraphics, {}, out.sums.graphics, {}});
    if (!out.sums.materialMargin.isZero() || !out.sums.subcontractMargin.isZero() || !out.supplierDiscount.isZero())
        out.lines.push_back({core::kModalityCommission, {},
                             out.sums.materialMargin + out.sums.subcontractMargin + out.supplierDiscount, {}});
    return out;
}

Decimal commissionLabourOf(const OrderHeader& header, const TechnologyRow& row, const Decimal& supplierDiscountPercent,
                           BrokeringMode mode)
{
    if (profitOf(row).brokering && mode == BrokeringMode::Gresit) {
        // The price counted once for every slot in use, less that slot's cost.
        Decimal value;
        // Price 100 with slot costs 30 and 20 gives 70 + 80 = 150 here, against 50 in the other
        // mode.
        for (int j = 1; j <= slotsInUse(row); ++j) value += finalPrice(row) - slotCost(header, row, j);
        return value;
    }
    // Unlike the labour in valueRow, the extras are not taken off, and the discount is added to
    // the row itself.
    return grossOf(header, row) + discountOf(row, supplierDiscountPercent);
}

Decimal commissionLabour(const OrderRows& order, BrokeringMode mode)
{
    Decimal sum;
    for (const TechnologyRow& row : order.rows)
        sum += commissionLabourOf(order.header, row, order.supplierDiscountPercent, mode);
    return sum;
}

Decimal supplierShare(const OrderHeader& header, const TechnologyRow& brokering, const QString& supplier)
{
    Decimal share;
    const QString wanted = supplier.trimmed();
    for (int j = 1; j <= slotsInUse(brokering); ++j) {
        // Slots count from 1 and the codes from 0. A supplier found in two slots gets both shares:
        // quantity 10, prices 3 and 2 at 10 and 50 percent give 3 + 10 = 13.
        if (brokering.supplierCodes.value(j - 1).trimmed() != wanted) continue;
        share += slotCost(header, brokering, j).percentOf(brokering.amount(percentColumn(j)));
    }
    return share;
}

}  // namespace profit
