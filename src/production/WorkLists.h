#pragma once
// Production's four work lists on one layout, "Raport_Lucrari_de_executat", landscape: the orders
// of the request's company and year in the list's state, one line each, and their count.

#include "production/WorkListRequest.h"
#include "reportengine/Layout.h"
#include "reports/Run.h"

#include <QDate>
#include <QVariantList>

namespace production {

// Whether a start date (of design or of production) is set. NULL is no date, and so are the two
// days the older program wrote for none, 30.12.1899 and 01.01.1900.
bool startSet(const QDate& date);

// The same as a condition on a date column, with the values it binds.
struct Condition {
    QString sql;
    QVariantList values;
};
Condition startCondition(const QString& column, bool set);

// The layout as designed, for "Lucrari de executat"; a run sets the title of its list.
report::Layout workListLayout();

// The list's title ("Label1" of the report header) and the preview window's caption.
struct WorkListTitles {
    QString title;
    QString caption;
};
WorkListTitles workListTitles(WorkList::Kind kind);

// The list of the request: its statement read forward as the pages pull its rows.
reports::Prepared prepare(const WorkList& request, const reports::RunContext& context);

// Makes report::send run the work lists; at start-up.
void registerReports();

}  // namespace production
