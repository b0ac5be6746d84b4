/*
 * Decides who may ask for the profit report and reads what its windows offer. The role found for a
 * user's access code becomes a small set of rights, and a request is measured against those
 * rights, an empty result meaning that it may run. The other functions are independent reads on
 * the caller's connection: agents, the modality list, and the user's own company and period. None
 * of them catches a database error, so the caller has to.
 */
#include "profit/ProfitRights.h"

#include "core/Display.h"
#include "crm/CrmViews.h"
#include "platform/Db.h"

namespace profit {

// The role Least covers a refused code and a missing rights row alike; only the message differs,
// by whether `access` holds a value at all.
ProfitRights profitRights(const QString& user, const std::optional<QString>& access)
{
    switch (crm::views::crmRole(user, access)) {
    case crm::views::CrmRole::Supervisor: return {std::nullopt, true, false};
    case crm::views::CrmRole::Agent: return {std::nullopt, false, true};
    case crm::views::CrmRole::Invoicing: return {std::nullopt, false, false};
    case crm::views::CrmRole::Least: break;
    }
    return {access ? kNoRights : kNoRightsRow, false, false};
}

std::optional<QString> refusalOf(const ProfitReport& request, const QString& user,
                                 const std::optional<QString>& access)
{
    const ProfitRights rights = profitRights(user, access);
    if (rights.refusal) return rights.refusal;
    if (rights.supervisor) return std::nullopt;
    // An empty client or modality list means all of them and passes; the limit is on lists of two
    // or more, so one modality code passes and two are refused.
    if (request.clients.size() > 1 || request.modalities.size() > 1 || !request.suppliers.isEmpty() ||
        request.variant == ProfitReport::Variant::WithoutModalityDetail)
        return kNoRights;
    if (request.authors && request.authors->size() > 1) return kNoRights;
    if (rights.ownAgentsOnly) {
        // His agents are the marks of his login: he asks for one of them, never the company.
        if (!request.authors) return kNoRights;
        // An empty list of authors passes, since it selects no order. Each login given must be the
        // user's own, whatever its case or outer blanks.
        for (const QString& login : *request.authors)
            if (login.trimmed().compare(user, Qt::CaseInsensitive) != 0) return kNoRights;
    }
    return std::nullopt;
}

std::vector<AgentChoice> agentChoices(QSqlDatabase conn, const QString& company, const QString& year,
                                      const QString& onlyLogin)
{
    QString sql = QStringLiteral("SELECT agent, nume, prenume, utiliz FROM RAgenti WHERE societate = ? AND ex_fin = ?");
    QVariantList values = {company, year};
    if (!onlyLogin.isEmpty()) {
        // Values are bound by position, so this condition and its value must both come last.
        sql += QStringLiteral(" AND utiliz = ?");
        values << onlyLogin;
    }
    sql += QStringLiteral(" ORDER BY nume, prenume, agent");
    db::Query q(conn, sql);
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
    std::vector<AgentChoice> out;
    // The outer trim drops the joining blank when nume or prenume is empty.
    while (q.next())
        out.push_back({q.text(0).trimmed(), (q.text(1).trimmed() + QLatin1Char(' ') + q.text(2).trimmed()).trimmed(),
                       q.text(3).trimmed()});
    return out;
}

std::vector<ModalityItem> modalityItems(QSqlDatabase conn)
{
    static const char* const items[] = {"serigrafie",   "tampografie",   "intermediere",     "tipar offset",
                                        "taiere",       "decalcomanie",  "mouse-pad",        "comision",
                                        "diverse manopere", "grafica",   "agende+calendare", "tipar digital",
                                        "termotransfer", "acoperire cu rasina"};
    db::Query q(conn, QStringLiteral("SELECT cod, denumire FROM Modalitati"));
    q.exec();
    QHash<QString, QString> codes;  // by the name in lower case
    while (q.next()) codes.insert(q.text(1).trimmed().toLower(), q.text(0).trimmed());
    std::vector<ModalityItem> out;
    // Items are looked up as written, so they must stay in lower case like the keys. One the
    // catalogue lacks keeps its place with an empty code.
    for (const char* item : items) out.push_back({QLatin1String(item), codes.value(QLatin1String(item))});
    return out;
}

std::optional<ReportSettings> reportSettings(QSqlDatabase conn, const QString& user)
{
    db::Query q(conn, QStringLiteral("SELECT societate, data_inc, data_sf FROM RSetari WHERE utiliz = ?"));
    q.exec({user});
    if (!q.next()) return std::nullopt;
    return ReportSettings{q.text(0).trimmed(), core::dateOf(q.value(1)), core::dateOf(q.value(2))};
}

}  // namespace profit
