/*
 * Reads and writes the rows of RClienti and RProspecti through one set of functions, where a Kind
 * picks the table, two of the labels, the creation date rule and the tables looked at before a
 * deletion. One field list drives the statements: storedColumns gives its column names and
 * valuesOf the matching values in the same order, so both are bound by position. Saves and
 * conversions first turn the fields into values, then open a transaction, take a code if they need
 * one, write, and commit last. A change of a client's agent or name is carried to its contacts,
 * offers and orders before that commit. holdClient and holdClientOf open no transaction and count
 * on the caller's.
 */
#include "crm/ClientRules.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "masters/Records.h"
#include "platform/Dialect.h"
#include "platform/Numbering.h"
#include "schema/Catalogue.h"
#include "schema/Series.h"
#include "schema/ServerRules.h"

namespace crm {

using values::Refused;

namespace {

// The order matters twice: the code must stand first, and prospectFields relabels entries by their
// index. Each column named here must also exist in the schema table of both registers, because
// valuesOf looks it up there for a field that was not given.
const std::vector<FieldDef> kFields = {
    {"TxtC_0", "client", "Cod client:", 13},
    {"TxtC_1", "denumire", "Denumire:", 40},
    {"TxtC_2", "domeniu", "Domeniu:", 4},
    {"TxtC_3", "adresa", "Adresa:", 50},
    {"TxtC_4", "localitate", "Localitate:", 50},
    {"TxtC_5", "judet_sector", "Judet/Sector:", 50},
    {"TxtC_6", "tara", "Tara:", 25},
    {"TxtC_7", "telefon1", "Telefon 1:", 20},
    {"TxtC_8", "telefon2", "Telefon 2:", 20},
    {"TxtC_9", "mobil", "Mobil:", 20},
    {"TxtC_10", "fax", "Fax:", 20},
    {"TxtC_11", "email", "E-mail:", 40},
    {"TxtC_12", "web", "Web:", 40},
    {"TxtC_13", "banca1", "Banca 1:", 50},
    {"TxtC_14", "cont_banca1", "Cont 1:", 30},
    {"TxtC_15", "banca2", "Banca 2:", 50},
    {"TxtC_16", "cont_banca2", "Cont 2:", 30},
    {"TxtC_17", "persoana_legatura", "Persoana contact:", 30},
    {"TxtC_18", "agent", "Agent:", 5},
    {"TxtC_19", "data_eliberarii", "Data creare:", 10},
    {"TxtC_20", "comision", "Comision (%):", 5},
    {"TxtC_21", "tip_client", "Tip client:", 1},
    {"TxtC_22", "diverse", "Observatii:", 200},
    {"CkBlocat", "blocare", "Blocat:", 0},
    {"TxtRC", "regcom", "Reg. Com.:", 25},
    {"TxtCUI", "cui", "CUI:", 13},
    {"CkComis", "comisionare", "Intra in calculul comisionului agentului:", 0},
};

std::vector<FieldDef> prospectFields()
{
    // Index 0 is the code and index 21 is tip_client. An entry inserted before either would put
    // the prospect wording on the wrong field, so a new field belongs after them or these indexes
    // move with it.
    std::vector<FieldDef> f = kFields;
    f[0].label = "Cod prospect:";
    f[21].label = "Tip prospect:";
    return f;
}

// The tables whose rows carry a code of the register, with the word a refused deletion uses.
using Holder = schema::serverrules::ClientHolder;
const std::vector<Holder>& holders(Kind kind)
{
    // A prospect's code is looked for in its contacts alone; a client's holders come from the list
    // in schema::serverrules.
    static const std::vector<Holder> prospects = {{"RContacte_prospecti", "contacte"}};
    return kind == Kind::Client ? schema::serverrules::clientHolders() : prospects;
}


// Its three marks come in the order company, year, code. In an UPDATE they follow the marks of the
// SET part, so callers bind the new values first.
QString scopeWhere()
{
    return QStringLiteral("societate=? AND ex_fin=? AND client=?");
}

// Whether a table that carries codes holds the code, read through its index of the codes in
// their order (IX_<table>_cod). Compared with "=", the code would make SQLite drop the condition
// on its length, and an invoice's or a payment's code would be looked for among the whole year's.
bool holds(QSqlDatabase conn, const QString& table, const Scope& scope, const QString& code)
{
    // BETWEEN with the same code at both ends matches just that code, which is why it is bound
    // twice. One row is enough for the answer, hence LIMIT 1.
    db::Query q(conn, QStringLiteral("SELECT 1 FROM %1 WHERE societate=? AND ex_fin=? AND length(client)=? "
                                     "AND client BETWEEN ? AND ? LIMIT 1").arg(table));
    return q.exec({scope.company, scope.year, code.size(), code, code}).next();
}

// The values of the stored columns after the code, in insert order, from the typed values.
enum class CreationDate { AsTyped, TodayWhenNone, Today };
// The result lines up with storedColumns(kind), since both walk fieldDefs and leave out the code.
// Callers find a value by the index of its column name, so leaving out a field in one function and
// not in the other would shift every later value into the wrong column.
QVariantList valuesOf(Kind kind, const values::Record& fields, CreationDate creation, const QDate& today)
{
    const db::TableDef* table = schema::table(tableOf(kind));
    QVariantList out;
    for (const FieldDef& f : fieldDefs(kind)) {
        const QString column = QLatin1String(f.column);
        if (column == QLatin1String("client")) continue;
        // A field not given is stored as its box left empty would be.
        const QVariant v = fields.contains(column) ? fields.value(column)
                                                   : values::toValue(*table->column(column), QString(), column);
        if (column == QLatin1String("data_eliberarii")) {
            // Today overrides whatever was typed, TodayWhenNone fills only an empty date, and
            // AsTyped lets an empty date through as empty.
            if (creation == CreationDate::Today || (creation == CreationDate::TodayWhenNone && v.isNull())) {
                out << today;
                continue;
            }
        }
        // The limit itself passes: 99.99 is stored and 100 is refused. An empty commission reads
        // as 0 here and passes too. The control's name goes with the refusal.
        if (column == QLatin1String("comision") && v.toDouble() > 99.99)
            throw Refused(kTooMuchCommission, QStringLiteral("Comision"), ui::Icon::Critical, QLatin1String(f.control));
        // A tick is stored as the text "1" or "0". Only a value whose trimmed text is "1" counts
        // as ticked; an empty value, or a boolean whose text is "true", becomes "0".
        if (column == QLatin1String("blocare") || column == QLatin1String("comisionare")) {
            out << (v.toString().trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            continue;
        }
        out << v;
    }
    return out;
}

QStringList storedColumns(Kind kind)
{
    // 26 names for the 27 fields, the code being left out because it identifies the row and is
    // bound separately.
    QStringList names;
    for (const FieldDef& f : fieldDefs(kind))
        if (QLatin1String(f.column) != QLatin1String("client")) names << QLatin1String(f.column);
    return names;
}

void insertRow(QSqlDatabase conn, Kind kind, const Scope& scope, const QString& code, const QVariantList& values)
{
    const QStringList names = storedColumns(kind);
    QStringList marks;
    // The three extra marks are for company, year and code, which stand before the listed columns:
    // 26 + 3 = 29 marks.
    for (int i = 0; i < names.size() + 3; ++i) marks << QStringLiteral("?");
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (societate, ex_fin, client, %2) VALUES (%3)")
                            .arg(tableOf(kind), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    int at = 0;
    ins.bind(at++, scope.company);
    ins.bind(at++, scope.year);
    ins.bind(at++, code);
    for (const QVariant& v : values) ins.bind(at++, v);
    try {
        ins.run();
    } catch (const db::DbError& e) {
        // A duplicate key means the code was stored by someone else after it was taken. It gets
        // its own exception so that the caller can tell it from other database errors, which pass
        // on unchanged.
        if (e.kind() == db::ErrorKind::DuplicateKey) throw CodingConflict(code, e);
        throw;
    }
}

// A client's contacts follow its new agent; its offers and orders the user of the new agent's
// mark, when the agent has one in the scope.
void moveToAgent(QSqlDatabase conn, const Scope& scope, const QString& code, const QString& agent)
{
    // The contacts are updated before the agent is tested as a number, so a client set to "liber"
    // still has its contacts moved to agent "0".
    db::Query(conn, QStringLiteral("UPDATE RContacte SET agent=? WHERE ") + scopeWhere())
        .exec({contactAgentOf(agent), scope.company, scope.year, code});
    bool numeric = false;
    const int number = agent.toInt(&numeric);
    // Without a numeric agent there is no mark to look up, and the offers and orders keep the user
    // they have. The same happens below when the agent has no row in the scope.
    if (!numeric) return;
    QString user;
    {
        // The braces end this query before the updates run on the same connection, which carries
        // one result at a time.
        db::Query mark(conn, QStringLiteral("SELECT utiliz FROM RAgenti WHERE societate=? AND ex_fin=? AND agent=?"));
        if (!mark.exec({scope.company, scope.year, number}).next()) return;
        user = mark.text(0).trimmed();
    }
    for (const char* table : {"Comenzi", "Oferte"})
        db::Query(conn, QStringLiteral("UPDATE %1 SET utiliz=? WHERE ").arg(QLatin1String(table)) + scopeWhere())
            .exec({user, scope.company, scope.year, code});
}

}  // namespace

const std::vector<FieldDef>& fieldDefs(Kind kind)
{
    // Built once, on the first call, and kept, so the returned reference stays valid for later
    // callers.
    static const std::vector<FieldDef> prospects = prospectFields();
    return kind == Kind::Client ? kFields : prospects;
}

QString tableOf(Kind kind)
{
    return kind == Kind::Client ? QStringLiteral("RClienti") : QStringLiteral("RProspecti");
}

QString contactAgentOf(const QString& clientAgent)
{
    const QString agent = clientAgent.trimmed();
    // The test is on the number the text starts with, so an empty agent and "liber" both give "0";
    // any other code is returned trimmed.
    return core::leadingNumber(agent) == 0 ? QStringLiteral("0") : agent;
}

QString commissionOnLeave(const QString& text, bool* tooHigh)
{
    // The flag is cleared first so that a value left from an earlier call cannot be taken for a
    // new warning. The pointer may be null when the caller does not need it.
    if (tooHigh) *tooHigh = false;
    QString out = text;
    // Text without a number becomes "0" here and then passes the limit below without a warning:
    // "abc" gives "0" with tooHigh false, while "100" gives "0" with tooHigh true.
    if (core::leadingNumber(out.trimmed()) == 0) out = QStringLiteral("0");
    if (core::leadingNumber(out.trimmed()) > 99.99) {
        if (tooHigh) *tooHigh = true;
        out = QStringLiteral("0");
    }
    return out;
}

std::vector<AgentMark> userMarks(QSqlDatabase conn, const Scope& scope, const QString& user)
{
    // The order by agent is part of the result: decidingMark settles equal ranks by position, so
    // without it the deciding mark could change from one call to the next.
    db::Query q(conn, QStringLiteral("SELECT tip_agent, agent FROM RAgenti WHERE societate=? AND ex_fin=? "
                                     "AND utiliz=? ORDER BY agent"));
    q.exec({scope.company, scope.year, user});
    std::vector<AgentMark> marks;
    while (q.next()) marks.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return marks;
}

AgentMark decidingMark(const std::vector<AgentMark>& marks)
{
    // The lowest rank wins: "S" is 0, any type other than "S" and "A" is 1, and "A" is 2.
    auto rank = [](const AgentMark& m) {
        if (m.type == QLatin1String("S")) return 0;
        return m.type == QLatin1String("A") ? 2 : 1;
    };
    const AgentMark* best = nullptr;
    // The strict comparison keeps the earlier of two equal marks. Agent marks 3 and 7 give 3; if a
    // mark of another type with code 5 stands between them, that one decides.
    for (const AgentMark& m : marks)
        if (!best || rank(m) < rank(*best)) best = &m;
    // An empty list gives the default mark, type "S" and code "0", so a user without any mark
    // passes the supervisor test.
    return best ? *best : AgentMark{};
}

AgentMark userMark(QSqlDatabase conn, const Scope& scope, const QString& user)
{
    return decidingMark(userMarks(conn, scope, user));
}

bool maySetSupervisorColumns(const AgentMark& mark)
{
    // Stricter than mayChangeCreationDate: a mark whose type is neither "S" nor "A" may change the
    // creation date but not the supervisor's columns.
    return mark.readable && mark.type == QLatin1String("S");
}

bool mayChangeCreationDate(const AgentMark& mark)
{
    return !mark.ownOnly();
}

bool mayChangeProspectCreationDate(const QDate& stored, const QDate& saved, const QDate& today)
{
    // Two empty dates compare as equal, so a date that stays empty passes. With no stored date,
    // today is the one new value allowed.
    return saved == stored || (!stored.isValid() && saved == today);
}

QString agentItem(const QString& code, const QString& nume, const QString& prenume)
{
    // agentCodeOfItem reads the code back from these five places, so the width must match there.
    // Code 12 becomes three blanks, "12" and " - ". Padding does not shorten a longer code, so
    // codes must fit in five characters.
    return code.trimmed().rightJustified(5, ' ') + QStringLiteral(" - ") + nume.trimmed() + ' ' + prenume.trimmed();
}

QString agentCodeOfItem(const QString& item)
{
    return item.left(5).trimmed();
}

std::vector<AgentChoice> agentChoices(QSqlDatabase conn, const Scope& scope, const QString& onlyAgent)
{
    QString sql = QStringLiteral("SELECT agent, nume, prenume FROM RAgenti WHERE societate=? AND ex_fin=?");
    if (!onlyAgent.isEmpty()) sql += QStringLiteral(" AND agent=?");
    sql += QStringLiteral(" ORDER BY nume, prenume, agent");
    db::Query q(conn, sql);
    q.bind(0, scope.company).bind(1, scope.year);
    // The agent is compared as a number, and text that is no whole number is bound as 0. The mark
    // is added and bound under the same condition, so the two tests must stay alike.
    if (!onlyAgent.isEmpty()) q.bind(2, onlyAgent.toInt());
    q.run();
    std::vector<AgentChoice> out;
    while (q.next()) {
        const QString code = q.text(0).trimmed();
        out.push_back({code, agentItem(code, q.text(1), q.text(2)), q.text(1).trimmed() + ' ' + q.text(2).trimmed()});
    }
    return out;
}

QStringList gridColumns()
{
    // Besides being the columns shown, this is the list gridStatement accepts an order column
    // from.
    return {QStringLiteral("client"), QStringLiteral("denumire"), QStringLiteral("telefon1"),
            QStringLiteral("telefon2"), QStringLiteral("persoana_legatura"), QStringLiteral("email"),
            QStringLiteral("adresa"), QStringLiteral("diverse"), QStringLiteral("mobil")};
}

db::PagedStatement gridStatement(Kind kind, const Scope& scope, const QString& agent, const QString& orderColumn,
                                 bool ascending)
{
    const QStringList columns = gridColumns();
    // A column name cannot be bound as a value and goes into the statement as text, so only a name
    // from the grid's own list is used. Anything else, an empty name included, orders by denumire.
    const QString column = columns.contains(orderColumn) ? orderColumn : QStringLiteral("denumire");
    db::PagedStatement s;
    s.columns = columns;
    s.from = tableOf(kind);
    s.where = QStringLiteral("societate=? AND ex_fin=?");
    s.values = {scope.company, scope.year};
    if (!agent.isEmpty()) {
        s.where += QStringLiteral(" AND agent=?");
        s.values << agent;
    }
    // Codes are digits without leading zeros: shorter is smaller, then as text, which an index
    // can keep in order (a code that is not a number still has its place).
    if (column != QLatin1String("client")) s.order.push_back({column, true});
    // Length before text puts "9" ahead of "10", which plain text order would reverse. After
    // another column these two also settle rows with the same value, so that equal names keep a
    // fixed order between pages.
    s.order.push_back({QStringLiteral("length(client)")});
    s.order.push_back({QStringLiteral("client")});
    s.ascending = ascending;
    return s;
}

std::optional<values::Record> loadRecord(QSqlDatabase conn, Kind kind, const Scope& scope, const QString& code)
{
    // The code is put back in front of the stored columns, so the record holds all 27 fields. The
    // values are read by their position in this list.
    const QStringList names = QStringList{QStringLiteral("client")} + storedColumns(kind);
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(names.join(QStringLiteral(", ")), tableOf(kind)) +
                          scopeWhere());
    if (!q.exec({scope.company, scope.year, code}).next()) return std::nullopt;
    values::Record r;
    for (int i = 0; i < names.size(); ++i) r.insert(names[i], q.value(i));
    return r;
}

QString nextCode(QSqlDatabase conn, Kind kind, const Scope& scope)
{
    const schema::Series& series = schema::numberedSeries(tableOf(kind));
    db::SeriesRows rows;
    // The two callbacks let takeNumber ask for the highest number in use and whether a given
    // number is taken. They hold references to this call's arguments, so they must not outlive it.
    rows.highest = [&] { return schema::highestNumber(conn, series, scope.company, scope.year); };
    rows.taken = [&](qint64 number) { return schema::numberTaken(conn, series, scope.company, scope.year, number); };
    // QString::number writes no leading zeros, which the ordering by length in gridStatement
    // relies on.
    return QString::number(db::takeNumber(conn, series.name, scope.company, scope.year, rows));
}

QString insertRecord(QSqlDatabase conn, Kind kind, const Scope& scope, const values::Record& fields, const QDate& today)
{
    // Worked out before the transaction opens, so a refused field takes no code. A client's empty
    // creation date is stored empty; a prospect's becomes today.
    const QVariantList values =
        valuesOf(kind, fields, kind == Kind::Prospect ? CreationDate::TodayWhenNone : CreationDate::AsTyped, today);
    db::Transaction tx(conn);
    // The code is taken in the transaction that stores the row, so both are committed together.
    const QString code = nextCode(conn, kind, scope);
    insertRow(conn, kind, scope, code, values);
    tx.commit();
    return code;
}

void updateRecord(QSqlDatabase conn, Kind kind, const Scope& scope, const QString& code, const values::Record& fields,
                  const values::Record& loaded, const QDate& today)
{
    // Every stored column is written, and one missing from `fields` is stored as if its box were
    // empty. Callers must therefore pass the whole record, not just the fields that changed.
    const QVariantList values =
        valuesOf(kind, fields, kind == Kind::Prospect ? CreationDate::TodayWhenNone : CreationDate::AsTyped, today);
    const QStringList names = storedColumns(kind);
    QStringList sets;
    for (const QString& n : names) sets << n + QStringLiteral("=?");
    db::Transaction tx(conn);
    // The row is locked and compared with `loaded` before anything is written. The stored values
    // it returns are the base for the date, agent and name checks below, so they must be read
    // before the update runs.
    const values::Record stored = masters::RecordStore({tableOf(kind), true, {QStringLiteral("client")}})
                                       .lockUnchanged(conn, scope, {code}, loaded, names);
    db::Query upd(conn, QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(tableOf(kind), sets.join(QStringLiteral(", "))) +
                            scopeWhere());
    int at = 0;
    for (const QVariant& v : values) upd.bind(at++, v);
    // After the loop `at` is 26, the number of stored columns, so company, year and code take
    // places 26, 27 and 28, the marks of scopeWhere.
    upd.bind(at, scope.company);
    upd.bind(at + 1, scope.year);
    upd.bind(at + 2, code);
    if (kind == Kind::Prospect) {
        // A date may arrive as a date or as text, depending on the database. From text the first
        // ten characters are read, so "2024-03-05T00:00:00" gives 5 March 2024; null gives an
        // invalid date.
        const auto date = [](const QVariant& v) {
            return v.isNull() || !v.isValid() ? QDate()
                   : v.typeId() == QMetaType::QDate ? v.toDate()
                                                    : QDate::fromString(v.toString().left(10), Qt::ISODate);
        };
        const QString column = QStringLiteral("data_eliberarii");
        // The date tested is the one about to be stored, after an empty box was filled with today.
        // Clearing a stored date of 1 March on 5 March therefore compares 5 March with 1 March and
        // is refused.
        if (!mayChangeProspectCreationDate(date(stored.value(column)), date(values.at(names.indexOf(column))), today))
            throw Refused(schema::serverrules::kProspectCreationDateFixed, QString(), ui::Icon::Critical,
                          QStringLiteral("TxtC_19"));
    }
    upd.run();
    const QString agent = fields.value(QStringLiteral("agent")).toString().trimmed();
    const QString storedAgent = stored.value(QStringLiteral("agent")).toString().trimmed();
    // Both sides are trimmed, so padding alone does not count as a new agent. The move rewrites
    // the user of all the client's offers and orders in the scope, so it runs only on a real
    // change.
    if (kind == Kind::Client && agent != storedAgent) moveToAgent(conn, scope, code, agent);
    // The offers, orders and contacts keep their client's name for the lists ordered by it: a new
    // name reaches them under the same transaction.
    const QVariant name = values.at(names.indexOf(QStringLiteral("denumire")));
    // `dencli` is the copied name. It is written only when the name differs from the stored one,
    // which spares ordinary saves an update of every copy table.
    if (kind == Kind::Client && name.toString() != stored.value(QStringLiteral("denumire")).toString())
        for (const QString& table : schema::serverrules::clientNameCopies())
            db::Query(conn, QStringLiteral("UPDATE %1 SET dencli=? WHERE ").arg(table) + scopeWhere())
                .exec({name, scope.company, scope.year, code});
    tx.commit();
}

bool holdClient(QSqlDatabase conn, const QString& company, const QString& year, const QString& client)
{
    // Must be called inside an open transaction, as the lock lasts no longer than that.
    return db::lockRows(conn, QStringLiteral("RClienti"), QStringLiteral("societate=? AND ex_fin=? AND client=?"),
                        {company, year, client});
}

bool holdClientOf(QSqlDatabase conn, const QString& company, const QString& year, const QString& table,
                  const QString& key, const QVariantList& keyValues)
{
    // The marks in `key` come after company and year, so its values are appended in that order.
    // `table` and `key` become part of the statement's text and must come from the program, not
    // from typed input. When no document matches, the subquery gives null and no client row is
    // locked.
    return db::lockRows(conn, QStringLiteral("RClienti"),
                        QStringLiteral("societate=? AND ex_fin=? AND client=(SELECT client FROM %1 WHERE %2)").arg(table, key),
                        QVariantList{company, year} + keyValues);
}

bool deleteRecord(QSqlDatabase conn, Kind kind, const Scope& scope, const QString& code)
{
    const QString whose = kind == Kind::Client ? QStringLiteral("Clientul") : QStringLiteral("Prospectul");
    const QString title = kind == Kind::Client ? QStringLiteral("CRM         Stergere clienti")
                                               : QStringLiteral("CRM         Stergere prospecti");
    db::Transaction tx(conn);
    // Deleted first, so the row stays locked while the holders are looked at: a contact saved
    // meanwhile by another workstation either waits and finds the party gone, or is seen here. On
    // a server the server looks at a client's holders itself, over rows this login may not read,
    // and refuses with the same words.
    db::Query gone(conn, QStringLiteral("DELETE FROM %1 WHERE ").arg(tableOf(kind)) + scopeWhere());
    try {
        // No row deleted means there was no such record. The function returns without a commit and
        // without looking at the holders.
        if (gone.exec({scope.company, scope.year, code}).rowsAffected() == 0) return false;
    } catch (const db::DbError& e) {
        // Only a refusal by the server's own rules is turned into the window's warning, with the
        // server's text; other database errors pass on as they are.
        if (db::isServerRefusal(e)) throw Refused(e.text(), title, ui::Icon::Exclamation);
        throw;
    }
    // The first table found holding the code ends the search, so the warning names one kind of
    // document even if several exist. The exception leaves before the commit, and the deleted row
    // stays on file.
    for (const Holder& h : holders(kind)) {
        if (holds(conn, QLatin1String(h.table), scope, code))
            throw Refused(schema::serverrules::kPartyHeld.arg(whose, QLatin1String(h.what)), title, ui::Icon::Exclamation);
    }
    tx.commit();
    return true;
}

QString convertProspect(QSqlDatabase conn, const Scope& scope, const QString& prospectCode, const values::Record& fields,
                        const QDate& today)
{
    // The client is dated today whatever date the prospect carried. A commission above the limit
    // is refused here, before any row is locked.
    const QVariantList values = valuesOf(Kind::Client, fields, CreationDate::Today, today);
    const QString contactAgent = contactAgentOf(fields.value(QStringLiteral("agent")).toString());

    db::Transaction tx(conn);
    // The prospect's row is locked before its contacts are read, so none saved meanwhile is lost.
    // It is locked by writing it to itself: on PostgreSQL the server knows a conversion by the
    // prospect this transaction has written and names, and lets the new client carry its type and
    // tick.
    {
        // The self-assignment changes no value; its row count also shows whether the prospect
        // still exists.
        db::Query lock(conn, QStringLiteral("UPDATE RProspecti SET client=client WHERE ") + scopeWhere());
        if (lock.exec({scope.company, scope.year, prospectCode}).rowsAffected() == 0) throw Refused(values::kGoneMeanwhile);
    }
    const QString code = nextCode(conn, Kind::Client, scope);
    // Must stand between taking the code and inserting the client: it needs the new code, and the
    // server has to know of the conversion when the row arrives.
    schema::serverrules::markConversion(conn, prospectCode, code);
    insertRow(conn, Kind::Client, scope, code, values);

    // Read whole before writing: the connection carries one result at a time. A date read empty
    // stays a date, a text read empty an empty text.
    const QStringList carried = schema::serverrules::convertedContactColumns();
    const db::TableDef* from = schema::table(QStringLiteral("RContacte_prospecti"));
    std::vector<QVariantList> read;
    {
        // This order decides the new numbers. A contact of 1 May with number 5 comes before one of
        // 3 May with number 2, so they become 1 and 2.
        db::Query contacts(conn, QStringLiteral("SELECT %1 FROM RContacte_prospecti WHERE ").arg(carried.join(QStringLiteral(", "))) +
                                     scopeWhere() + QStringLiteral(" ORDER BY data_crt, nr_crt, agent"));
        contacts.exec({scope.company, scope.year, prospectCode});
        while (contacts.next()) {
            QVariantList row;
            for (int i = 0; i < carried.size(); ++i) {
                const QVariant v = contacts.value(i);
                const bool date = from && from->column(carried[i]) && from->column(carried[i])->type == db::ColType::Date;
                // Nulls are replaced by typed empties, an empty date for a date column and an
                // empty text for any other. If the schema does not know the table or the column,
                // the value is treated as text.
                if (date) row << (v.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(core::dateOf(v)));
                else row << (v.isNull() ? QVariant(QString()) : v);
            }
            read.push_back(row);
        }
    }
    // The contacts carry the new client's name, as every client contact does.
    const QVariant name = values.at(storedColumns(Kind::Client).indexOf(QStringLiteral("denumire")));
    // Six fixed columns come first, then one mark for each carried column. The carried list must
    // be the one used for reading, since the values are bound by position.
    db::Query copy(conn, QStringLiteral("INSERT INTO RContacte (societate, ex_fin, agent, client, nr_crt, dencli, %1) "
                                        "VALUES (?, ?, ?, ?, ?, ?%2)")
                             .arg(carried.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(carried.size())));
    int number = 1;
    for (const QVariantList& c : read) {
        int at = 0;
        // Each contact gets the new client's agent, not the one it had as a prospect's contact.
        // The number rises once per contact, and `at` starts again at 0 because the same statement
        // is bound anew for each row.
        for (const QVariant& v : QVariantList{scope.company, scope.year, contactAgent, code, number++, name} + c)
            copy.bind(at++, v);
        copy.run();
    }

    // The contacts copied go before their prospect; on a server the prospect's deletion carries
    // to the client the contacts the login's rules hid from this copy.
    db::Query(conn, QStringLiteral("DELETE FROM RContacte_prospecti WHERE ") + scopeWhere())
        .exec({scope.company, scope.year, prospectCode});
    db::Query gone(conn, QStringLiteral("DELETE FROM RProspecti WHERE ") + scopeWhere());
    // The row count is checked again, so the conversion is committed only if the prospect really
    // went. Otherwise the new client and its copied contacts are not kept either.
    if (gone.exec({scope.company, scope.year, prospectCode}).rowsAffected() == 0) throw Refused(values::kGoneMeanwhile);
    tx.commit();
    return code;
}

}  // namespace crm
