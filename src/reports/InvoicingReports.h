#pragma once
// The layout of the invoicing office's client lists, as designed: a client's orders, each
// followed by the invoices that bill it. A run takes a fresh one and sets its titles.

#include "reportengine/Layout.h"

namespace reports {

// Raport_Comenzi_Facturi, landscape: an order per group header ("Section6"), its invoices in the
// detail ("Section1").
report::Layout ordersInvoicesLayout();

}  // namespace reports
