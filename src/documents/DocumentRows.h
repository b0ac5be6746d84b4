#pragma once
// Where a document's rows stand and how they are addressed: the key's condition and its values,
// the row tables of a side and technology (the technology's row, then its further rows), and the
// copy of a document's rows from one table and key to another. Deletion, the loader, the sheets
// and order generation go through here; the tables come from the technologies' descriptions and
// the columns from the catalogue, never from a list of their own.

#include "documents/Technologies.h"
#include "platform/Db.h"
#include "values/Values.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

namespace documents {

using values::Record;
using values::Scope;

// A stored document: company, year, date and number.
struct DocumentKey {
    QString company;
    QString year;
    QDate date;
    qint64 number = 0;

    bool isSet() const { return number > 0 && date.isValid(); }
    Scope scope() const { return {company, year}; }
    bool operator==(const DocumentKey&) const = default;
};

// The key's condition, its values bound in the order keyValues gives them.
inline const QString kKeyWhere = QStringLiteral("societate=? AND ex_fin=? AND data_com=? AND nr_com=?");
QVariantList keyValues(const DocumentKey& key);
void bindKey(db::Query& q, int& at, const DocumentKey& key);
// The rows of one document in the table `alias`, joined to the one in `other`.
QString sameDocument(const QString& alias, const QString& other = QStringLiteral("h"));

// The table of the technology's further rows (digital finishing); empty when it has none.
QString furtherTable(Side side, const Technology& t);
// The technology's row table, then its further rows' table when it has one.
QStringList rowTables(Side side, const Technology& t);
// Every row table of the side, in the descriptions' order.
QStringList rowTables(Side side);

// The source document's row of `from` written into `to` under the key `target`, every column of
// the source by name (the catalogue's description of `from`), in one INSERT ... SELECT: the key
// columns take the target key, `set` columns the values given, `leftOut` columns the target's
// defaults. The caller's transaction holds it. Nothing is written when the source has no row.
// Returns the rows written. Throws DbError; std::logic_error when `to` lacks a column of `from`.
struct CopyRule {
    Record set;
    QStringList leftOut;
};
int copyRow(QSqlDatabase conn, const QString& from, const DocumentKey& source, const QString& to,
            const DocumentKey& target, const CopyRule& rule = {});

// The rows of the technologies a document has (its row and its further rows) copied from one side
// and key to another, in the descriptions' order.
void copyRows(QSqlDatabase conn, Side fromSide, const DocumentKey& source, Side toSide, const DocumentKey& target,
              const std::vector<const Technology*>& technologies);

}  // namespace documents
