#pragma once
// Lays a layout's bands out on pages over the rows of a report: report header on the first page,
// page header and footer on every page, a group header and footer at each change of the group
// fields, a detail band per row, the report footer at the end. A band that does not fit above the
// page footer moves to the next page. Counts and sums are made here, sums in whole cents.

#include "reportengine/Layout.h"

#include <QDate>

namespace report {

// The value as the report writes it (one format rule for every report).
QString formatValue(const QVariant& value, Format format);

// Pages of the layout over the rows; "%d" becomes printDate, "%p"/"%P" the page and the pages.
Document render(const Layout& layout, const Rows& rows, const QDate& printDate);

}  // namespace report
