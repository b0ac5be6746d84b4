#pragma once
// The layouts of the invoicing office's client lists, as designed: a client's orders, each
// followed by the invoices that bill it; a client's invoices, each followed by the payments that
// settle it; the company's unpaid invoices. A run takes a fresh one and sets its titles.

#include "reportengine/Layout.h"

namespace reports {

// Raport_Comenzi_Facturi, landscape: an order per group header ("Section6"), its invoices in the
// detail ("Section1").
report::Layout ordersInvoicesLayout();

// Raport_Facturi_Plati, landscape: an invoice per group header ("Section6"), the payments that
// settle it in the detail ("Section1"), what they settled of it in the group footer ("Section7").
report::Layout invoicesPaymentsLayout();

// Raport_Facturi_Plati_Soc, landscape: one invoice a line with its client's name, the sum of
// their totals in the report footer.
report::Layout companyUnpaidLayout();

}  // namespace reports
