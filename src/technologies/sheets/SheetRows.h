#pragma once
// A technology row of a document, saved and deleted by one protocol for every sheet: in one
// transaction, keyed by the document the register handed over, the row written in place, the
// totals summed again and the header written in place. Columns go by name, from the catalogue's
// description of the row table.

#include "documents/DocumentRules.h"
#include "technologies/pricing/SheetPricing.h"

#include <functional>
#include <optional>

namespace technologies {

using documents::DocumentKey;
using documents::Side;
using documents::Technology;
using values::Record;
using values::Scope;

// The document's row of the technology, as stored; nothing when it has none.
std::optional<Record> loadRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key);

// What a sheet shows of its document, as stored: the header (as the register loaded it), the
// technology's row and its further rows (digital finishing). A save or deletion writes only while
// the stored document still holds them.
struct ShownRows {
    Record header;
    std::optional<Record> row;
    QStringList further;  // each further row as text, to compare
};
// The row and further rows as stored now, with `header`. Throws DbError.
ShownRows loadShown(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const Record& header);

// What a save or deletion left: what is stored now, and the totals it summed into the header.
struct Written {
    ShownRows shown;
    documents::Totals totals;
};

// Writes the document's row of the technology from `row` (its columns by name, the others as a
// new row starts them; the key is the document's): the stored row changed in place, or a first
// one added. The header is written in place from `header`, with the totals of every saved row.
// Refused when the document is validated (for everyone), when the header is gone, and when
// another workstation changed the header's typed columns, the row or its further rows since
// `shown`; nothing is kept when any step fails. `alsoWrite` writes the technology's further rows
// (digital finishing) in the same transaction, after the row's old further rows are gone. The
// header held and compared with the totals read, the row, and the header: three statements,
// and the further rows' own. Throws DbError.
using FurtherRows = std::function<void(QSqlDatabase conn, Side side, const DocumentKey& key)>;
Written saveRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const ShownRows& shown,
                const Record& row, const documents::Header& header, const FurtherRows& alsoWrite = {});

// Deletes the document's row of the technology (and its further rows) and writes the header in
// place from `header` with no technology named, with the totals of the rows left. Refused as a
// save is. Throws DbError.
Written deleteRow(QSqlDatabase conn, Side side, const Technology& t, const DocumentKey& key, const ShownRows& shown,
                  documents::Header header);

// The equipment of a company and year, by name.
struct Equipment {
    QString code;
    QString name;
};
std::vector<Equipment> equipment(QSqlDatabase conn, const Scope& scope);
// The agent's floor of the mark-up on procured material (RAgenti.proc_mat); nothing without one.
std::optional<double> markupFloor(QSqlDatabase conn, const Scope& scope, const QString& agent);

// The daily norm of an equipment; nothing for no equipment or one not found.
std::optional<pricing::Norm> norm(QSqlDatabase conn, const Scope& scope, const QString& code);

}  // namespace technologies
