#include "documents/DocumentRules.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "crm/ClientRules.h"
#include "crm/ContactRules.h"
#include "crm/CrmViews.h"
#include "masters/Records.h"
#include "platform/Dialect.h"
#include "platform/Numbering.h"
#include "platform/Paths.h"
#include "platform/ServerRefusal.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/Series.h"
#include "schema/ServerRules.h"

namespace documents {

namespace {

const QString kSupplement = QStringLiteral("Comenzi_supliment");
// The name a document keeps of its client (company, year, client): none for a client not found.
const QString kClientName =
    QStringLiteral("(SELECT r.denumire FROM RClienti r WHERE r.societate=%1 AND r.ex_fin=%2 AND r.client=%3)");

masters::RecordStore headerStore(Side side)
{
    return masters::RecordStore({headerTable(side), true, {QStringLiteral("data_com"), QStringLiteral("nr_com")}});
}

// The header columns a save writes from the boxes: the typed ones, and for a new order its
// design and production marks, which follow "De executat" while the order is entered.
QStringList writable(Side side, bool newDocument)
{
    QStringList c = typedColumns(side);
    if (side == Side::Order && newDocument) c << QStringLiteral("validare_des") << QStringLiteral("validare_exe");
    return c;
}

double quantityOf(const Header& h)
{
    return h.fields.value(QStringLiteral("cantitate")).toDouble();
}

// The order's second row, changed in place or made when an older order lacks it.
void writeSupplement(QSqlDatabase conn, const DocumentKey& key, const Record& values)
{
    const QStringList columns = supplementColumns();
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral("=?");
    db::Query upd(conn, QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(kSupplement, sets.join(QStringLiteral(", "))) +
                            kKeyWhere);
    int at = 0;
    for (const QString& c : columns) upd.bind(at++, values.value(c));
    bindKey(upd, at, key);
    if (upd.run().rowsAffected() > 0) return;
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (societate, ex_fin, data_com, nr_com, %2) VALUES (?, ?, ?, ?%3)")
                            .arg(kSupplement, columns.join(QStringLiteral(", ")),
                                 QStringLiteral(", ?").repeated(columns.size())));
    at = 0;
    bindKey(ins, at, key);
    for (const QString& c : columns) ins.bind(at++, values.value(c));
    ins.run();
}

// A text box left empty prints empty, as on the printed documents.
QString lineValue(const QVariant& v, core::ValueKind kind)
{
    const QString shown = core::displayText(kind, v);
    return kind == core::ValueKind::Text ? core::printedText(shown) : shown;
}

}  // namespace

QStringList typedColumns(Side side)
{
    return schema::serverrules::typedColumns(side == Side::Order);
}

QStringList supplementColumns()
{
    return schema::serverrules::supplementColumns();
}

double unitPrice(double final, double quantity)
{
    if (quantity == 0) return 0;
    return core::roundHalfEven(final / quantity, 4);
}

