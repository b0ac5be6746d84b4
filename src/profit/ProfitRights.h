#pragma once
// Who may ask what of the profit report, and what its window offers: the user's rights by his
// access code, checked by the window as it loads and by the run again; the agents of a company and
// year with their logins; the fourteen modalities of the window's list; the user's report period.

#include "profit/ProfitRequest.h"
#include "schema/ServerRules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace profit {

inline const QString kNoRightsRow = QStringLiteral("Eroare alocare acces utilizator!");
// Also what a server answers a write of the monthly profit table by whoever is not a supervisor.
inline const QString kNoRights = schema::serverrules::kProfitWriters;
// A user without a settings row (or without a company or report period in it): nothing runs.
inline const QString kNoSettingsRow =
    QStringLiteral("Nu aveti setari CRM: alegeti societatea si perioada raportului in Setari.");

struct ProfitRights {
    std::optional<QString> refusal;  // the user may not ask for the report at all
    bool supervisor = false;         // lists of clients, agents, modalities, suppliers; order totals
    bool ownAgentsOnly = false;      // an agent: his own agents only, never the whole company
};

// By the access code (none: no rights row). ADMIN and "S" are supervisors; "A" an agent; "P",
// "D", an empty or unknown code and a missing row are refused. Codes compare exactly.
ProfitRights profitRights(const QString& user, const std::optional<QString>& access);

// The request checked against the user's rights: the message when he may not ask for it. An agent
// asks only for orders he wrote; whoever is not a supervisor asks for one agent, client and
// modality at most, no supplier and no order totals without modalities.
std::optional<QString> refusalOf(const ProfitReport& request, const QString& user,
                                 const std::optional<QString>& access);

// An agent of the company and year as the window offers him.
struct AgentChoice {
    QString code;
    QString name;   // nume and prenume, a blank between, trimmed
    QString login;  // utiliz, trimmed; empty: he writes no orders
};
// By name; with `onlyLogin`, only the marks of that login. Throws db::DbError.
std::vector<AgentChoice> agentChoices(QSqlDatabase conn, const QString& company, const QString& year,
                                      const QString& onlyLogin = QString());

// The window's modality list: its fixed items in their order, each with the Modalitati code of the
// modality it stands for (empty when the catalogue lacks it).
struct ModalityItem {
    QString item;  // "serigrafie"
    QString code;  // "08"
};
// Throws db::DbError.
std::vector<ModalityItem> modalityItems(QSqlDatabase conn);

// The user's settings row as the profit windows read it: his company and report period
// (societate, data_inc, data_sf of RSetari); none without a row. Throws db::DbError.
struct ReportSettings {
    QString company;
    QDate start;
    QDate end;
    QString year() const { return QString::number(start.year()); }
};
std::optional<ReportSettings> reportSettings(QSqlDatabase conn, const QString& user);

}  // namespace profit
