#pragma once
// The top of the commission windows, built and read alike: the company row ("Societate:", the
// companies' list and the chosen one's code), the agent's list and code, and what a window reads
// as it opens: the company and year of the user's settings row (with the report period where the
// window works on one) and the companies to choose from. Each window lays the rest out itself.

#include "commissions/Commissions.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace commissions {

// "Societate:", the companies' list (named `listName`, each entry carrying its code) and the
// chosen company's code, read only, added to `row` followed by a stretch.
struct CompanyRow {
    QComboBox* list = nullptr;
    QLineEdit* code = nullptr;
};
CompanyRow companyRow(QWidget* parent, QBoxLayout* row, const QString& listName);

// The agent's list ("CmbAgent") and his code ("TxtAgent", read only); the window places them.
struct AgentBoxes {
    QComboBox* CmbAgent = nullptr;
    QLineEdit* TxtAgent = nullptr;
};
AgentBoxes agentBoxes(QWidget* parent);
// The company's agents listed, none chosen, no code shown.
void showAgents(const AgentBoxes& boxes, const std::vector<Agent>& agents);

// The settings row a window opens with: the commission brackets' production settings (PSetari),
// or the reports' settings (RSetari), which carry the report period.
enum class SettingsRow { Production, Report };

// The user's settings row's company and year (`defaultYear` without a row or a year in it), its
// report period (none from the production settings), and the companies by name. A failed read is
// shown; what was read stands.
struct OpeningScope {
    QString company;
    QString year;
    QDate start, end;
    std::vector<std::pair<QString, QString>> companies;  // code, name
};
OpeningScope readOpeningScope(SettingsRow row, const QString& user, const QString& defaultYear);
// The user's report period as his settings row holds it now (no dates without a row): what a
// report run reads, whatever the window read when it opened. Throws db::DbError.
struct ReportPeriod {
    QDate start, end;
};
ReportPeriod reportPeriod(const QString& user);
// A report period as the windows show it: "dd.MM.yyyy - dd.MM.yyyy".
QString periodText(const QDate& start, const QDate& end);
// The companies listed, the scope's chosen, and where the window shows one, the report period
// (periodText).
void showOpeningScope(const OpeningScope& scope, QComboBox* companies, QLabel* period = nullptr);

}  // namespace commissions