Totals readTotals(QSqlDatabase conn, Side side, const DocumentKey& key, double quantity)
{
    // One statement for the twelve tables: a table that cannot be read fails the whole reading.
    QStringList parts;
    for (const Technology& t : technologies())
        parts << QStringLiteral("SELECT '%1', pret, cor_pret, %2 FROM %3 WHERE %4")
                     .arg(t.code, t.finalPrice, rowTable(side, t), kKeyWhere);
    db::Query q(conn, parts.join(QStringLiteral(" UNION ALL ")));
    int at = 0;
    for (size_t i = 0; i < technologies().size(); ++i) bindKey(q, at, key);
    q.run();
    std::vector<RowTotals> rows;
    QSet<QString> seen;
    while (q.next()) {
        const QString code = q.text(0);
        if (seen.contains(code)) continue;  // one row per document; a second one is not counted
        seen.insert(code);
        rows.push_back({technologyCoded(code), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
    }
    return sumTotals(rows, quantity);
}

Totals sumTotals(const std::vector<RowTotals>& rows, double quantity)
{
    Totals out;
    for (const RowTotals& r : rows) {
        out.price += r.price;
        out.correction += r.correction;
        out.final += r.final;
        out.technologies << r.technology->name;
    }
    // The rows' values as their sheets show them, added: the final price is the sum of the rows'
    // final prices, never the sum of the other two rounded again. Rounding here only drops the
    // binary noise of the sums.
    out.price = core::roundHalfEven(out.price, 4);
    out.correction = core::roundHalfEven(out.correction, 4);
    out.final = core::roundHalfEven(out.final, 2);
    out.unit = unitPrice(out.final, quantity);
    out.technologies.sort();
    return out;
}

namespace {

// The rows of the side's series: its numbers are the headers' nr_com.
db::SeriesRows seriesRows(QSqlDatabase conn, Side side, const Scope& scope)
{
    const QString table = headerTable(side);
    db::SeriesRows rows;
    rows.highest = [conn, table, scope] {
        return schema::highestNumber(conn, schema::numberedSeries(table), scope.company, scope.year);
    };
    rows.taken = [conn, table, scope](qint64 number) {
        return schema::numberTaken(conn, schema::numberedSeries(table), scope.company, scope.year, number);
    };
    return rows;
}

}  // namespace

qint64 proposedNumber(QSqlDatabase conn, Side side, const Scope& scope)
{
    return db::nextNumber(conn, headerTable(side), scope.company, scope.year, seriesRows(conn, side, scope));
}

qint64 takeNumber(QSqlDatabase conn, Side side, const Scope& scope)
{
    return db::takeNumber(conn, headerTable(side), scope.company, scope.year, seriesRows(conn, side, scope));
}

Saved insertDocument(QSqlDatabase conn, Side side, const Scope& scope, const QDate& date, const QString& client,
                     const QString& user, const Header& header)
{
    const QString table = headerTable(side);
    const QStringList columns = writable(side, true);
    db::Transaction tx(conn);
    // The client's row is held until the document is stored: a deletion of the client running
    // now has either finished (and the client is not found) or waits and then sees the document.
    if (!crm::holdClient(conn, scope.company, scope.year, client))
        throw values::Refused(crm::contacts::kClientGone);

    Saved saved;
    saved.key = {scope.company, scope.year, date, takeNumber(conn, side, scope)};
    saved.totals = readTotals(conn, side, saved.key, quantityOf(header));

    QStringList names = {"societate", "ex_fin", "client", "data_com", "nr_com"};
    QVariantList values = {scope.company, scope.year, client, date, saved.key.number};
    for (const QString& c : columns) names << c, values << header.fields.value(c);
    names << "pret" << "cor_pret" << "pret_com" << "pret_unitar" << "utiliz";
    values << saved.totals.price << saved.totals.correction << saved.totals.final << saved.totals.unit << user;
    if (side == Side::Order) names << "factura", values << QStringLiteral("N");
    // An order validated in its first save is stored open and validated once its second row is
    // written: a server closes a validated order's second row to all but a supervisor, and
    // reads a limited agent's second row as his only when its header is stored.
    const QString validation = QStringLiteral("validare_com");
    const bool validates =
        side == Side::Order && storedValidated(side, header.fields.value(validation), header.fields.value("termen"));
    if (validates) values[names.indexOf(validation)] = QStringLiteral("0");
    // The client's name as the row locked above holds it.
    names << "dencli";
    values << scope.company << scope.year << client;
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3, %4)")
                            .arg(table, names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(names.size() - 2),
                                 kClientName.arg(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"))));
    int at = 0;
    for (const QVariant& v : values) ins.bind(at++, v);
    try {
        ins.run();
        if (side == Side::Order) writeSupplement(conn, saved.key, header.supplement);
        if (validates) {
            db::Query validate(conn, QStringLiteral("UPDATE %1 SET %2=? WHERE %3").arg(table, validation, kKeyWhere));
            at = 0;
            validate.bind(at++, header.fields.value(validation));
            bindKey(validate, at, saved.key);
            validate.run();
        }
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey) throw CodingConflict();
        throw;
    }
    tx.commit();
    return saved;
}

namespace {

// One reading of holdDocument's statement. `fresh` is false when the header was written after the
// statement's snapshot was taken: PostgreSQL then holds the newer header but reads the other
// tables as they were, so the reading is done again, now that the header is held.
std::optional<HeldDocument> readHeld(QSqlDatabase conn, Side side, const DocumentKey& key, const Technology* own,
                                     bool& fresh)
{
    const db::Engine engine = db::dialect::engineOf(conn);
    const QString table = headerTable(side);
    QStringList columns, joins;
    const QStringList headerColumns = typedColumns(side);
    for (const QString& c : headerColumns) columns << QStringLiteral("h.") + c;
    const QStringList supplement = side == Side::Order ? supplementColumns() : QStringList();
    if (side == Side::Order) {
        joins << QStringLiteral("LEFT JOIN %1 s ON ").arg(kSupplement) + sameDocument(QStringLiteral("s"));
        columns << QStringLiteral("s.nr_com");
        for (const QString& c : supplement) columns << QStringLiteral("s.") + c;
    }
    const db::TableDef* ownTable = nullptr;
    const db::TableDef* furtherTable = nullptr;
    if (own) {
        ownTable = schema::table(rowTable(side, *own));
        joins << QStringLiteral("LEFT JOIN %1 r ON ").arg(ownTable->name) + sameDocument(QStringLiteral("r"));
        columns << QStringLiteral("r.nr_com");
        for (const db::ColumnDef& c : ownTable->columns) columns << QStringLiteral("r.") + c.name;
        if (!own->extraRows.isEmpty()) {
            furtherTable = schema::table(documents::furtherTable(side, *own));
            joins << QStringLiteral("LEFT JOIN %1 f ON ").arg(furtherTable->name) + sameDocument(QStringLiteral("f"));
            columns << QStringLiteral("f.nr_com");
            for (const db::ColumnDef& c : furtherTable->columns) columns << QStringLiteral("f.") + c.name;
        }
    }
    // The header as held, and as the statement's snapshot saw it.
    columns << db::dialect::rowVersion(engine, QStringLiteral("h"))
            << QStringLiteral("(SELECT %1 FROM %2 v WHERE %3)")
                   .arg(db::dialect::rowVersion(engine, QStringLiteral("v")), table, sameDocument(QStringLiteral("v")));
    // Every technology's row (one at most, by its unique key) as the totals take it: one part of
    // a union each, so the engine plans twelve seeks and no join of twelve tables.
    QStringList parts;
    for (const Technology& t : technologies())
        parts << QStringLiteral("SELECT '%1' AS teh, pret, cor_pret, %2 AS pretf FROM %3 WHERE %4")
                     .arg(t.code, t.finalPrice, rowTable(side, t), kKeyWhere);
    joins << QStringLiteral("LEFT JOIN (%1) x ON 1=1").arg(parts.join(QStringLiteral(" UNION ALL ")));
    columns << QStringLiteral("x.teh") << QStringLiteral("x.pret") << QStringLiteral("x.cor_pret") << QStringLiteral("x.pretf");
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 h %3 WHERE h.societate=? AND h.ex_fin=? AND h.data_com=? AND "
                                     "h.nr_com=?%4")
                          .arg(columns.join(QStringLiteral(", ")), table, joins.join(QLatin1Char(' ')),
                               db::dialect::holdRows(engine, QStringLiteral("h"))));
    int at = 0;
    for (size_t i = 0; i <= technologies().size(); ++i) bindKey(q, at, key);
    q.run();
    fresh = true;
    if (!q.next()) return std::nullopt;
    HeldDocument held;
    int c = 0;
    for (const QString& name : headerColumns) held.header.insert(name, q.value(c++));
    if (side == Side::Order) {
        held.hasSupplement = !q.value(c++).isNull();
        for (const QString& name : supplement) {
            if (held.hasSupplement) held.header.insert(name, q.value(c));
            ++c;
        }
    }
    if (ownTable) {
        if (!q.value(c++).isNull()) held.row.emplace();
        for (const db::ColumnDef& col : ownTable->columns) {
            if (held.row) held.row->insert(col.name, q.value(c));
            ++c;
        }
    }
    const int furtherAt = c;
    const int versionAt = furtherTable ? furtherAt + 1 + int(furtherTable->columns.size()) : furtherAt;
    fresh = q.value(versionAt).toString() == q.value(versionAt + 1).toString();
    // A row of the statement for each technology row and further row: each taken once.
    const int totalsAt = versionAt + 2;
    const QVariant firstTechnology = q.value(totalsAt);
    QSet<QString> seen;
    do {
        const QString code = q.value(totalsAt).toString();
        if (!code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            held.rows.push_back({technologyCoded(code), q.value(totalsAt + 1).toDouble(),
                                 q.value(totalsAt + 2).toDouble(), q.value(totalsAt + 3).toDouble()});
        }
        if (!furtherTable || q.value(furtherAt).isNull() || q.value(totalsAt) != firstTechnology) continue;
        Record r;
        int f = furtherAt + 1;
        for (const db::ColumnDef& col : furtherTable->columns) r.insert(col.name, q.value(f++));
        held.further.push_back(std::move(r));
    } while (q.next());
    // In the descriptions' order, as readTotals finds them.
    std::vector<RowTotals> ordered;
    for (const Technology& t : technologies())
        for (const RowTotals& r : held.rows)
            if (r.technology->code == t.code) ordered.push_back(r);
    held.rows = std::move(ordered);
    return held;
}

}  // namespace

