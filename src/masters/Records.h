#pragma once
// Widget-free keeping of one master table: list, load, insert, update and delete, always by the
// key of the record that was loaded, every value bound and converted by the column's type.

#include "core/Display.h"
#include "platform/Db.h"
#include "platform/KeysetModel.h"
#include "platform/MessageKinds.h"
#include "platform/TableDef.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace masters {

// Where the rows live: a company and financial year, or nowhere in particular (global tables).
struct Scope {
    QString company;
    QString year;
};

struct TableBinding {
    QString table;           // a catalogue table
    bool yearly = true;      // rows kept per company and year (societate, ex_fin first)
    QStringList key;         // the key columns after societate, ex_fin
};

using Record = QMap<QString, QVariant>;  // column -> value

// A table and column that hold a record's code: while a row there does, the record stays.
struct Reference {
    QString table;
    QString column;
    bool sameScope = true;  // compare within the record's company and year
    QString label;          // what the user is told holds it
};

// Why an operation did not go through, in the words the user reads; a member's own rule may
// give the box's icon and title too (empty: the window's save-error title, critical icon).
struct Refused : std::runtime_error {
    explicit Refused(const QString& text, const QString& title = QString(), ui::Icon icon = ui::Icon::Critical,
                     const QString& focus = QString())
        : std::runtime_error(text.toStdString()), message(text), title(title), icon(icon), focus(focus)
    {
    }
    QString message;
    QString title;
    ui::Icon icon;  // None: a plain notice under the application's title
    QString focus;  // the control to put right
};

// The words of a save or deletion whose record another workstation deleted meanwhile.
inline const QString kGoneMeanwhile = QStringLiteral("Inregistrarea nu mai exista (a fost stearsa intre timp).");

// The words of a save whose record another workstation changed after it was loaded.
inline const QString kChangedMeanwhile = QStringLiteral(
    "Inregistrarea a fost modificata de alt utilizator dupa ce a fost afisata; nu s-a salvat nimic.\n"
    "Selectati-o din nou din lista si refaceti modificarile.");

// A save refused because the stored record is no longer the one loaded.
struct ChangedMeanwhile : Refused {
    ChangedMeanwhile() : Refused(kChangedMeanwhile, QString(), ui::Icon::Exclamation) {}
};

// Box text to stored value by the column's type: text trimmed, numbers with "." decimals, dates
// dd.MM.yyyy (empty: no date). The one rule for every typed value: no NaN or infinity, no number
// below 0 unless the column may hold one, no more decimals than the column keeps (never rounded),
// dates within 1900-2099. Throws Refused naming the field when the text does not fit.
QVariant toValue(const db::ColumnDef& column, const QString& text, const QString& fieldLabel);
// Stored value to box text, by the kind of value the column holds.
core::ValueKind kindOf(const db::ColumnDef& column);
QString toText(const db::ColumnDef& column, const QVariant& value);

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
    db::PagedStatement listStatement(const Scope& scope, const QStringList& columns, const QString& orderBy,
                                     bool ascending) const;

    std::optional<Record> load(const Scope& scope, const QVariantList& key) const;
    std::optional<Record> load(QSqlDatabase conn, const Scope& scope, const QVariantList& key) const;
    bool exists(const Scope& scope, const QVariantList& key) const;

    // Each in one transaction. insert refuses a key that exists; update and remove act on the
    // key the record was loaded with.
    void insert(const Scope& scope, const Record& values) const;
    // `loaded` is the record as it was loaded: when the stored row no longer holds it in the
    // columns the save writes, the save is refused (kChangedMeanwhile) and nothing is written.
    void update(const Scope& scope, const QVariantList& loadedKey, const Record& values,
                const Record& loaded = {}) const;
    void remove(const Scope& scope, const QVariantList& loadedKey,
                const std::vector<Reference>& references = {}) const;

    QVariantList keyOf(const Record& r) const;

    // Inside a transaction on `conn`: locks the stored row of the key until the transaction ends
    // and refuses when it is gone (kGoneMeanwhile), or when it differs from `loaded` in one of
    // `columns` (ChangedMeanwhile). Returns the stored row.
    Record lockUnchanged(QSqlDatabase conn, const Scope& scope, const QVariantList& key, const Record& loaded,
                         const QStringList& columns) const;

private:
    QString scopeWhere() const;  // "societate=? AND ex_fin=? AND k1=? ..."
    void bindScope(db::Query& q, int& at, const Scope& scope, const QVariantList& key) const;

    TableBinding b_;
    const db::TableDef* table_;
};

}  // namespace masters
