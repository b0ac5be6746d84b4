/*
 * Reads and writes price rows through SQL assembled from a RowsDef, and the single supplementary
 * row of a company and year. One statement serves both paged and whole reading, and its column
 * order is what the row readers rely on. Writes run in a transaction: changes and deletions first
 * compare the stored row with the one the editor loaded, then come the refusals, the write and the
 * commit. Placeholders are bound by position, so each clause and its values have to be built in
 * the same order.
 */
#include "technologies/editors/PriceRows.h"

#include "masters/Records.h"
#include "platform/Numbering.h"
#include "schema/Catalogue.h"

namespace editors {

namespace {

// A table the schema does not know stops here with logic_error, before any SQL names it. Whether
// rows belong to a company and year comes from the schema, not from the RowsDef.
masters::RecordStore storeOf(const RowsDef& s)
{
    const db::TableDef* t = schema::table(s.table);
    if (!t) throw std::logic_error(("no table " + s.table).toStdString());
    return masters::RecordStore({s.table, t->yearly, s.key});
}

QString marks(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) out << QStringLiteral("?");
    return out.join(QStringLiteral(", "));
}

// Positions count from 0, so the list must follow the order of the question marks in the finished
// SQL.
void bindAll(db::Query& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
}

}  // namespace

// With the key {fel, tip} and the kind fel this gives tip; without a kind it gives the first key
// column.
QString RowsDef::code() const
{
    for (const QString& k : key)
        if (k != kind) return k;
    return {};
}

QString Box::title() const
{
    if (!spoken.isEmpty()) return spoken;
    QString t = label.trimmed();
    if (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

QVariant typedValue(const db::ColumnDef& column, const Box& box, const QString& text)
{
    if (!text.isEmpty() && text.trimmed().isEmpty())
        throw Refused(QStringLiteral("%1: completati o valoare, nu doar spatii!").arg(box.title()), QString(),
                      ui::Icon::Exclamation, box.name);
    // The conversion knows only the spoken title, so the control's name is added to its refusal
    // here and the same exception goes on to the caller.
    try {
        return values::toValue(column, text.isEmpty() ? QStringLiteral("0") : text, box.title());
    } catch (Refused& e) {
        e.focus = box.name;
        throw;
    }
}

QString normalisedText(const db::ColumnDef& column, const QString& text)
{
    if (text.isEmpty()) return QStringLiteral("0");
    // Blanks and non-numeric columns go back untouched; only numbers have a stored form to show.
    if (text.trimmed().isEmpty() || values::kindOf(column) != core::ValueKind::Number) return text;
    try {
        return values::toText(column, values::toValue(column, text, QString()));
    } catch (const Refused&) {
        return text;
    }
}

// With width 2, " 7 " becomes "07" and "123" stays "123"; a width of 0 only trims.
QString zeroFilled(const QString& text, int width)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() >= width) return t.isEmpty() ? text : t;
    return QString(width - t.size(), QLatin1Char('0')) + t;
}

// The member s_ is declared before store_, so it is already filled when storeOf reads it. Swapping
// the two declarations would build the store from an empty definition.
PriceRows::PriceRows(RowsDef def) : s_(std::move(def)), store_(storeOf(s_))
{
    for (const QString& c : s_.columns) store_.column(c);  // names are our own, checked once
}

QString PriceRows::where() const
{
    QStringList parts;
    if (yearly()) parts << QStringLiteral("societate=?") << QStringLiteral("ex_fin=?");
    for (const QString& k : s_.key) parts << k + QStringLiteral("=?");
    return parts.join(QStringLiteral(" AND "));
}

// Mirrors where(): company, year, then the key values in the order of RowsDef::key. A change to
// one needs the same change in the other.
QVariantList PriceRows::whereValues(const Scope& scope, const QVariantList& key) const
{
    QVariantList out;
    if (yearly()) out << scope.company << scope.year;
    return out + key;
}

QVariantList PriceRows::keyOf(const Record& r) const
{
    return store_.keyOf(r);
}

// Compares the text form of each key column rather than the variants, so a value typed in a box
// and one read from the database match when they stand for the same stored value.
bool PriceRows::sameKey(const Record& a, const Record& b) const
{
    for (const QString& k : s_.key)
        if (values::toText(column(k), a.value(k)) != values::toText(column(k), b.value(k))) return false;
    return true;
}

