/*
 * Builds the query behind the invoice print list, gathers what a printed form needs (issuers,
 * billing company, item coordinates, copies, client data) and records that an invoice was printed.
 * The billing company rule lives in one helper: checkBillingCompany applies it to a plain read,
 * and markPrinted applies it again to the row it holds before writing. Coordinates are changed one
 * cell at a time: a loaded row is copied with the typed value, then saved only if the stored row
 * still equals the loaded one. Refusals leave as values::Refused, before the commit where a
 * transaction is open.
 */
#include "invoicing/Printing.h"

#include "core/Numbers.h"
#include "crm/ClientRules.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "values/Values.h"

namespace invoicing {

namespace {

using core::ValueKind;

// A NULL column reads as an empty string here, so NULL, empty and blank-only values are all
// treated alike by the comparisons below.
QString trimmedText(const QVariant& v)
{
    return v.toString().trimmed();
}

// The stored billing company of an invoice: "0" (or nothing) while it has none.
bool noBillingCompany(const QString& stored)
{
    return stored.isEmpty() || stored == QLatin1String("0");
}

values::Refused refusal(const QString& text)
{
    return values::Refused(text, kPrintTitle, ui::Icon::Exclamation);
}

// The invoice's billing company as stored; none when the invoice is gone.
std::optional<QString> storedBillingCompany(QSqlDatabase conn, const InvoiceKey& invoice)
{
    db::Query q(conn, QStringLiteral("SELECT soc_fact FROM RFacturi WHERE ") + kInvoiceKeyWhere);
    int at = 0;
    bindInvoiceKey(q, at, invoice);
    // No row gives nullopt, while a row without a billing company gives "" or "0"; the caller
    // refuses the first and goes on with the second.
    if (!q.run().next()) return std::nullopt;
    return trimmedText(q.value(0));
}

// The rule of checkBillingCompany on the stored billing company.
void checkAgainst(QSqlDatabase conn, const InvoiceKey& invoice, const QString& stored, const QString& billing)
{
    // The stored code was trimmed when read and the comparison is exact, so billing must come
    // without outer blanks, as BillingCompany::code does.
    if (!noBillingCompany(stored)) {
        // Its number is of that company's series: printed under another name it would be an
        // invoice of a series that never gave it.
        if (stored != billing)
            throw refusal(QStringLiteral("Factura este emisa prin societatea de facturare %1: se tipareste numai "
                                         "in numele acesteia.")
                              .arg(stored));
        // The return is needed: the search below looks for this series and number under the
        // billing company, and would find this very invoice and refuse it.
        return;
    }
    // One seek of the series' index (its numbers by length, then text); on a server read as the
    // owner, over the invoices this login may not read too.
    const bool server = db::dialect::engineOf(conn) == db::Engine::Postgres;
    // The working company is not part of the search, so an invoice of another one counts too. The
    // year is: number 15 of a series may be used again in the next year.
    db::Query taken(conn, server ? QStringLiteral("SELECT 1 WHERE public.kavro_factura_numar(?, ?, ?, ?)")
                                 : QStringLiteral("SELECT 1 FROM RFacturi WHERE soc_fact=? AND ex_fin=? AND serie_doc=? AND "
                                                  "length(nr_doc)=length(?) AND nr_doc=?"));
    taken.bind(0, billing).bind(1, invoice.year).bind(2, invoice.series).bind(3, invoice.number);
    // The SQLite text has five markers, the number serving once for its length and once for its
    // text; the server function takes it once and has only four.
    if (!server) taken.bind(4, invoice.number);
    if (taken.run().next())
        throw refusal(QStringLiteral("Seria %1 a societatii de facturare %2 are deja factura numarul %3: aceasta "
                                     "factura nu se poate tipari in numele ei.")
                          .arg(invoice.series.trimmed(), billing, invoice.number.trimmed()));
}

// Holds the invoice until the transaction ends and gives its stored mark and billing company.
struct Held {
    QString printed;
    QString billing;
};
// Call it inside an open transaction, since the hold lasts no longer than that. The holding clause
// is appended after the whole WHERE text, so nothing may follow it in the statement.
Held hold(QSqlDatabase conn, const InvoiceKey& invoice)
{
    db::Query q(conn, QStringLiteral("SELECT tiparit, soc_fact FROM RFacturi WHERE ") + kInvoiceKeyWhere +
                          db::dialect::holdRows(db::dialect::engineOf(conn), QStringLiteral("RFacturi")));
    int at = 0;
    bindInvoiceKey(q, at, invoice);
    if (!q.run().next()) throw refusal(values::kGoneMeanwhile);
    return {trimmedText(q.value(0)), trimmedText(q.value(1))};
}

// The A4 table's column definitions serve both form sizes. Neither lookup is tested for null, so
// the name must be a column the catalogue has in that table.
const db::ColumnDef& coordinateColumn(const char* name)
{
    return *schema::table(QStringLiteral("Coord_FF_A4_soc"))->column(QLatin1String(name));
}

}  // namespace

QString copyMessage(int copy)
{
    // The text already ends in a blank and a second one is added, so copy 2 reads "Tiparire
    // exemplarul:  2" with two blanks.
    return QStringLiteral("Tiparire exemplarul: ") + QLatin1Char(' ') + QString::number(copy);
}

// ---- The list

const std::vector<PrintListColumn>& printListColumns()
{
    // A column's position here is both its place in the SELECT and the number sortColumn refers
    // to, so inserting one shifts those after it. The last field tells the ordering whether the
    // expression can be NULL; Client cannot, as its COALESCE ends in ''.
    static const std::vector<PrintListColumn> columns = {
        {"Data", "f.data_doc", ValueKind::Date, false},
        {"Serie", "f.serie_doc", ValueKind::Text, false},
        {"Numar", "f.nr_doc", ValueKind::Text, false},
        {"Valoare", "f.valoare", ValueKind::Number, false},
        {"Val. TVA", "f.valoare_tva", ValueKind::Number, false},
        {"Total", "f.total", ValueKind::Number, false},
        {"Scadenta", "f.data_scad", ValueKind::Date, true},
        {"Tiparit", "f.tiparit", ValueKind::Flag, false},
        // The name of the client's row in the invoice's own year; the code when it has none.
        {"Client", "COALESCE(k.denumire, f.client, '')", ValueKind::Text, false},
        {"Agent", "f.agent", ValueKind::Text, true},
        {"Soc_fact", "f.soc_fact", ValueKind::Text, false},
        {"Cod_client", "f.client", ValueKind::Text, true},
    };
    return columns;
}

int printListYearColumn()
{
    // The twelve listed columns take positions 0 to 11, so the year stands at 12. It is needed to
    // form an invoice's key, because the unprinted list mixes years.
    return int(printListColumns().size());
}

// The markers are positional, so each condition and its value are added together. For the
// unprinted invoices of one agent the conditions are company, agent and mark, with the values
// company, agent code and "N"; the year argument is then unused.
db::PagedStatement printListStatement(const QString& company, const QString& year, PrintFilter filter,
                                      const std::optional<QString>& ownAgent, int sortColumn, bool ascending,
                                      db::Engine engine)
{
    db::PagedStatement s;
    for (const PrintListColumn& c : printListColumns()) s.columns << c.expr;
    // Must stay right after the listed columns, where printListYearColumn says it is.
    s.columns << QStringLiteral("f.ex_fin");
    // The unprinted are the last days' few of every year: SQLite's statistics know only that the
    // mark has two values, and sorted by a client code or a due date it would walk every invoice
    // of the company in that column's index rather than sort the few.
    const QString invoices =
        filter == PrintFilter::NotPrinted
            ? db::dialect::heldToIndex(engine, QStringLiteral("RFacturi"), QStringLiteral("f"),
                                       ownAgent ? QStringLiteral("IX_RFacturi_tipar_agent") : QStringLiteral("IX_RFacturi_tipar"))
            : QStringLiteral("RFacturi f");
    // A LEFT JOIN, so that an invoice whose client has no row in its year still appears in the
    // list.
    s.from = invoices + QStringLiteral(" LEFT JOIN RClienti k ON k.societate=f.societate AND k.ex_fin=f.ex_fin AND "
                                       "k.client=f.client");
    QStringList where{QStringLiteral("f.societate=?")};
    s.values = {company};
    if (filter != PrintFilter::NotPrinted) {
        where << QStringLiteral("f.ex_fin=?");
        s.values << year;
    }
    if (ownAgent) {
        where << QStringLiteral("f.agent=?");
        s.values << *ownAgent;
    }
    if (filter != PrintFilter::All) {
        where << QStringLiteral("f.tiparit=?");
        s.values << (filter == PrintFilter::Printed ? QStringLiteral("D") : QStringLiteral("N"));
    }
    s.where = where.join(QStringLiteral(" AND "));
    // Newest first; one day's invoices by series and number, and those of every year by year too.
    std::vector<db::OrderKey> keys{{QStringLiteral("f.data_doc")}};
    if (filter == PrintFilter::NotPrinted) keys.push_back({QStringLiteral("f.ex_fin")});
    keys.push_back({QStringLiteral("f.serie_doc")});
    keys.push_back({QStringLiteral("f.nr_doc")});
    const auto& columns = printListColumns();
    // A column outside the list, such as -1, means the default order, which is descending whatever
    // the ascending argument says.
    if (sortColumn < 0 || sortColumn >= int(columns.size())) {
        s.order = keys;
        s.ascending = false;
        return s;
    }
    const PrintListColumn& c = columns[size_t(sortColumn)];
    // The chosen column goes first and the default keys settle its ties: sorting by Total gives
    // total, date, series, number. The date is skipped because it already leads those keys. One
    // direction applies to them all, so an ascending total also lists equal totals oldest first.
    if (c.expr != QLatin1String("f.data_doc")) s.order.push_back({c.expr, c.nullable});
    for (const db::OrderKey& k : keys) s.order.push_back(k);
    s.ascending = ascending;
    return s;
}

// ---- The company's marks and billing companies

std::optional<UserMark> userMark(QSqlDatabase conn, const QString& company, const QString& year, const QString& user)
{
    // A user may have several marks in the year; decidingMark picks the one that counts and is
    // asked only when there is at least one.
    const std::vector<crm::AgentMark> marks = crm::userMarks(conn, {company, year}, user);
    if (marks.empty()) return std::nullopt;
    const crm::AgentMark m = crm::decidingMark(marks);
    return UserMark{m.code, m.type};
}

QList<Issuer> issuers(QSqlDatabase conn, const QString& company, const QString& year)
{
    // The agent code is only a tie-break, keeping two people of the same name in a steady order.
    db::Query q(conn, QStringLiteral("SELECT nume, prenume, cnp, ci FROM RAgenti WHERE societate=? AND ex_fin=? "
                                     "ORDER BY nume, prenume, agent"));
    q.exec({company, year});
    QList<Issuer> out;
    while (q.next())
        out.push_back({trimmedText(q.value(0)), trimmedText(q.value(1)), trimmedText(q.value(2)),
                       trimmedText(q.value(3))});
    return out;
}

std::optional<BillingCompany> billingCompany(QSqlDatabase conn, const QString& code)
{
    // The fields are read by position, so the column order here and the indexes below must change
    // together.
    db::Query q(conn, QStringLiteral("SELECT societate, denumire, expl_fact, exp_nume, exp_prenume, exp_ci, exp_transp "
                                     "FROM RSocietati WHERE societate=?"));
    if (!q.exec({code}).next()) return std::nullopt;
    BillingCompany b;
    b.code = trimmedText(q.value(0));
    b.name = trimmedText(q.value(1));
    b.text = trimmedText(q.value(2));
    b.delegateName = trimmedText(q.value(3));
    b.delegateFirstName = trimmedText(q.value(4));
    b.delegateCi = trimmedText(q.value(5));
    b.delegateTransport = trimmedText(q.value(6));
    return b;
}

// ---- Coordinates

FormSize userFormSize(QSqlDatabase conn, const QString& user)
{
    // Only a stored "4" selects A4; any other value, or a user without a settings row, gives A5.
    db::Query q(conn, QStringLiteral("SELECT a4a5 FROM RSetari WHERE utiliz=?"));
    if (q.exec({user}).next() && trimmedText(q.value(0)) == QLatin1String("4")) return FormSize::A4;
    return FormSize::A5;
}

// A table name cannot be a bound value, so it is put into the SQL text; it can only be one of
// these two literals.
QString coordinateTable(FormSize size)
{
    return size == FormSize::A4 ? QStringLiteral("Coord_FF_A4_soc") : QStringLiteral("Coord_FF_A5_soc");
}

QList<Coordinate> coordinates(QSqlDatabase conn, FormSize size, const QString& billingCompany)
{
    db::Query q(conn, QStringLiteral("SELECT denumire, continut, y, x, detaliu FROM %1 WHERE soc_fact=? "
                                     "ORDER BY denumire")
                          .arg(coordinateTable(size)));
    q.exec({billingCompany});
    // The item's name is taken without trimmedText, unlike the other texts, because saveCoordinate
    // finds the row by it.
    QList<Coordinate> out;
    while (q.next())
        out.push_back({q.text(0), trimmedText(q.value(1)), q.value(2).toDouble(), q.value(3).toDouble(),
                       trimmedText(q.value(4))});
    return out;
}

// Works on a copy: the loaded row must stay as it was read, since saveCoordinate compares it with
// the stored one. A column outside 1 to 4 returns the copy unchanged.
Coordinate typedCoordinate(const Coordinate& loaded, int column, const QString& typed)
{
    Coordinate c = loaded;
    const QString label = column >= 0 && column < kCoordinateCaptions.size() ? kCoordinateCaptions.at(column) : QString();
    switch (column) {
    case 1: c.content = values::toValue(coordinateColumn("continut"), typed, label).toString(); break;
    case 2: c.y = values::toValue(coordinateColumn("y"), typed, label).toDouble(); break;
    case 3: c.x = values::toValue(coordinateColumn("x"), typed, label).toDouble(); break;
    case 4: {
        // Blanks and case are forgiven, so " d " is stored as "D"; an empty cell is refused like
        // any other text, with the column's caption as the focus.
        const QString flag = typed.trimmed().toUpper();
        if (flag != QLatin1String("D") && flag != QLatin1String("N"))
            throw values::Refused(QStringLiteral("%1: se completeaza cu D sau N.").arg(label), QString(),
                                   ui::Icon::Exclamation, label);
        c.detail = flag;
        break;
    }
    default: break;  // the item's name is its key
    }
    return c;
}

void saveCoordinate(QSqlDatabase conn, FormSize size, const QString& billingCompany, const Coordinate& loaded,
                    const Coordinate& changed)
{
    const QString table = coordinateTable(size);
    db::Transaction tr(conn);
    // The row is held from this read on, so no other workstation can change it between the
    // comparison and the update.
    db::Query q(conn, QStringLiteral("SELECT continut, y, x, detaliu FROM %1 WHERE soc_fact=? AND denumire=?%2")
                          .arg(table, db::dialect::holdRows(db::dialect::engineOf(conn), table)));
    if (!q.exec({billingCompany, loaded.item}).next()) throw values::Refused(values::kGoneMeanwhile);
    // Compares with what the window loaded, not with the new values. The texts are trimmed as
    // coordinates() trims them, otherwise stored blanks would pass for a change; the positions go
    // through sameCents instead of an exact comparison of doubles.
    const bool same = trimmedText(q.value(0)) == loaded.content && core::sameCents(q.value(1).toDouble(), loaded.y) &&
                      core::sameCents(q.value(2).toDouble(), loaded.x) && trimmedText(q.value(3)) == loaded.detail;
    if (!same) throw values::ChangedMeanwhile();
    db::Query(conn, QStringLiteral("UPDATE %1 SET continut=?, y=?, x=?, detaliu=? WHERE soc_fact=? AND denumire=?")
                        .arg(table))
        .exec({changed.content, changed.y, changed.x, changed.detail, billingCompany, loaded.item});
    tr.commit();
}

// ---- Printing

int copiesToPrint(QSqlDatabase conn, const QString& user)
{
    db::Query q(conn, QStringLiteral("SELECT a4a5, nr_ex4, nr_ex5 FROM RSetari WHERE utiliz=?"));
    if (!q.exec({user}).next()) return 0;
    // The form size decides which count applies: with "4", nr_ex4 at 3 and nr_ex5 at 2, three
    // copies are printed. A NULL count reads as 0 and a negative one is raised to 0.
    const int copies = trimmedText(q.value(0)) == QLatin1String("4") ? q.value(1).toInt() : q.value(2).toInt();
    return std::max(copies, 0);
}

ClientData clientData(QSqlDatabase conn, const InvoiceKey& invoice, const QString& client)
{
    db::Query q(conn, QStringLiteral("SELECT banca1, cont_banca1, regcom, cui, localitate FROM RClienti WHERE "
                                     "societate=? AND ex_fin=? AND client=?"));
    if (!q.exec({invoice.company, invoice.year, client}).next()) return ClientData::NoRow;
    // A value needs at least two characters after trimming, so a filler such as "-" or "0" counts
    // as missing. One short field out of the five is enough for Incomplete.
    for (int i = 0; i < 5; ++i)
        if (trimmedText(q.value(i)).size() < 2) return ClientData::Incomplete;
    return ClientData::Complete;
}

// Nothing is held here, so the answer can be out of date by the time the invoice is marked; it
// serves to refuse early.
void checkBillingCompany(QSqlDatabase conn, const InvoiceKey& invoice, const QString& billing)
{
    const std::optional<QString> stored = storedBillingCompany(conn, invoice);
    if (!stored) throw refusal(values::kGoneMeanwhile);
    checkAgainst(conn, invoice, *stored, billing);
}

Marked markPrinted(QSqlDatabase conn, const InvoiceKey& invoice, const QString& billing)
{
    db::Transaction tr(conn);
    const Held held = hold(conn, invoice);
    // Tested before the billing rule, so an invoice marked meanwhile is reported as Already and
    // not refused, even if it carries another billing company.
    if (held.printed == QLatin1String("D")) {
        tr.commit();
        return Marked::Already;
    }
    // The rule is applied again because another workstation may have given the invoice a billing
    // company, or used its number, since the earlier check.
    checkAgainst(conn, invoice, held.billing, billing);
    db::Query mark(conn, QStringLiteral("UPDATE RFacturi SET tiparit=?, soc_fact=? WHERE ") + kInvoiceKeyWhere);
    int at = 0;
    mark.bind(at++, QStringLiteral("D"));
    // The first printing fixes the billing company: an empty or "0" value takes the one printed
    // under, and a set one is written back as it was.
    mark.bind(at++, noBillingCompany(held.billing) ? billing : held.billing);
    bindInvoiceKey(mark, at, invoice);
    mark.run();
    tr.commit();
    return Marked::Now;
}

// Sets only the mark. The billing rule is not applied and soc_fact is left alone, so an invoice at
// "0" is then printed yet still has no billing company.
Marked markPrintedByHand(QSqlDatabase conn, const InvoiceKey& invoice)
{
    db::Transaction tr(conn);
    const Held held = hold(conn, invoice);
    if (held.printed == QLatin1String("D")) {
        tr.commit();
        return Marked::Already;
    }
    db::Query mark(conn, QStringLiteral("UPDATE RFacturi SET tiparit=? WHERE ") + kInvoiceKeyWhere);
    int at = 0;
    mark.bind(at++, QStringLiteral("D"));
    bindInvoiceKey(mark, at, invoice);
    mark.run();
    tr.commit();
    return Marked::Now;
}

}  // namespace invoicing
