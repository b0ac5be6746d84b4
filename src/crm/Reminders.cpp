#include "crm/Reminders.h"

#include "core/Numbers.h"
#include "platform/Dialect.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace crm {

namespace {

QDate storedDate(const QVariant& v)
{
    if (v.isNull()) return {};
    // SQLite hands back its ISO text; a text that is no date counts as no date.
    return v.toDate();
}

// The agents of the scope by code, as "nume prenume".
QHash<qint64, QString> agentNames(QSqlDatabase conn, const Scope& scope)
{
    QHash<qint64, QString> names;
    db::Query q(conn, QStringLiteral("SELECT agent, nume, prenume FROM RAgenti WHERE societate=? AND ex_fin=?"));
    q.exec({scope.company, scope.year});
    while (q.next())
        names.insert(q.value(0).toLongLong(), q.text(1).trimmed() + QLatin1Char(' ') + q.text(2).trimmed());
    return names;
}

}  // namespace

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

std::vector<ReminderRow> reminderRows(QSqlDatabase conn, Kind kind, const Scope& scope, int months,
                                      ReminderFilter filter, const QDate& today)
{
    std::vector<ReminderRow> rows;
    if (scope.company.isEmpty()) return rows;
    QString sql = QStringLiteral("SELECT r.client, r.denumire, r.agent, r.data_eliberarii, r.atent_client "
                                 "FROM %1 r WHERE r.societate=? AND r.ex_fin=?")
                      .arg(tableOf(kind));
    if (filter != ReminderFilter::All) sql += QStringLiteral(" AND r.atent_client=?");
    // Only those created long enough ago can be due; a few days more than the months, since a
    // month's end moves the exact limit, which is checked below.
    sql += QStringLiteral(" AND (r.data_eliberarii IS NULL OR r.data_eliberarii<?)");
    // An order of the company in any year means the client has been won.
    if (kind == Kind::Client)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Comenzi c WHERE c.societate=r.societate "
                              "AND c.client=r.client)");
    // Codes are digits without leading zeros: by length, then as text, is by number, in the
    // order of the register's index.
    sql += QStringLiteral(" ORDER BY length(r.client), r.client");

    const QHash<qint64, QString> agents = agentNames(conn, scope);
    db::Query q(conn, sql);
    q.bind(0, scope.company).bind(1, scope.year);
    int at = 2;
    if (filter != ReminderFilter::All)
        q.bind(at++, filter == ReminderFilter::Done ? QStringLiteral("N") : QStringLiteral("D"));
    q.bind(at, today.addMonths(-months).addDays(4));
    q.run();
    while (q.next()) {
        QDate created = storedDate(q.value(3));
        if (!created.isValid()) created = kNoCreationDate;
        if (!(reminderLimit(created, months) < today)) continue;
        ReminderRow row;
        row.created = created;
        row.code = q.text(0).trimmed();
        row.name = q.text(1).trimmed();
        row.agent = q.text(2).trimmed();
        row.done = q.text(4).trimmed() == QLatin1String("N");
        // "liber" and an empty code read as agent 0.
        const double number = core::leadingNumber(row.agent);
        const auto found = number == std::floor(number) ? agents.constFind(qint64(number)) : agents.constEnd();
        row.agentName = found != agents.constEnd() ? *found : kNoAgent;
        rows.push_back(std::move(row));
    }
    return rows;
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