db::PagedStatement PriceRows::listStatement(const Scope& scope, const QVariant& kind) const
{
    db::PagedStatement st;
    for (const QString& c : s_.columns) st.columns << QStringLiteral("p.") + c;
    st.from = s_.table + QStringLiteral(" p");
    // Each lookup gets its own alias, d0, d1 and so on, so two lookups may join the same
    // dictionary. For a column tip the join reads LEFT JOIN PHartie_tip d0 ON d0.tip=p.tip.
    for (int i = 0; i < int(s_.lookups.size()); ++i) {
        const Lookup& l = s_.lookups[i];
        const QString alias = QStringLiteral("d%1").arg(i);
        st.columns << QStringLiteral("COALESCE(%1.%2, '0')").arg(alias, l.name);
        // A left join keeps a price row whose code is missing from the dictionary; an inner join
        // would hide it from the editor.
        st.from += QStringLiteral(" LEFT JOIN %1 %2 ON %2.%3=p.%4").arg(l.dictionary, alias, l.code, l.column);
        // The kind belongs to the join condition: in WHERE it would drop the rows that found no
        // dictionary entry.
        if (!s_.kind.isEmpty()) st.from += QStringLiteral(" AND %1.%2=p.%2").arg(alias, s_.kind);
    }
    QStringList where;
    if (yearly()) {
        where << QStringLiteral("p.societate=?") << QStringLiteral("p.ex_fin=?");
        st.values << scope.company << scope.year;
    }
    // Company and year are added before the kind, both in the text and in the values.
    if (!s_.kind.isEmpty()) {
        where << QStringLiteral("p.%1=?").arg(s_.kind);
        st.values << kind;
    }
    st.where = where.join(QStringLiteral(" AND "));
    // The table's unique key after the company and year: its index serves every page.
    for (const QString& k : s_.key) st.order.push_back({QStringLiteral("p.") + k});
    return st;
}

// Reads by position, so it has to walk the columns and then the lookups exactly as listStatement
// adds them.
Record PriceRows::listedRow(const db::KeysetModel& list, int row) const
{
    Record r;
    int at = 0;
    for (const QString& c : s_.columns) r.insert(c, list.value(row, at++));
    for (const Lookup& l : s_.lookups) r.insert(l.shown(), list.value(row, at++).toString().trimmed());
    return r;
}

std::vector<Record> PriceRows::list(const Scope& scope, const QVariant& kind) const
{
    const db::PagedStatement st = listStatement(scope, kind);
    QStringList order;
    for (const db::OrderKey& k : st.order) order << k.expr;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(st.columns.join(QStringLiteral(", ")), st.from);
    // A table that is neither yearly nor split by kind has no condition at all.
    if (!st.where.isEmpty()) sql += QStringLiteral(" WHERE ") + st.where;
    // The order comes from the key, so a RowsDef needs at least one key column for this SQL to be
    // valid.
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    db::Query q(sql);
    bindAll(q, st.values);
    q.run();
    std::vector<Record> rows;
    while (q.next()) {
        Record r;
        int at = 0;
        for (const QString& c : s_.columns) r.insert(c, q.value(at++));
        for (const Lookup& l : s_.lookups) r.insert(l.shown(), q.text(at++).trimmed());
        rows.push_back(std::move(r));
    }
    return rows;
}

// Asks the references in their listed order and stops at the first that holds the code. An empty
// answer means nobody does, so each Reference needs a label that is not empty.
QString PriceRows::holderOf(const Scope& scope, const QVariant& code, const QVariant& kind) const
{
    for (const Reference& r : s_.heldBy) {
        // Company and year narrow the search only when the reference shares the scope and this
        // table is yearly; otherwise a holder in any year counts.
        const bool scoped = r.sameScope && yearly();
        QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(r.table, r.column);
        QVariantList values = {code};
        if (!s_.kind.isEmpty()) {
            sql += QStringLiteral(" AND %1=?").arg(s_.kind);
            values << kind;
        }
        if (scoped) {
            sql += QStringLiteral(" AND societate=? AND ex_fin=?");
            values << scope.company << scope.year;
        }
        db::Query q(sql + QStringLiteral(" LIMIT 1"));
        bindAll(q, values);
        if (q.run().next()) return r.label;
    }
    return {};
}

void PriceRows::refuseBadBand(const Scope& scope, const Record& values, const Record* loaded) const
{
    if (!s_.bands) return;
    const Bands& b = *s_.bands;
    const double lower = values.value(b.lower).toDouble(), upper = values.value(b.upper).toDouble();
    // Equal bounds pass: a band may cover a single point.
    if (lower > upper) throw Refused(b.reversed, QString(), ui::Icon::Exclamation, b.upper);
    // Two workstations adding bands at once meet here, one after the other, so neither misses
    // the other's band. A few dozen bands a year: read whole, in the caller's transaction.
    db::serialiseSeries(db::connection(), s_.table, scope.company, scope.year);
    for (const Record& r : list(scope)) {
        // The row being changed is skipped, or narrowing 10-20 to 10-15 would clash with its own
        // stored bounds.
        if (loaded && sameKey(r, *loaded)) continue;
        // Touching bounds count as shared. Against a stored 10-20, a new 20-30 is refused since 10
        // <= 30 and 20 <= 20, while 21-30 passes since 21 <= 20 fails.
        if (r.value(b.lower).toDouble() <= upper && lower <= r.value(b.upper).toDouble())
            throw Refused(b.overlapping.arg(values::toText(column(b.lower), r.value(b.lower)),
                                            values::toText(column(b.upper), r.value(b.upper))),
                          QString(), ui::Icon::Exclamation, b.lower);
    }
}