std::optional<HeldDocument> holdDocument(QSqlDatabase conn, Side side, const DocumentKey& key, const Technology* own)
{
    bool fresh = true;
    std::optional<HeldDocument> held = readHeld(conn, side, key, own, fresh);
    // Written since the snapshot: read again, now that nobody else may write it.
    if (held && !fresh) held = readHeld(conn, side, key, own, fresh);
    return held;
}

void refuseHeld(QSqlDatabase conn, Side side, const std::optional<HeldDocument>& held, const Record& loaded,
                const QString& user)
{
    if (!held) throw values::Refused(values::kGoneMeanwhile);
    const Record& stored = held->header;
    // Before the comparison: a document validated since it was loaded says so.
    if (storedValidated(side, stored.value(QStringLiteral("validare_com")), stored.value(QStringLiteral("termen"))) &&
        !(side == Side::Order && !user.isEmpty() && accounts::accessCode(conn, user) == QStringLiteral("S")))
        throw values::Refused(validatedMessage(side));
    if (loaded.isEmpty()) return;
    const masters::RecordStore header = headerStore(side);
    for (const QString& c : writable(side, false))
        if (loaded.contains(c) && values::toText(header.column(c), stored.value(c)) !=
                                      values::toText(header.column(c), loaded.value(c)))
            throw values::ChangedMeanwhile();
    if (side != Side::Order) return;
    // The second row is written with the header, under the header's hold.
    const masters::RecordStore supplement({kSupplement, true, {QStringLiteral("data_com"), QStringLiteral("nr_com")}});
    for (const QString& c : supplementColumns()) {
        if (!loaded.contains(c)) continue;
        const QVariant now = held->hasSupplement ? stored.value(c) : QVariant();
        if (values::toText(supplement.column(c), now) != values::toText(supplement.column(c), loaded.value(c)))
            throw values::ChangedMeanwhile();
    }
}

