#pragma once
// What the digital sheet reads of its price tables (the digital paper dictionaries, one list for
// every company and year; paper, film and cutting prices, labour breaks and finishing operations
// of the company and year), and the document's finishing operations it keeps beside its row.

#include "technologies/pricing/DigitalPricing.h"
#include "technologies/sheets/OffsetLookups.h"
#include "technologies/sheets/SheetRows.h"

#include <array>

namespace technologies::digital {

using offset::Named;

// By name, then code.
std::vector<Named> paperTypes(QSqlDatabase conn);
std::vector<Named> paperFormats(QSqlDatabase conn);
std::vector<Named> paperThicknesses(QSqlDatabase conn);
std::vector<Named> films(QSqlDatabase conn, const Scope& scope);
std::vector<Named> cuts(QSqlDatabase conn, const Scope& scope);

// The price of one sheet of the paper; a film's price per square centimetre; a cutting's price.
// Nothing without the row.
std::optional<double> paperPrice(QSqlDatabase conn, const Scope& scope, const QString& type, const QString& format,
                                 const QString& thickness);
std::optional<double> filmPrice(QSqlDatabase conn, const Scope& scope, const QString& film);
std::optional<double> cutPrice(QSqlDatabase conn, const Scope& scope, const QString& cut);

// The labour breaks of a price column (1 to 8), in ascending quantity; none for column 0.
std::vector<pricing::Break> labourBreaks(QSqlDatabase conn, const Scope& scope, int column);

// A finishing operation of the company and year, priced per piece.
struct Operation {
    QString code;
    QString name;
    double price = 0;
};
// By name, then code.
std::vector<Operation> operations(QSqlDatabase conn, const Scope& scope);

// A document's finishing: the pieces and up to fifteen operations, each with its price as it was
// priced. A row keeps its code and price when the operation is renamed or deleted since.
struct FinishingRow {
    QString code;  // empty: no operation
    double price = 0;
    bool operator==(const FinishingRow&) const = default;
};
struct Finishing {
    double pieces = 0;
    std::array<FinishingRow, pricing::digital::kFinishingRows> rows{};
    // The finishing labour: always the rows' prices added.
    double total() const;
    bool operator==(const Finishing&) const = default;
};

// The document's stored finishing; empty without a row.
Finishing loadFinishing(QSqlDatabase conn, Side side, const DocumentKey& key);
// The stored row's columns by name, the total computed from the rows. Refused, naming `focus`,
// when a value does not fit its column.
Record finishingColumns(const Finishing& f, const QString& focus);
// Inside the caller's transaction, once the document's old finishing is gone.
void insertFinishing(QSqlDatabase conn, Side side, const DocumentKey& key, const Record& columns);

}  // namespace technologies::digital