void PriceRows::refuseTakenValue(const Scope& scope, const Record& values, const Record* loaded) const
{
    if (s_.distinct.isEmpty()) return;
    // Two workstations saving one name at once: the second waits for the first and then sees it.
    db::serialiseSeries(db::connection(), s_.table, scope.company, scope.year);
    // The kind is not part of this search, so a value taken under one kind is refused under the
    // others as well.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(s_.key.join(QStringLiteral(", ")), s_.table, s_.distinct);
    QVariantList bound = {values.value(s_.distinct)};
    if (yearly()) {
        sql += QStringLiteral(" AND societate=? AND ex_fin=?");
        bound << scope.company << scope.year;
    }
    db::Query q(sql);
    bindAll(q, bound);
    q.run();
    while (q.next()) {
        Record other;
        for (int i = 0; i < s_.key.size(); ++i) other.insert(s_.key[i], q.value(i));
        // For an insert there is no loaded row, so the first row found is already a clash.
        if (!loaded || !sameKey(other, *loaded))
            throw Refused(s_.duplicate, QString(), ui::Icon::Exclamation, s_.distinct);
    }
}

void PriceRows::insert(const Scope& scope, const Record& values) const
{
    QStringList names;
    QVariantList all;
    if (yearly()) {
        names << QStringLiteral("societate") << QStringLiteral("ex_fin");
        all << scope.company << scope.year;
    }
    for (const QString& c : s_.columns) {
        names << c;
        all << values.value(c);
    }
    db::Transaction tx;
    // Gives the refusal before the other checks run; the catch around the INSERT covers a key that
    // another workstation adds after this look.
    if (store_.exists(scope, keyOf(values))) throw Refused(s_.duplicate, QString(), ui::Icon::Exclamation);
    refuseBadBand(scope, values, nullptr);
    refuseTakenValue(scope, values, nullptr);
    db::Query ins(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(s_.table, names.join(QStringLiteral(", ")), marks(int(names.size()))));
    bindAll(ins, all);
    try {
        ins.run();
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey) throw Refused(s_.duplicate, QString(), ui::Icon::Exclamation);
        throw;
    }
    tx.commit();
}

// The key may change too, so the loaded key finds the row and the new one is among the values
// written. The lock comes first, so the checks after it judge a row that is still as the editor
// saw it.
void PriceRows::update(const Scope& scope, const Record& loaded, const Record& values) const
{
    QStringList sets;
    QVariantList all;
    for (const QString& c : s_.columns) {
        // With the object prices, obi and denumire are skipped and the statement sets pret alone.
        // At least one column must remain, or the SET list would be empty.
        if (s_.kept.contains(c)) continue;
        sets << c + QStringLiteral("=?");
        all << values.value(c);
    }
    const QVariantList loadedKey = keyOf(loaded);
    db::Transaction tx;
    store_.lockUnchanged(db::connection(), scope, loadedKey, loaded, s_.columns);
    // Only a changed key needs these checks; with the same key, exists would find the row itself
    // and refuse an ordinary save.
    if (!sameKey(loaded, values)) {
        const QString first = s_.code();
        const bool recoded = values::toText(column(first), loaded.value(first)) !=
                             values::toText(column(first), values.value(first));
        // Holders matter only when the code itself changes. Other key columns, such as a quantity
        // beside the code, may change while the code is in use.
        if (recoded)
            if (const QString holder = holderOf(scope, loaded.value(first), loaded.value(s_.kind)); !holder.isEmpty())
                throw Refused(QStringLiteral("Codul este folosit in %1; nu se poate modifica!").arg(holder), QString(),
                              ui::Icon::Exclamation);
        if (store_.exists(scope, keyOf(values))) throw Refused(s_.duplicate, QString(), ui::Icon::Exclamation);
    }
    refuseBadBand(scope, values, &loaded);
    refuseTakenValue(scope, values, &loaded);
    db::Query upd(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(s_.table, sets.join(QStringLiteral(", ")), where()));
    // The new values fill the SET list first, then company, year and the loaded key fill the
    // condition.
    bindAll(upd, all + whereValues(scope, loadedKey));
    try {
        upd.run();
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey) throw Refused(s_.duplicate, QString(), ui::Icon::Exclamation);
        throw;
    }
    tx.commit();
}