Record writeHeld(QSqlDatabase conn, Side side, const DocumentKey& key, const HeldDocument& held, const Header& header,
                 const Totals& totals)
{
    const QStringList columns = writable(side, false);
    const QString table = headerTable(side);
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral("=?");
    sets << "pret=?" << "cor_pret=?" << "pret_com=?" << "pret_unitar=?";
    // Every save of the header writes its client's name as the clients' table now holds it.
    sets << QStringLiteral("dencli=") + kClientName.arg(table + QStringLiteral(".societate"), table + QStringLiteral(".ex_fin"),
                                                        table + QStringLiteral(".client"));
    // An order's second row first, under the header as stored: the save that validates the order
    // writes it too, and a server closes a validated order's second row to all but a supervisor.
    // Only where it would change; an older order that lacks it gets it.
    if (side == Side::Order) {
        const masters::RecordStore supplement({kSupplement, true, {QStringLiteral("data_com"), QStringLiteral("nr_com")}});
        bool same = held.hasSupplement;
        for (const QString& c : supplementColumns())
            same = same && values::toText(supplement.column(c), held.header.value(c)) ==
                               values::toText(supplement.column(c), header.supplement.value(c));
        if (!same) writeSupplement(conn, key, header.supplement);
    }
    Record stored;
    {
        db::Query upd(conn, QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                                .arg(table, sets.join(QStringLiteral(", ")), kKeyWhere, columns.join(QStringLiteral(", "))));
        int at = 0;
        for (const QString& c : columns) upd.bind(at++, header.fields.value(c));
        for (double v : {totals.price, totals.correction, totals.final, totals.unit}) upd.bind(at++, v);
        bindKey(upd, at, key);
        if (upd.run().next())
            for (int i = 0; i < columns.size(); ++i) stored.insert(columns[i], upd.value(i));
        while (upd.next()) {
        }
    }
    if (side != Side::Order) return stored;
    for (const QString& c : supplementColumns()) stored.insert(c, header.supplement.value(c));
    return stored;
}

