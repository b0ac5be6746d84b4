#pragma once
// The request of a client's paid or unpaid invoices ("Facturi achitate", "Facturi neachitate"),
// sent by the order invoicing window. No report runs it yet: until one registers for it, sending
// it says that the reports are not available.

#include "reportengine/Requests.h"

namespace invoicing {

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

}  // namespace invoicing