void PriceRows::remove(const Scope& scope, const Record& loaded) const
{
    db::Transaction tx;
    // A row another workstation changed since it was listed is not deleted unseen.
    store_.lockUnchanged(db::connection(), scope, keyOf(loaded), loaded, s_.columns);
    if (const QString holder = holderOf(scope, loaded.value(s_.code()), loaded.value(s_.kind)); !holder.isEmpty())
        throw Refused(QStringLiteral("Codul este folosit in %1; nu se poate sterge!").arg(holder), QString(),
                      ui::Icon::Exclamation);
    for (const QString& table : s_.dependents) {
        // Deleted by company, year and code whatever the main table is, so a dependent table must
        // have all three columns.
        db::Query rows(QStringLiteral("DELETE FROM %1 WHERE societate=? AND ex_fin=? AND %2=?").arg(table, s_.code()));
        rows.exec({scope.company, scope.year, loaded.value(s_.code())});
    }
    db::Query del(QStringLiteral("DELETE FROM %1 WHERE %2").arg(s_.table, where()));
    bindAll(del, whereValues(scope, keyOf(loaded)));
    del.run();
    tx.commit();
}

// The members are initialised in declared order, table_ before def_, so the schema is asked with
// the name already moved in. The null check must stay ahead of the column checks, which go through
// def_.
SupplementRow::SupplementRow(QString table, QStringList columns)
    : table_(std::move(table)), columns_(std::move(columns)), def_(schema::table(table_))
{
    if (!def_) throw std::logic_error(("no table " + table_).toStdString());
    for (const QString& c : columns_) column(c);
}

const db::ColumnDef& SupplementRow::column(const QString& name) const
{
    const db::ColumnDef* c = def_->column(name);
    if (!c) throw std::logic_error(("no column " + table_ + '.' + name).toStdString());
    return *c;
}

std::optional<Record> SupplementRow::load(const Scope& scope) const
{
    db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE societate=? AND ex_fin=?")
                    .arg(columns_.join(QStringLiteral(", ")), table_));
    if (!q.exec({scope.company, scope.year}).next()) return std::nullopt;
    Record r;
    for (int i = 0; i < columns_.size(); ++i) r.insert(columns_[i], q.value(i));
    return r;
}

// Locks before reading, so the row compared is the one the caller then writes. A row that appeared
// or vanished since loading counts as a change, just like a different value.
void SupplementRow::lockLoaded(const Scope& scope, const std::optional<Record>& loaded) const
{
    db::lockRows(db::connection(), table_, QStringLiteral("societate=? AND ex_fin=?"), {scope.company, scope.year});
    const std::optional<Record> stored = load(scope);
    bool same = stored.has_value() == loaded.has_value();
    // Once the presence differs, same is false and the rest is not evaluated, so loaded is not
    // dereferenced when it is empty.
    for (const QString& c : columns_)
        same = same && (!stored || values::toText(column(c), stored->value(c)) == values::toText(column(c), loaded->value(c)));
    if (!same) throw values::ChangedMeanwhile();
}

void SupplementRow::save(const Scope& scope, const std::optional<Record>& loaded, const Record& values) const
{
    QStringList sets;
    QVariantList all;
    for (const QString& c : columns_) {
        sets << c + QStringLiteral("=?");
        all << values.value(c);
    }
    db::Transaction tx;
    lockLoaded(scope, loaded);
    // The comparison has passed, so loaded also tells whether a row is stored now: update it if
    // so, insert it if not.
    if (loaded) {
        db::Query upd(QStringLiteral("UPDATE %1 SET %2 WHERE societate=? AND ex_fin=?")
                          .arg(table_, sets.join(QStringLiteral(", "))));
        bindAll(upd, all + QVariantList{scope.company, scope.year});
        upd.run();
    } else {
        db::Query ins(QStringLiteral("INSERT INTO %1 (societate, ex_fin, %2) VALUES (%3)")
                          .arg(table_, columns_.join(QStringLiteral(", ")), marks(int(columns_.size()) + 2)));
        // Here company and year come first, as in the column list; the update binds them last. The
        // two extra question marks are theirs.
        bindAll(ins, QVariantList{scope.company, scope.year} + all);
        try {
            ins.run();
        } catch (const db::DbError& e) {
            // Two workstations adding the first row at once: the second is told.
            if (e.kind() == db::ErrorKind::DuplicateKey) throw values::ChangedMeanwhile();
            throw;
        }
    }
    tx.commit();
}

void SupplementRow::remove(const Scope& scope, const Record& loaded) const
{
    db::Transaction tx;
    // The record becomes a filled optional, so a row already deleted elsewhere is refused as
    // changed instead of the deletion passing silently.
    lockLoaded(scope, loaded);
    db::Query(QStringLiteral("DELETE FROM %1 WHERE societate=? AND ex_fin=?").arg(table_)).exec({scope.company, scope.year});
    tx.commit();
}

}  // namespace editors
