#pragma once
// The print settings a run takes from the user's settings row (RSetari, or PSetari for the
// production front sheet): whether the print dialog is offered and the margins.

#include "reportengine/Layout.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace reports {

struct PrintSettings {
    bool dialog = false;      // dialog_print
    report::Margins margins;  // top, bottom, left in twips; right stays 0 (the layout's own)
};

// One settings row's print columns, as stored.
struct PrintColumns {
    QVariant dialog_print, imprimanta, sus_m, jos_m, sus_l, jos_l, imprimanta1, stg_m, stg_c;
};

// The dialog flag and the margins: "M" takes sus_m/jos_m, "L" sus_l/jos_l, any other printer kind
// 0; imprimanta1 "L" takes stg_m, "C" stg_c, any other 0; centimetres x 567, halves to even.
PrintSettings printSettings(const PrintColumns& row);

// Twips of a length in centimetres, halves to the even twip.
int cmToTwips(double centimetres);

// Whether the report takes the user's margins (the CRM lists, an invoice or receipt through its
// layout) or keeps its design's.
bool takesUserMargins(const QString& code);

// The user's row: RSetari, or PSetari for the production front sheet ("CP"). Nothing without one.
// Throws db::DbError.
std::optional<PrintColumns> readPrintColumns(const QString& user, bool production);

}  // namespace reports
