#pragma once
// What the landscape lists share: the report header (title, print date, company name, and the
// report period where the list has one), the page footer (document footer and page number), the
// rows of a statement and their running number.

#include "reportengine/Layout.h"
#include "reports/Run.h"

namespace reports {

// "Section4": "Label1" the title, "Label29" the print date, "Label2" the company name (filled by
// the run); with `period`, "Label19" "Perioada:", "Label30" the start, "Label32" "-", "Label31"
// the end.
report::Section listReportHeader(const QString& title, bool period);

// "Section3": "Label24" the document footer (filled by the run), "Label26" "PAG : %p/%P".
report::Section listPageFooter();

// Bold text of the headers.
report::Font boldFont(double pointSize = 8);

// A column caption of the page header, in bold, one line high, aligned as its column's values
// (a figure's caption stands right, over the figures).
report::Control heading(const QString& name, int left, int top, int width, const QString& caption,
                        report::Align align = report::Align::Left);

// A value of the row, one line high.
report::Control value(const QString& name, int left, int width, const QString& field, report::Format format,
                      report::Align align = report::Align::Left);

// The period labels of the header from the user's report period; empty without one.
void setPeriod(report::Layout& layout, const RunContext& context);

// The name a list's PDF is proposed under: its words, the empty ones left out, then the print
// date, joined by '_' ("istoric_contacte_Alfa SRL_01.07.2026"; the run makes it safe).
QString listFileName(const QStringList& words, const RunContext& context);

// The rows of one statement on this thread's connection, by the names of its columns in lower
// case, with "nrc" 1, 2, 3 ... in their order. Throws db::DbError.
report::Rows numberedRows(const QString& sql, const QVariantList& values);

}  // namespace reports
