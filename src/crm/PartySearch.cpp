#include "crm/PartySearch.h"

#include "platform/Dialect.h"

#include <algorithm>

namespace crm {

namespace {

bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "SELECT ... WHERE <company, year, agent, blocked> AND " with the values bound so far.
struct Selection {
    QString sql;
    QVariantList values;
};

Selection select(const PartyFilter& f)
{
    Selection s{QStringLiteral("SELECT client, denumire, agent FROM %1 WHERE societate=? AND ex_fin=?").arg(tableOf(f.kind)),
                {f.scope.company, f.scope.year}};
    if (!f.agent.isEmpty()) {
        s.sql += QStringLiteral(" AND agent=?");
        s.values << f.agent;
    }
    if (f.agents) {
        if (f.agents->isEmpty()) {
            s.sql += QStringLiteral(" AND 1=0");
        } else {
            s.sql += QStringLiteral(" AND agent IN (?") + QStringLiteral(",?").repeated(f.agents->size() - 1) +
                     QLatin1Char(')');
            for (const QString& agent : *f.agents) s.values << agent;
        }
    }
    if (f.unblockedOnly) s.sql += QStringLiteral(" AND blocare='0'");
    return s;
}

PartyMatch matchOf(const db::Query& q)
{
    return {q.text(0).trimmed(), q.text(1).trimmed(), q.text(2).trimmed()};
}

}  // namespace

NamePrefixSql namePrefixSql(db::Engine engine)
{
    // U+10FFFF sorts after every character in UTF-8 byte order: text < prefix || U+10FFFF holds for
    // every text that begins with the prefix. The stored upper-case name is compared as it stands
    // (the engine folded it with the same upper() the typed text gets): a comparison of a column
    // narrows the index under the server's row policies too, where upper(denumire) would not.
    if (engine == db::Engine::Postgres)
        return {QStringLiteral("denumire_cautare COLLATE \"C\" >= upper(?) "
                               "AND denumire_cautare COLLATE \"C\" < upper(?) || chr(1114111)"),
                QStringLiteral("denumire_cautare COLLATE \"C\", length(client), client COLLATE \"C\"")};
    return {QStringLiteral("denumire_cautare >= upper(?) AND denumire_cautare < upper(?) || char(1114111)"),
            QStringLiteral("denumire_cautare, length(client), client")};
}

std::optional<PartyMatch> partyByCode(QSqlDatabase conn, const PartyFilter& filter, const QString& code)
{
    if (filter.scope.company.isEmpty() || code.trimmed().isEmpty()) return std::nullopt;
    Selection s = select(filter);
    s.sql += QStringLiteral(" AND client=?");
    s.values << code.trimmed();
    db::Query q(conn, s.sql);
    for (int i = 0; i < s.values.size(); ++i) q.bind(i, s.values[i]);
    if (!q.run().next()) return std::nullopt;
    return matchOf(q);
}

std::vector<PartyMatch> findParties(QSqlDatabase conn, const PartyFilter& filter, const QString& typed, int limit)
{
    std::vector<PartyMatch> out;
    if (filter.scope.company.isEmpty() || limit <= 0) return out;
    // Names are stored trimmed: blanks typed before the name are no part of it. A blank typed
    // after a word is: it separates "Nord " from "Nordic".
    // An empty box must not bind as NULL, which begins no name.
    QString prefix = typed.isNull() ? QStringLiteral("") : typed;
    while (!prefix.isEmpty() && prefix.front().isSpace()) prefix.remove(0, 1);

    const QString code = typed.trimmed();
    if (allDigits(code))
        if (std::optional<PartyMatch> exact = partyByCode(conn, filter, code)) out.push_back(std::move(*exact));

    const NamePrefixSql byName = namePrefixSql(db::dialect::engineOf(conn));
    Selection s = select(filter);
    s.sql += QStringLiteral(" AND ") + byName.condition + QStringLiteral(" ORDER BY ") + byName.order +
             QStringLiteral(" LIMIT ?");
    s.values << prefix << prefix << limit;
    db::Query q(conn, s.sql);
    for (int i = 0; i < s.values.size(); ++i) q.bind(i, s.values[i]);
    q.run();
    const QString foundByCode = out.empty() ? QString() : out.front().code;
    while (int(out.size()) < limit && q.next()) {
        PartyMatch m = matchOf(q);
        if (m.code != foundByCode) out.push_back(std::move(m));
    }
    return out;
}

}  // namespace crm
