#pragma once
// The requests of the invoicing office's client lists, sent by the order invoicing window. Their
// definitions are in reports/OrdersInvoices.

#include "reportengine/Requests.h"

namespace reports {

// One client's orders within the user's report period (data_inc .. data_sf of his RSetari row),
// of every year of the company: those invoiced, each followed by the invoices that bill it, or
// those not invoiced yet. The year names the client's row whose name heads the list.
struct OrdersAndInvoices {
    enum class Kind {
        Invoiced,     // "Comenzi facturate"
        NotInvoiced,  // "Comenzi nefacturate"
    };
    Kind kind = Kind::Invoiced;
    QString company;
    QString year;
    QString client;  // empty: none chosen, the report refuses
    report::Destination to;

    QString code() const { return kind == Kind::Invoiced ? QStringLiteral("CF") : QStringLiteral("CN"); }
};

}  // namespace reports
