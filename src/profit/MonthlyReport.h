#pragma once
// The monthly profit report (code "5"): one stored month of Profit_lunar printed in one of four
// portrait views, the company's totals, the thirty agent slots, the fifteen modality slots or the
// twenty-five supplier slots. It prints what the monthly run stored and computes no sum of its own.

#include "profit/ProfitRights.h"
#include "reportengine/Layout.h"
#include "reportengine/Requests.h"
#include "reports/Run.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace profit {

struct MonthlyReport {
    // The view, by the letter the window's choice stands for: "S", "A", "M" or "F".
    enum class View { Company, Agents, Modalities, Suppliers };

    QString company;
    QString year;   // four digits: the year of the user's report period's start
    int month = 0;  // 1 to 12: the month of that start
    View view = View::Company;
    report::Destination to;

    QString code() const { return QStringLiteral("5"); }
};

// "MM.YYYY", as the report's header and the window's label show the month.
QString monthText(int month, const QString& year);

// What the report says of a month the monthly run never stored.
QString notStoredText(int month, const QString& year);

// The month the user's settings row reports: its company and the month in which its report period
// starts. None without a row or without a period start. Throws db::DbError.
struct ReportMonth {
    QString company;
    QString year;
    int month = 0;
};
std::optional<ReportMonth> reportMonth(QSqlDatabase conn, const QString& user);

// The report prints company figures: an agent ("A"), production ("P"), design ("D"), an unknown
// code and a user without a rights row are refused with the profit report's messages.
std::optional<QString> monthlyRefusal(const QString& user, const std::optional<QString>& access);

// The view's layout as designed, in twips: "Section4" the header ("Label2" the company, "Label30"
// the month, "Label5" the view), "Section1" the month's row once, "Section3" the page footer. A
// slot's row is its label "Lbl_<labour column>" and boxes named by their columns.
report::Layout monthlyLayout(MonthlyReport::View view);

// The month's row in the view's layout; refused when the user may not see it or the month was
// never stored.
reports::Prepared prepare(const MonthlyReport& request, const reports::RunContext& context);

}  // namespace profit
