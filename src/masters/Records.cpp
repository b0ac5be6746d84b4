/*
 * Turns a TableBinding and the schema catalogue into the SQL that keeps one master table. Columns
 * to list or write are looked up through column(), and values travel as bound parameters.
 * scopeWhere writes the placeholders that bindScope fills, so the two must keep the same order.
 * insert, update and remove each open a transaction and commit as their last step, so a refusal
 * thrown on the way leaves before the commit. update first passes through lockUnchanged, which
 * compares the stored row with the one the user loaded.
 */
#include "masters/Records.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "platform/Dialect.h"
#include "schema/Catalogue.h"

#include <QDate>

#include <cmath>

namespace masters {

using db::ColType;

// Pads first, then tests the digits, then the range. With lastSlot 30, " 7 " becomes "07" and
// passes, while "00" and "31" fail the range. "+5" fails the digit test, although toInt alone
// would read it as 5. Empty text fails on its size before slot[0] is touched.
std::optional<QString> profitSlot(const QString& typed, int lastSlot)
{
    QString slot = typed.trimmed();
    if (slot.size() == 1) slot.prepend(QLatin1Char('0'));
    // The slot names columns of the profit table: two plain digits, nothing read past them.
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (slot.size() != 2 || !digit(slot[0]) || !digit(slot[1])) return std::nullopt;
    const int n = slot.toInt();
    if (n < 1 || n > lastSlot) return std::nullopt;
    return slot;
}

// The lookup goes through b_, which is declared before table_ and so is already filled; binding
// itself has been moved from by then.
RecordStore::RecordStore(TableBinding binding) : b_(std::move(binding)), table_(schema::table(b_.table))
{
    if (!table_) throw std::logic_error(("no table " + b_.table).toStdString());
}

// An unknown name throws before it can become part of an SQL text. The reference points into the
// catalogue's table, not into a copy.
const db::ColumnDef& RecordStore::column(const QString& name) const
{
    const db::ColumnDef* c = table_->column(name);
    if (!c) throw std::logic_error(("no column " + b_.table + '.' + name).toStdString());
    return *c;
}

// Row calls count on b_.key to single out one record: with an empty key a yearly binding would
// match the whole company and year.
QString RecordStore::scopeWhere() const
{
    QStringList parts;
    if (b_.yearly) parts << QStringLiteral("societate=?") << QStringLiteral("ex_fin=?");
    for (const QString& k : b_.key) parts << k + QStringLiteral("=?");
    return parts.join(QStringLiteral(" AND "));
}

// Moves `at` on as it binds, so a caller can bind other values first, as update does. The key
// values must come in the order of b_.key, which is how keyOf builds them.
void RecordStore::bindScope(db::Query& q, int& at, const values::Scope& scope, const QVariantList& key) const
{
    if (b_.yearly) {
        q.bind(at++, scope.company);
        q.bind(at++, scope.year);
    }
    for (const QVariant& v : key) q.bind(at++, v);
}

db::PagedStatement RecordStore::listStatement(const values::Scope& scope, const QStringList& columns, const QString& orderBy,
                                             bool ascending) const
{
    for (const QString& c : columns) column(c);  // names come from the window's own lists
    db::PagedStatement s;
    s.columns = columns;
    s.from = b_.table;
    if (b_.yearly) {
        s.where = QStringLiteral("societate=? AND ex_fin=?");
        s.values = {scope.company, scope.year};
    }
    // A sort column outside the key goes first, with a flag telling whether it may hold null.
    if (!orderBy.isEmpty() && !b_.key.contains(orderBy)) {
        const db::ColumnDef& c = column(orderBy);
        s.order.push_back({c.name, !c.notNull});
    }
    // Without a key the first listed column closes the order, so columns must not be empty in that
    // case.
    const QStringList key = b_.key.isEmpty() ? QStringList{columns.first()} : b_.key;
    // Sorted by a key column, the key keeps its own order after it.
    if (!orderBy.isEmpty() && key.contains(orderBy)) s.order.push_back({column(orderBy).name});
    // The rest of the key breaks ties. Ordered by "nume" with key "agent", the order is nume,
    // agent, so two agents of one name keep a fixed place and paging neither skips nor repeats
    // them. Ordered by "agent", this loop adds nothing.
    for (const QString& k : key)
        if (k != orderBy) s.order.push_back({column(k).name});
    s.ascending = ascending;
    return s;
}

std::optional<values::Record> RecordStore::load(const values::Scope& scope, const QVariantList& key) const
{
    return load(db::connection(), scope, key);
}

std::optional<values::Record> RecordStore::load(QSqlDatabase conn, const values::Scope& scope, const QVariantList& key,
                                                db::Plan plan) const
{
    return read(conn, scope, key, false, plan);
}

// The shared reader behind load and lockUnchanged; `hold` adds the engine's row-locking text to
// the end of the SELECT. No matching row gives nullopt.
std::optional<values::Record> RecordStore::read(QSqlDatabase conn, const values::Scope& scope, const QVariantList& key,
                                                bool hold, db::Plan plan) const
{
    // Generated and unread columns never enter the record. The order of names is also the order of
    // the result, which is why value i belongs to names[i] below.
    QStringList names;
    for (const db::ColumnDef& c : table_->columns)
        if (!c.generated() && !b_.unread.contains(c.name, Qt::CaseInsensitive)) names << c.name;
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                          .arg(names.join(QStringLiteral(", ")), b_.table, scopeWhere(),
                               hold ? db::dialect::holdRows(db::dialect::engineOf(conn), b_.table) : QString()),
                plan);
    int at = 0;
    bindScope(q, at, scope, key);
    if (!q.run().next()) return std::nullopt;
    values::Record r;
    for (int i = 0; i < names.size(); ++i) r.insert(names[i], q.value(i));
    return r;
}

