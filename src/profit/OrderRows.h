#pragma once
// An order as the profit and the commissions value it: its header and its technology rows, each
// row holding the amounts its technology's description names, as exact decimals. The reader fills
// them from the database (profit/ReadOrders.h); the tests build them by hand.

#include "core/Decimal.h"
#include "core/Technologies.h"
#include "documents/DocumentRows.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace profit {

using core::Decimal;
// An order's full key: company, year, date and number.
using OrderKey = documents::DocumentKey;

struct OrderHeader {
    OrderKey key;
    QString client;       // Comenzi.client
    QString clientName;   // RClienti.denumire of the order's company and year; blank when none
    QString author;       // Comenzi.utiliz
    QString authorName;   // Trim(nume) + " " + Trim(prenume) of the author's RAgenti row; blank when none
    QString title;        // Comenzi.denumire
    QString invoiced;     // Comenzi.factura: "D" or "N"
    Decimal quantity;     // Comenzi.cantitate: q of every cost and margin
    Decimal price;        // Comenzi.pret_com
};

// One technology row of an order.
struct TechnologyRow {
    const core::Technology* technology = nullptr;
    // The columns of core::profitAmountColumns(*technology), by name; a column missing reads 0.
    QHash<QString, Decimal> amounts;
    QString clientType;  // cli_tip: "A" agency, "F" final client
    // Objects (OBI): the object's code and its trimmed catalogue name; nullopt when the catalogue
    // of the order's company and year has no such code.
    QString object;
    std::optional<QString> objectName;
    // Brokering (INT): the slots in use (nr_furn), the slots' supplier codes (furnizor1..4, trimmed)
    // and the diaries-and-calendars mark (ag_cal "1").
    int suppliers = 0;
    QStringList supplierCodes;
    bool diaries = false;

    Decimal amount(const QString& column) const { return amounts.value(column); }
};

struct OrderRows {
    OrderHeader header;
    std::vector<TechnologyRow> rows;  // at most one per technology, in core::profitOrder()
    // The company's supplier discount (RSocietati.disc_furn), percent.
    Decimal supplierDiscountPercent;
};

}  // namespace profit
