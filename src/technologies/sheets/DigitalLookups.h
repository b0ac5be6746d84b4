#pragma once
// The digital sheet's finishing operations: those of the company and year, priced per piece, and
// the document's, kept beside its row. Its paper, film, cutting and labour tables are read as
// offset's are (offset::digitalTables()).

#include "technologies/pricing/DigitalPricing.h"
#include "technologies/sheets/OffsetLookups.h"
#include "technologies/sheets/SheetRows.h"

#include <array>

namespace technologies::digital {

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
