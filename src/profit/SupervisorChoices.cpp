/*
 * Turns the settings row, the catalogue tables and the rows chosen on screen into plain values.
 * The functions share no state; each gets its connection or input from the caller. The scope is
 * needed first, because its company and year narrow the agents, suppliers and clients and later
 * head the report request. Clients are handled apart from the other lists: only a statement is
 * built for them, to be read in pages, while the others are read whole.
 */
#include "profit/SupervisorChoices.h"
#include "profit/MonthlyReport.h"

#include "core/Display.h"
#include "crm/PartySearch.h"
#include "platform/Db.h"

namespace profit {

std::optional<SupervisorScope> supervisorScope(QSqlDatabase conn, const QString& user)
{
    std::optional<SupervisorScope> s = reportSettings(conn, user);
    // A row lacking its company or first day counts as no row, since neither the lists nor the
    // year could be derived from it. The last day is handed on as read.
    if (s && (s->company.isEmpty() || !s->start.isValid())) return std::nullopt;
    return s;
}

QString monthCaption(const QDate& start)
{
    return QStringLiteral("Luna: ") + monthText(start.month(), QString::number(start.year()));
}

bool suppliersOffered(const QVector<PickedItem>& chosenModalities)
{
    // The name must match in letter case once trimmed. Brokering chosen together with a second
    // modality gives false.
    return chosenModalities.size() == 1 && chosenModalities.front().name.trimmed() == kBrokering;
}

std::vector<AgentChoice> sellingAgents(QSqlDatabase conn, const QString& company, const QString& year)
{
    db::Query q(conn, QStringLiteral("SELECT agent, nume, prenume, utiliz FROM RAgenti WHERE societate = ? AND "
                                     "ex_fin = ? AND tip_agent IN ('A', 'S') ORDER BY nume, prenume, agent"));
    q.exec({company, year});
    std::vector<AgentChoice> out;
    // The outer trim drops the blank left over when either part of the name is empty.
    while (q.next())
        out.push_back({q.text(0).trimmed(), (q.text(1).trimmed() + QLatin1Char(' ') + q.text(2).trimmed()).trimmed(),
                       q.text(3).trimmed()});
    return out;
}

QVector<PickedItem> modalityList(QSqlDatabase conn)
{
    db::Query q(conn, QStringLiteral("SELECT cod, denumire FROM Modalitati ORDER BY denumire, cod"));
    q.exec();
    QVector<PickedItem> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

QVector<PickedItem> supplierList(QSqlDatabase conn, const QString& company, const QString& year)
{
    db::Query q(conn, QStringLiteral("SELECT furnizor, denumire FROM RFurnizori WHERE societate = ? AND ex_fin = ? "
                                     "ORDER BY denumire, furnizor"));
    q.exec({company, year});
    QVector<PickedItem> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

db::PagedStatement clientListStatement(const QString& company, const QString& year, const QString& typed,
                                       db::Engine engine)
{
    db::PagedStatement s;
    s.columns = {QStringLiteral("denumire"), QStringLiteral("client")};
    s.from = QStringLiteral("RClienti");
    s.where = QStringLiteral("societate=? AND ex_fin=?");
    s.values = {company, year};
    // Sorting by length before text puts numeric codes in number order: "9" comes before "10",
    // which plain text order would reverse.
    const QString code = QStringLiteral("length(client)");
    // Blanks before the name are no part of it; a blank after a word is.
    QString prefix = typed;
    while (!prefix.isEmpty() && prefix.front().isSpace()) prefix.remove(0, 1);
    // Typed text made only of blanks ends up here too and lists every client.
    if (prefix.isEmpty()) {
        // By name, as the register's index on the name keeps them.
        s.order = {{QStringLiteral("denumire")}, {code}, {QStringLiteral("client")}};
        return s;
    }
    // The names that begin so, in the order of the index on the upper-case name that finds them
    // on both engines; the code breaks ties.
    const bool pg = engine == db::Engine::Postgres;
    s.where += QStringLiteral(" AND ") + crm::namePrefixSql(engine).condition;
    // Bound twice, for the two marks of the prefix condition; the values must follow the marks'
    // order: company, year, prefix, prefix.
    s.values << prefix << prefix;
    s.order = {{pg ? QStringLiteral("denumire_cautare COLLATE \"C\"") : QStringLiteral("denumire_cautare")},
               {code},
               {pg ? QStringLiteral("client COLLATE \"C\"") : QStringLiteral("client")}};
    return s;
}

ProfitReport reportOf(const ProfitSelection& selection, const SupervisorScope& scope,
                      const QHash<QString, QString>& logins)
{
    ProfitReport r;
    r.company = scope.company;
    r.year = scope.year();
    r.start = scope.start;
    r.end = scope.end;
    if (!selection.agents.isEmpty()) {
        QStringList authors;
        for (const PickedItem& a : selection.agents) {
            const QString login = logins.value(a.code).trimmed();
            // Logins differing only in letter case are one author, so "ION" and "ion" are listed
            // once. If no chosen agent has a login, an empty list is still assigned below.
            if (!login.isEmpty() && !authors.contains(login, Qt::CaseInsensitive)) authors << login;
        }
        r.authors = authors;
    }
    for (const PickedItem& c : selection.chosenClients) r.clients << c.code;
    // The report keeps one modality: the first chosen.
    if (!selection.chosenModalities.isEmpty()) r.modalities = {selection.chosenModalities.front().code};
    for (const PickedItem& s : selection.chosenSuppliers) r.suppliers << s.code;
    r.variant = selection.variant == ProfitSelection::Variant::WithoutModalityDetail
                    ? ProfitReport::Variant::WithoutModalityDetail
                    : ProfitReport::Variant::Normal;
    r.to.output = selection.print ? report::Output::Print : report::Output::Preview;
    return r;
}

}  // namespace profit