Saved updateDocument(QSqlDatabase conn, Side side, const DocumentKey& key, const Record& loaded, const Header& header,
                     const QString& user)
{
    db::Transaction tx(conn);
    // Held, compared and summed in one statement; the header and its totals written in another.
    const std::optional<HeldDocument> held = holdDocument(conn, side, key);
    refuseHeld(conn, side, held, loaded, user);
    Saved saved{key, sumTotals(held->rows, quantityOf(header))};
    writeHeld(conn, side, key, *held, header, saved.totals);
    tx.commit();
    return saved;
}

void deleteDocument(QSqlDatabase conn, Side side, const DocumentKey& key, const Record& loaded, const QString& user)
{
    QStringList tables;
    if (side == Side::Order) tables << kSupplement;
    tables << rowTables(side);
    db::Transaction tx(conn);
    // Its client's row first, as every save of the client's rows takes it.
    crm::holdClientOf(conn, key.company, key.year, headerTable(side), kKeyWhere,
                      {key.company, key.year, key.date, key.number});
    // Held and compared as a save compares it: a document another workstation validated, changed
    // or deleted since it was loaded is told, and nothing of it goes.
    refuseHeld(conn, side, holdDocument(conn, side, key), loaded, user);
    // An invoiced order stays, with its invoices' links to it (which name it by company, date and
    // number); on a server the server also sees the invoices this login may not read.
    if (side == Side::Order &&
        db::Query(conn, QStringLiteral("SELECT 1 FROM RFacturi_ref WHERE societate=? AND data_com=? AND nr_com=? LIMIT 1"))
            .exec({key.company, key.date, key.number})
            .next())
        throw values::Refused(schema::serverrules::kOrderInvoiced);
    {
        db::Query header(conn, QStringLiteral("DELETE FROM %1 WHERE %2").arg(headerTable(side), kKeyWhere));
        int at = 0;
        bindKey(header, at, key);
        try {
            header.run();
        } catch (const db::DbError& e) {
            // The server refuses the deletion itself, with the message the check above gives.
            if (db::isServerRefusal(e)) throw values::Refused(e.text());
            throw;
        }
    }
    // Then the rows, read after the header was taken: none written meanwhile stays behind.
    if (db::dialect::writesSeveralTables(db::dialect::engineOf(conn))) {
        QStringList parts;
        for (int i = 0; i < tables.size() - 1; ++i)
            parts << QStringLiteral("d%1 AS (DELETE FROM %2 WHERE %3)").arg(i).arg(tables[i], kKeyWhere);
        db::Query del(conn, QStringLiteral("WITH %1 DELETE FROM %2 WHERE %3")
                                .arg(parts.join(QStringLiteral(", ")), tables.last(), kKeyWhere));
        int at = 0;
        for (int i = 0; i < tables.size(); ++i) bindKey(del, at, key);
        del.run();
    } else {
        for (const QString& table : tables)
        {
            db::Query del(conn, QStringLiteral("DELETE FROM %1 WHERE ").arg(table) + kKeyWhere);
            int at = 0;
            bindKey(del, at, key);
            del.run();
        }
    }
    tx.commit();
}

QString validatedMessage(Side side)
{
    return side == Side::Offer ? schema::serverrules::kOfferValidated : schema::serverrules::kOrderValidated;
}

bool storedValidated(Side side, const QVariant& flag, const QVariant& term)
{
    if (flag.toString().trimmed() != QLatin1String("1")) return false;
    return side == Side::Offer || core::storedDate(term).isValid();
}

EditRights editRights(Side side, bool validated, const std::optional<QString>& access)
{
    if (!validated) return {true, true};
    return {side == Side::Order && access == QStringLiteral("S"), false};
}

