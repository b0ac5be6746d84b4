#include "crm/Reminders.h"

#include "platform/Dialect.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace crm {

ReminderSettings reminderSettings(QSqlDatabase conn, Kind kind, const QString& user)
{
    ReminderSettings s;
    db::Query q(conn, QStringLiteral("SELECT societate, ex_fin, %1 FROM RSetari WHERE utiliz=?")
                          .arg(kind == Kind::Client ? QStringLiteral("nr_luni_clienti")
                                                    : QStringLiteral("nr_luni_prospecti")));
    if (q.exec({user}).next()) {
        s.found = true;
        s.scope = {q.text(0).trimmed(), q.text(1).trimmed()};
        s.months = q.value(2).toInt();
    }
    return s;
}

QDate reminderLimit(const QDate& reference, int months)
{
    // Qt keeps the day within the target month: 31 January + 1 month is the end of February.
    return reference.addMonths(months);
}

QDate firstDateNotDue(int months, const QDate& today)
{
    // Going back the months lands within a few days of it: a month's end clamps several days of
    // one month onto the last day of another.
    QDate first = today.addMonths(-months);
    while (reminderLimit(first, months) < today) first = first.addDays(1);
    while (!(reminderLimit(first.addDays(-1), months) < today)) first = first.addDays(-1);
    return first;
}

AgentNames reminderAgents(QSqlDatabase conn, const Scope& scope)
{
    AgentNames names;
    db::Query q(conn, QStringLiteral("SELECT agent, nume, prenume FROM RAgenti WHERE societate=? AND ex_fin=?"));
    q.exec({scope.company, scope.year});
    while (q.next())
        names.insert(QString::number(q.value(0).toInt()), q.text(1).trimmed() + QLatin1Char(' ') + q.text(2).trimmed());
    return names;
}

QVariantList agentsByName(QSqlDatabase conn, Kind kind, const Scope& scope, const AgentNames& agents)
{
    // The stored codes one after another, each the next one up from the index of the agents.
    const QString table = tableOf(kind);
    db::Query next(conn, QStringLiteral("SELECT agent FROM %1 WHERE societate=? AND ex_fin=? AND agent>? "
                                        "ORDER BY agent LIMIT 1").arg(table));
    db::Query first(conn, QStringLiteral("SELECT agent FROM %1 WHERE societate=? AND ex_fin=? AND agent IS NOT NULL "
                                         "ORDER BY agent LIMIT 1").arg(table));
    db::Query none(conn, QStringLiteral("SELECT 1 FROM %1 WHERE societate=? AND ex_fin=? AND agent IS NULL LIMIT 1")
                             .arg(table));
    std::vector<std::pair<QString, QVariant>> named;  // name, stored code
    first.exec({scope.company, scope.year});
    QVariant code = first.next() ? first.value(0) : QVariant();
    while (code.isValid() && !code.isNull()) {
        named.emplace_back(agents.value(code.toString().trimmed(), kNoAgent), code);
        next.exec({scope.company, scope.year, code});
        code = next.next() ? next.value(0) : QVariant();
    }
    none.exec({scope.company, scope.year});
    if (none.next()) named.emplace_back(kNoAgent, QVariant(QMetaType(QMetaType::QString)));
    // By name, then by code as stored (the empty one last).
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVariantList byName;
    for (size_t i = 0; i < named.size();) {
        QVariantList codes;
        size_t j = i;
        for (; j < named.size() && named[j].first == named[i].first; ++j) codes << named[j].second;
        byName << (codes.size() == 1 ? codes.front() : QVariant(codes));
        i = j;
    }
    return byName;
}

views::ViewQuery reminderList(Kind kind, const Scope& scope, int months, ReminderFilter filter,
                              const QVariantList& byName, const QDate& today)
{
    using views::Column;
    using views::Format;
    const bool client = kind == Kind::Client;
    views::ViewQuery v;
    v.columns = {
        {QStringLiteral("Data creare"),
         QStringLiteral("COALESCE(r.data_eliberarii, '%1')").arg(kNoCreationDate.toString(Qt::ISODate)), Format::Date},
        {client ? QStringLiteral("Denumire client") : QStringLiteral("Denumire prospect"), QStringLiteral("r.denumire")},
        {client ? QStringLiteral("Client") : QStringLiteral("Prospect"), QStringLiteral("r.client")},
        // The code, shown as its agent's name by the model.
        {QStringLiteral("Nume agent"), QStringLiteral("r.agent"), Format::Text, {{QStringLiteral("r.agent")}},
         {{}, {}, {}, byName}},
        {QStringLiteral("Agent"), QStringLiteral("r.agent")},
    };
    v.from = QStringLiteral("%1 r").arg(tableOf(kind));
    v.where = QStringLiteral("r.societate=? AND r.ex_fin=?");
    v.values = {scope.company, scope.year};
    if (filter != ReminderFilter::All) {
        v.where += QStringLiteral(" AND r.atent_client=?");
        v.values << (filter == ReminderFilter::Done ? QStringLiteral("N") : QStringLiteral("D"));
    }
    const QDate notDue = firstDateNotDue(months, today);
    v.where += kNoCreationDate < notDue ? QStringLiteral(" AND (r.data_eliberarii<? OR r.data_eliberarii IS NULL)")
                                        : QStringLiteral(" AND r.data_eliberarii<?");
    v.values << notDue;
    // An order of the company in any year means the client has been won.
    if (client)
        v.where += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Comenzi c WHERE c.societate=r.societate "
                                  "AND c.client=r.client)");
    // Codes are digits without leading zeros: by length, then as text, is by number, in the order
    // of the register's indexes.
    v.order = {{QStringLiteral("length(r.client)")}, {QStringLiteral("r.client")}};
    v.tick = views::TickRule::EqualsText;
    v.tickExpr = QStringLiteral("r.atent_client");
    v.tickText = QStringLiteral("N");
    v.key = {QStringLiteral("r.client")};
    return v;
}

QVariant ReminderModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == kAgentNameColumn && (role == Qt::DisplayRole || role == Qt::EditRole))
        return agents_.value(value(index.row(), kAgentNameColumn).toString().trimmed(), kNoAgent);
    return views::ViewModel::data(index, role);
}

void storeReminderMarks(QSqlDatabase conn, Kind kind, const Scope& scope,
                        const std::vector<ReminderMark>& marks)
{
    if (marks.empty()) return;
    db::Transaction tx(conn);
    db::Query q(conn, QStringLiteral("UPDATE %1 SET atent_client=? WHERE societate=? AND ex_fin=? AND client=?")
                          .arg(tableOf(kind)));
    for (const ReminderMark& m : marks)
        q.exec({m.done ? QStringLiteral("N") : QStringLiteral("D"), scope.company, scope.year, m.code});
    tx.commit();
}

}  // namespace crm
