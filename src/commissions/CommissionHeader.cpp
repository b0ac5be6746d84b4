/*
 * Builds the top widgets of the commission windows and fills them from the database. The list
 * entries carry their codes as item data, which is how showOpeningScope finds the company that
 * readOpeningScope took from the user's settings. The functions keep no state between calls:
 * widgets and values travel in small structs, and the widgets belong to the parent passed in.
 */
#include "commissions/CommissionHeader.h"

#include "core/Dates.h"
#include "platform/Db.h"
#include "widgets/ErrorBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace commissions {

namespace {

QLineEdit* codeBox(QWidget* parent, const char* name, const QString& spoken, int maxLength, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(spoken);
    e->setReadOnly(true);
    e->setMaxLength(maxLength);
    e->setMaximumWidth(width);
    return e;
}

}  // namespace

CompanyRow companyRow(QWidget* parent, QBoxLayout* row, const QString& listName)
{
    CompanyRow r;
    r.list = new QComboBox(parent);
    r.list->setObjectName(listName);
    r.list->setAccessibleName(QStringLiteral("Societate:"));
    r.list->setMinimumWidth(220);
    r.code = codeBox(parent, "TxtSoc", QStringLiteral("Cod societate"), 13, 120);
    auto* label = new QLabel(QStringLiteral("Societate:"), parent);
    label->setBuddy(r.list);
    row->addWidget(label);
    row->addWidget(r.list);
    row->addWidget(r.code);
    row->addStretch();
    return r;
}

AgentBoxes agentBoxes(QWidget* parent)
{
    AgentBoxes b;
    b.CmbAgent = new QComboBox(parent);
    b.CmbAgent->setObjectName(QStringLiteral("CmbAgent"));
    b.CmbAgent->setAccessibleName(QStringLiteral("de agentul"));
    b.CmbAgent->setMinimumWidth(260);
    b.TxtAgent = codeBox(parent, "TxtAgent", QStringLiteral("Cod agent"), 5, 70);
    return b;
}

void showAgents(const AgentBoxes& boxes, const std::vector<Agent>& agents)
{
    boxes.CmbAgent->clear();
    for (const Agent& a : agents) boxes.CmbAgent->addItem(agentItem(a.code, a.name, a.firstName), a.code);
    // Adding to an empty combo box selects its first entry, so the choice is cleared after
    // filling.
    boxes.CmbAgent->setCurrentIndex(-1);
    boxes.TxtAgent->clear();
}

OpeningScope readOpeningScope(SettingsRow row, const QString& user, const QString& defaultYear)
{
    OpeningScope scope;
    // Set first, so it stands when the query fails, finds no row or gives a blank year.
    scope.year = defaultYear;
    try {
        // Columns 2 and 3 exist only in the report query, hence the same test again before the
        // dates are read.
        db::Query s(row == SettingsRow::Report
                        ? QStringLiteral("SELECT societate, ex_fin, data_inc, data_sf FROM RSetari WHERE utiliz = ?")
                        : QStringLiteral("SELECT societate, ex_fin FROM PSetari WHERE utiliz = ?"));
        s.exec({user});
        if (s.next()) {
            scope.company = s.text(0).trimmed();
            if (!s.text(1).trimmed().isEmpty()) scope.year = s.text(1).trimmed();
            if (row == SettingsRow::Report) {
                scope.start = core::dateOf(s.value(2));
                scope.end = core::dateOf(s.value(3));
            }
        }
        // Only the first row counts; the rest is read through so that the result is finished
        // before the next query.
        while (s.next()) {
        }
        db::Query q(QStringLiteral("SELECT societate, denumire FROM RSocietati ORDER BY denumire, societate"));
        q.exec();
        while (q.next()) scope.companies.emplace_back(q.text(0).trimmed(), q.text(1).trimmed());
    } catch (const db::DbError& e) {
        // Fields are filled as they are read, so a failure in the companies' query still leaves
        // the company and year.
        Module1::Afisare_eroare(e);
    }
    return scope;
}

// Unlike readOpeningScope it catches nothing, so the caller must handle a failed read.
ReportPeriod reportPeriod(const QString& user)
{
    ReportPeriod p;
    db::Query q(QStringLiteral("SELECT data_inc, data_sf FROM RSetari WHERE utiliz = ?"));
    q.exec({user});
    if (q.next()) {
        p.start = core::dateOf(q.value(0));
        p.end = core::dateOf(q.value(1));
    }
    while (q.next()) {
    }
    return p;
}

QString periodText(const QDate& start, const QDate& end)
{
    return core::dateToText(start) + QStringLiteral(" - ") + core::dateToText(end);
}

void showOpeningScope(const OpeningScope& scope, QComboBox* companies, QLabel* period)
{
    if (period) period->setText(periodText(scope.start, scope.end));
    companies->clear();
    for (const auto& [code, name] : scope.companies) companies->addItem(name, code);
    // findData gives -1 for a company missing from the list, which leaves none chosen.
    companies->setCurrentIndex(companies->findData(scope.company));
}

}  // namespace commissions