std::optional<LoadedDocument> loadForEditing(QSqlDatabase conn, Side side, const DocumentKey& key, const QString& user)
{
    std::optional<Record> header = loadDocument(conn, side, key);
    if (!header) return std::nullopt;
    LoadedDocument out;
    out.header = std::move(*header);
    // Listed in the order they are read, as the sheets are filled: offset printing first.
    const QStringList found = readTotals(conn, side, key, 0).technologies;
    for (const Technology& t : technologies())
        if (found.contains(t.name)) out.technologies << t.name;
    out.clientType = clientType(conn, key.scope(), out.header.value(QStringLiteral("client")).toString().trimmed());
    out.validated = storedValidated(side, out.header.value(QStringLiteral("validare_com")),
                                    out.header.value(QStringLiteral("termen")));
    // The code counts as it stands now: a right granted after the log-in holds from the next load.
    if (out.validated && side == Side::Order) out.access = accounts::accessCode(conn, user);
    out.rights = editRights(side, out.validated, out.access);
    return out;
}

std::optional<Record> loadDocument(QSqlDatabase conn, Side side, const DocumentKey& key)
{
    std::optional<Record> header = headerStore(side).load(conn, key.scope(), {key.date, key.number});
    if (!header) return std::nullopt;
    if (side == Side::Order) {
        const masters::RecordStore supplement({kSupplement, true, {QStringLiteral("data_com"), QStringLiteral("nr_com")}});
        if (const std::optional<Record> s = supplement.load(conn, key.scope(), {key.date, key.number}))
            for (const QString& c : supplementColumns()) header->insert(c, s->value(c));
        const QString company = header->value(QStringLiteral("soc_fact")).toString().trimmed();
        db::Query soc(conn, QStringLiteral("SELECT denumire FROM RSocietati WHERE societate=?"));
        if (!company.isEmpty() && soc.exec({company}).next())
            header->insert(QStringLiteral("soc_fact_den"), soc.text(0).trimmed());
    }
    return header;
}

QStringList usedTechnologies(QSqlDatabase conn, const Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT tehnologie FROM RSocietati_tehnologii "
                                     "WHERE societate=? AND ex_fin=? AND folosit='D' ORDER BY tehnologie"));
    q.exec({scope.company, scope.year});
    QStringList out;
    while (q.next()) out << q.text(0).trimmed();
    out.sort();
    return out;
}

