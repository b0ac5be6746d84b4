#pragma once
// The document printer: one invoice ("FF") or receipt ("CH") by the route the user's settings
// choose. RSetari.facturare exactly "I": the document's layout (Listare_FF, Listare_CH); any other
// value (and no settings row): an invoice on the billing company's pre-printed form, a receipt
// through its layout. On screen, on the printer or as PDF like any report; the outcome says which.

#include "reportengine/Requests.h"

#include <QString>

class QWidget;

namespace reports {

// Whether the user prints through the layouts: his facturare is exactly "I". Throws db::DbError.
bool printsThroughLayouts(const QString& user);

// The runner of both requests (registered by registerReports).
report::Result Listare_document(const report::Request& request, QWidget* parent);

}  // namespace reports
