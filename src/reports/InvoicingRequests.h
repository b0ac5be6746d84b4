#pragma once
// The requests of the invoicing office's client lists, sent by the order invoicing window. The
// orders' lists are defined in reports/OrdersInvoices, the invoices' in reports/ClientInvoices.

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

// One client's paid invoices, each followed by the payments that settle it, or his unpaid ones,
// within the user's report period, of every year of the company; without a client, the unpaid
// invoices of the whole company. The year names the client's row whose name heads the list.
struct ClientInvoices {
    enum class Kind {
        Paid,    // "Facturi achitate": one client's
        Unpaid,  // "Facturi neachitate": one client's, or the whole company's without a client
    };
    Kind kind = Kind::Paid;
    QString company;
    QString year;
    QString client;
    report::Destination to;

    QString code() const { return kind == Kind::Paid ? QStringLiteral("FP") : QStringLiteral("FN"); }
};

}  // namespace reports