std::vector<Company> companies(QSqlDatabase conn)
{
    db::Query q(conn, QStringLiteral("SELECT societate, denumire FROM RSocietati ORDER BY denumire, societate"));
    q.exec();
    std::vector<Company> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

QString clientType(QSqlDatabase conn, const Scope& scope, const QString& client)
{
    db::Query q(conn, QStringLiteral("SELECT tip_client FROM RClienti WHERE societate=? AND ex_fin=? AND client=?"));
    if (!q.exec({scope.company, scope.year, client}).next()) return QStringLiteral("F");
    return q.text(0).trimmed();
}

ClientTerms clientTerms(QSqlDatabase conn, const Scope& scope, const QString& type, const Technology& t)
{
    ClientTerms terms;
    terms.agency = type == QLatin1String("A");
    if (terms.agency) terms.discount = agencyDiscount(conn, scope, t).value_or(0);
    return terms;
}

std::optional<double> agencyDiscount(QSqlDatabase conn, const Scope& scope, const Technology& t)
{
    if (t.supplement.isEmpty()) return std::nullopt;
    db::Query q(conn, QStringLiteral("SELECT agentie_discount FROM %1 WHERE societate=? AND ex_fin=?").arg(t.supplement));
    if (!q.exec({scope.company, scope.year}).next()) return std::nullopt;
    return q.value(0).toDouble();
}

const std::vector<GridColumn>& gridColumns()
{
    static const std::vector<GridColumn> columns = {
        {"Numar", "nr_com"},
        {"Data", "data_com"},
        {"Client", "dencli"},
        {"Denumire", "denumire"},
        {"Nr. bucati", "cantitate"},
        {"Nr. culori", "culori"},
        {"Suport", "suport"},
        {"Dimens. suport brut", "dim_suport_brut"},
        {"Dimens. suport finit ", "dim_suport_finit"},
        {"Tehnologie", "tehnologie"},
        {"Pozitionare", "pozitionare"},
        {"Mostra existenta", "mostra"},
        {"Caracteristici", "diverse"},
        {"Pret final", "pret_com"},
        {"Termen", "termen"},
        {"Cod client", "client"},
    };
    return columns;
}

db::PagedStatement gridStatement(Side side, const GridFilter& filter, int sortColumn, bool ascending)
{
    const QString table = headerTable(side);
    const db::TableDef* def = schema::table(table);
    db::PagedStatement s;
    for (const GridColumn& c : gridColumns()) s.columns << QStringLiteral("d.") + c.field;
    // The client's name is the one the document keeps: ordered by it, a page is a range of one
    // index. A document whose client is no longer found is listed with no name.
    s.from = table + QStringLiteral(" d");
    s.where = QStringLiteral("d.societate=? AND d.ex_fin=?");
    s.values = {filter.scope.company, filter.scope.year};
    if (!filter.client.isEmpty()) s.where += QStringLiteral(" AND d.client=?"), s.values << filter.client;
    if (!filter.user.isEmpty()) s.where += QStringLiteral(" AND d.utiliz=?"), s.values << filter.user;
    const db::OrderKey date{QStringLiteral("d.data_com")}, number{QStringLiteral("d.nr_com")};
    if (sortColumn < 0 || sortColumn >= int(gridColumns().size())) {
        s.order = {date, number};
        s.ascending = false;
        return s;
    }
    const QString field = gridColumns()[sortColumn].field;
    s.ascending = ascending;
    if (field == QLatin1String("nr_com"))
        s.order = {number, date};
    else if (field == QLatin1String("data_com"))
        s.order = {date, number};
    else
        s.order = {{QStringLiteral("d.") + field, !def->column(field)->notNull}, date, number};
    return s;
}

DocumentKey keyOfRow(const Scope& scope, const QVariant& number, const QVariant& date)
{
    return {scope.company, scope.year, core::dateOf(date), number.toLongLong()};
}

QStringList offerLines(QSqlDatabase conn, const DocumentKey& key)
{
    db::Query q(conn, QStringLiteral("SELECT denumire, cantitate, culori, suport, tehnologie, diverse, pret_com, termen "
                                     "FROM Oferte WHERE ") + kKeyWhere);
    int at = 0;
    bindKey(q, at, key);
    if (!q.run().next()) return {};
    using core::ValueKind;
    return {
        QStringLiteral("Oferta nr.: %1 din %2").arg(key.number).arg(core::dateToText(key.date)),
        QStringLiteral("Lucrare : ") + lineValue(q.value(0), ValueKind::Text),
        QStringLiteral("Numar bucati : ") + lineValue(q.value(1), ValueKind::Number),
        QStringLiteral("Culori : ") + lineValue(q.value(2), ValueKind::Text),
        QStringLiteral("Suport : ") + lineValue(q.value(3), ValueKind::Text),
        QStringLiteral("Tehnologie : ") + lineValue(q.value(4), ValueKind::Text),
        QStringLiteral("Caracteristici : ") + lineValue(q.value(5), ValueKind::Text),
        QStringLiteral("Pret : ") + lineValue(q.value(6), ValueKind::Number),
        QStringLiteral("Termen : ") + lineValue(q.value(7), ValueKind::Date),
    };
}

odt::Fields companyFields(QSqlDatabase conn, const QString& company)
{
    const QStringList names = odt::offerTemplateFields();
    QStringList columns;
    for (const QString& name : names) columns << name.section(QLatin1Char('.'), 1);
    db::Query q(conn, QStringLiteral("SELECT %1 FROM RSocietati WHERE societate = ?").arg(columns.join(QStringLiteral(", "))));
    const bool found = q.exec({company}).next();
    odt::Fields fields;
    for (qsizetype i = 0; i < names.size(); ++i) {
        fields.insert(names.at(i), found ? core::printedText(q.text(int(i))) : QString());
    }
    return fields;
}

QString documentFileName(Side side, const DocumentKey& key)
{
    return QStringList{side == Side::Offer ? QStringLiteral("oferta") : QStringLiteral("comanda"),
                       QString::number(key.number), core::dateToText(key.date), paths::fileNamePart(key.company),
                       paths::fileNamePart(key.year)}
        .join(QLatin1Char('_'));
}

QString offerFileName(const DocumentKey& key)
{
    return documentFileName(Side::Offer, key) + QStringLiteral(".odt");
}

std::optional<QString> clientAddress(QSqlDatabase conn, const Scope& scope, const QString& client)
{
    db::Query q(conn, QStringLiteral("SELECT email FROM RClienti WHERE societate=? AND ex_fin=? AND client=?"));
    if (!q.exec({scope.company, scope.year, client}).next()) return std::nullopt;
    return q.text(0).trimmed();
}

bool isAddress(const QString& stored)
{
    return stored.trimmed().size() > 1;
}

}  // namespace documents
