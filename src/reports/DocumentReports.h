#pragma once
// The layouts of the documents' reports, as designed: the front sheet of an order or offer and a
// client's orders or offers. A run takes a fresh one and sets its titles.

#include "reportengine/Layout.h"

namespace reports {

// Raport_Comanda_fata: one portrait page per document.
report::Layout frontSheetLayout();
// Raport_Comenzi_Clienti: the list, landscape, with its count and total.
report::Layout clientDocumentsLayout();

}  // namespace reports