bool RecordStore::exists(const values::Scope& scope, const QVariantList& key) const
{
    db::Query q(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(b_.table, scopeWhere()));
    int at = 0;
    bindScope(q, at, scope, key);
    return q.run().next();
}

QVariantList RecordStore::keyOf(const values::Record& r) const
{
    QVariantList key;
    for (const QString& k : b_.key) key << r.value(k);
    return key;
}

void RecordStore::insert(const values::Scope& scope, const values::Record& values) const
{
    db::Transaction tx;
    // Catches the usual duplicate before any writing. Another session can still insert the same
    // key after this look, which is why the DuplicateKey error below ends in the same message.
    if (exists(scope, keyOf(values)))
        throw values::Refused(QStringLiteral("Exista deja o inregistrare cu acest cod!"));
    QStringList names, marks;
    QVariantList all;
    if (b_.yearly) {
        names << QStringLiteral("societate") << QStringLiteral("ex_fin");
        all << scope.company << scope.year;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A record that came from a load carries these two columns as well. The scope's values,
        // added above, win, and naming a column twice would make the INSERT invalid.
        if (b_.yearly && (it.key() == QLatin1String("societate") || it.key() == QLatin1String("ex_fin")))
            continue;
        names << column(it.key()).name;
        all << it.value();
    }
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    db::Query ins(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(b_.table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (int i = 0; i < all.size(); ++i) ins.bind(i, all[i]);
    try {
        ins.run();
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey)
            throw values::Refused(QStringLiteral("Exista deja o inregistrare cu acest cod!"));
        throw;
    }
    tx.commit();
}

values::Record RecordStore::lockUnchanged(QSqlDatabase conn, const values::Scope& scope, const QVariantList& key,
                                  const values::Record& loaded, const QStringList& columns) const
{
    // Nobody changes the row between this look and the save: PostgreSQL holds it as it is read,
    // SQLite's writing transaction holds the whole file. Read that way, the row is neither
    // written again nor passed through the table's update triggers.
    const std::optional<values::Record> stored = read(conn, scope, key, true);
    if (!stored) throw values::Refused(values::kGoneMeanwhile);
    // An empty `loaded` skips the comparison, and a column missing from it is passed over. The
    // rest are compared as the text toText gives for the column's type, so two variants with the
    // same text count as unchanged.
    if (!loaded.isEmpty())
        for (const QString& c : columns)
            if (loaded.contains(c) && values::toText(column(c), stored->value(c)) != values::toText(column(c), loaded.value(c)))
                throw values::ChangedMeanwhile();
    return *stored;
}

void RecordStore::update(const values::Scope& scope, const QVariantList& loadedKey, const values::Record& values,
                         const values::Record& loaded) const
{
    QStringList sets;
    QVariantList all;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The key of a loaded record is not changed by a save: it addresses the record.
        if (b_.key.contains(it.key()) || it.key() == QLatin1String("societate") || it.key() == QLatin1String("ex_fin"))
            continue;
        sets << column(it.key()).name + QStringLiteral("=?");
        all << it.value();
    }
    // With nothing but key or scope columns given, no transaction is opened and the stored row is
    // not checked.
    if (sets.isEmpty()) return;
    db::Transaction tx;
    QStringList written;
    for (auto it = values.cbegin(); it != values.cend(); ++it) written << it.key();
    // Must stay inside the transaction and ahead of the UPDATE, since the lock it takes lasts only
    // until the transaction ends.
    lockUnchanged(db::connection(), scope, loadedKey, loaded, written);
    db::Query upd(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(b_.table, sets.join(QStringLiteral(", ")), scopeWhere()));
    int at = 0;
    // The SET placeholders stand before the WHERE ones, so they are bound first. With two changed
    // columns they take positions 0 and 1, and a yearly table then has the company at 2, the year
    // at 3 and the key from 4.
    for (const QVariant& v : all) upd.bind(at++, v);
    bindScope(upd, at, scope, loadedKey);
    upd.run();
    tx.commit();
}

