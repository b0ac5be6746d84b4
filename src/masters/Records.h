#pragma once
// Widget-free keeping of one master table: list, load, insert, update and delete, always by the
// key of the record that was loaded, every value bound and converted by the column's type.

#include "platform/Db.h"
#include "platform/KeysetModel.h"
#include "platform/TableDef.h"
#include "values/Values.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace masters {

struct TableBinding {
    QString table;           // a catalogue table
    bool yearly = true;      // rows kept per company and year (societate, ex_fin first)
    QStringList key;         // the key columns after societate, ex_fin
    QStringList unread;      // columns a load leaves out: values not every login may read
};

// A table and column that hold a record's code: while a row there does, the record stays.
struct Reference {
    QString table;
    QString column;
    bool sameScope = true;  // compare within the record's company and year
    QString label;          // what the user is told holds it
};

// A slot of the monthly profit table as typed in a "Cod profit lunar:" box: two digits from "01" to
// the last slot, a single digit taking its leading zero ("5" is "05"). Nothing for any other text.
std::optional<QString> profitSlot(const QString& typed, int lastSlot);

class RecordStore {
public:
    explicit RecordStore(TableBinding binding);

    const TableBinding& binding() const { return b_; }
    const db::TableDef& table() const { return *table_; }
    const db::ColumnDef& column(const QString& name) const;

    // The rows of the scope, the given columns, ordered by one of them and then by the key
    // (names checked against the catalogue, never taken from typed text), read in pages.
    db::PagedStatement listStatement(const values::Scope& scope, const QStringList& columns,
                                     const QString& orderBy, bool ascending) const;

    std::optional<values::Record> load(const values::Scope& scope, const QVariantList& key) const;
    // `plan`: db::Plan::Kept where the table's row rules cost a limited login more to plan than
    // the row costs to read (an invoice's header).
    std::optional<values::Record> load(QSqlDatabase conn, const values::Scope& scope, const QVariantList& key,
                                       db::Plan plan = db::Plan::EachRun) const;
    bool exists(const values::Scope& scope, const QVariantList& key) const;

    // Each in one transaction. insert refuses a key that exists; update and remove act on the
    // key the record was loaded with.
    void insert(const values::Scope& scope, const values::Record& values) const;
    // `loaded` is the record as it was loaded: when the stored row no longer holds it in the
    // columns the save writes, the save is refused (kChangedMeanwhile) and nothing is written.
    void update(const values::Scope& scope, const QVariantList& loadedKey, const values::Record& values,
                const values::Record& loaded = {}) const;
    void remove(const values::Scope& scope, const QVariantList& loadedKey,
                const std::vector<Reference>& references = {}) const;

    QVariantList keyOf(const values::Record& r) const;

    // Inside a transaction on `conn`: locks the stored row of the key until the transaction ends
    // and refuses when it is gone (kGoneMeanwhile), or when it differs from `loaded` in one of
    // `columns` (ChangedMeanwhile). Returns the stored row.
    values::Record lockUnchanged(QSqlDatabase conn, const values::Scope& scope, const QVariantList& key,
                                 const values::Record& loaded, const QStringList& columns) const;

private:
    // `hold`: the row stays locked until the transaction ends.
    std::optional<values::Record> read(QSqlDatabase conn, const values::Scope& scope, const QVariantList& key,
                                       bool hold, db::Plan plan = db::Plan::EachRun) const;
    QString scopeWhere() const;  // "societate=? AND ex_fin=? AND k1=? ..."
    void bindScope(db::Query& q, int& at, const values::Scope& scope, const QVariantList& key) const;

    TableBinding b_;
    const db::TableDef* table_;
};

}  // namespace masters
