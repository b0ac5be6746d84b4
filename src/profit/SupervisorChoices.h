#pragma once
// What the supervisor's profit window offers and hands on, without a widget: the company and
// period of the user's settings row with the year they are read in, the month it names, the four
// lists it picks from (the clients' read in pages as the user types), the rule that ties the
// suppliers to the brokering modality, and the profit report's request made from its choices.

#include "platform/KeysetReader.h"
#include "profit/ProfitRequest.h"
#include "profit/ProfitRights.h"
#include "profit/ProfitSelection.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace profit {

// The company and the user's report period; the year is that of the period's first day, the year
// whose clients, agents and suppliers are offered and that the run and the report read.
using SupervisorScope = ReportSettings;

// From the user's settings row; none without a row, a company or a first day. Throws db::DbError.
std::optional<SupervisorScope> supervisorScope(QSqlDatabase conn, const QString& user);

// "Luna: 03.2007": the month the run fills, that of the period's first day.
QString monthCaption(const QDate& start);

// The modality whose brokering orders carry the suppliers.
inline const QString kBrokering = QStringLiteral("Intermediere");

// Suppliers are chosen only for exactly one chosen modality, the brokering one.
bool suppliersOffered(const QVector<PickedItem>& chosenModalities);

// The agents who sell ("A") or supervise ("S") in the company and year, by name, with their logins.
// Throws db::DbError.
std::vector<AgentChoice> sellingAgents(QSqlDatabase conn, const QString& company, const QString& year);
// The modality catalogue by name. Throws db::DbError.
QVector<PickedItem> modalityList(QSqlDatabase conn);
// The suppliers of the company and year by name. Throws db::DbError.
QVector<PickedItem> supplierList(QSqlDatabase conn, const QString& company, const QString& year);

// The clients of the company and year whose name begins with `typed` (any case; all when empty),
// by name then code, read a page at a time: columns name, code.
db::PagedStatement clientListStatement(const QString& company, const QString& year, const QString& typed,
                                       db::Engine engine);

// The profit report the choices ask for: the chosen clients, the logins of the chosen agents (an
// agent without one wrote no order), the first chosen modality, the chosen suppliers.
// `logins` gives each agent's login by his code.
ProfitReport reportOf(const ProfitSelection& selection, const SupervisorScope& scope,
                      const QHash<QString, QString>& logins);

}  // namespace profit