void RecordStore::remove(const values::Scope& scope, const QVariantList& loadedKey,
                         const std::vector<Reference>& references) const
{
    // The reference checks and the DELETE share one transaction, and the first holder found throws
    // before anything is deleted.
    db::Transaction tx;
    for (const Reference& r : references) {
        QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(r.table, r.column);
        if (r.sameScope && b_.yearly) sql += QStringLiteral(" AND societate=? AND ex_fin=?");
        // One holder is enough to refuse. A code many parties carry would otherwise send every
        // one of them, and on a server each row is read from the table for its row policy.
        db::Query q(sql + QStringLiteral(" LIMIT 1"));
        int at = 0;
        const db::TableDef* holder = schema::table(r.table);
        const db::ColumnDef* held = holder ? holder->column(r.column) : nullptr;
        // Codes are kept as text in the tables that refer to them (an agent's number, say).
        const bool asText = held && held->type == ColType::Text;
        // Only the first key value is compared, so references suit tables whose key is a single
        // column. An agent 12 is looked for as "12" in a text column and as the loaded value
        // otherwise, also when the catalogue lacks the holder.
        q.bind(at++, asText ? QVariant(loadedKey.value(0).toString().trimmed()) : loadedKey.value(0));
        if (r.sameScope && b_.yearly) {
            q.bind(at++, scope.company);
            q.bind(at++, scope.year);
        }
        if (q.run().next())
            throw values::Refused(QStringLiteral("Inregistrarea este folosita in %1; nu se poate sterge!").arg(r.label));
    }
    db::Query del(QStringLiteral("DELETE FROM %1 WHERE %2").arg(b_.table, scopeWhere()));
    int at = 0;
    bindScope(del, at, scope, loadedKey);
    del.run();
    tx.commit();
}

}  // namespace masters
