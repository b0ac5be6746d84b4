#pragma once
// The request of the invoice document ("FF"), sent by the invoice printing list: one copy of one
// stored invoice, named by its own key, under a billing company, with who drew it up and who
// carries the goods, on the printer or on screen. The document printer registers its runner;
// until it does, report::send answers that no report runs it and nothing is printed.

#include "reportengine/Requests.h"

#include <QDate>

namespace reports {

struct InvoicePrintRequest {
    // The invoice's own key, its year included.
    QString company;
    QString year;
    QDate date;
    QString series;
    QString number;

    QString billingCompany;  // the company whose name and forms the invoice is printed under
    // Who drew the invoice up (a mark of the company).
    QString issuerName;
    QString issuerFirstName;
    QString issuerCnp;
    QString issuerCi;
    // The dispatch delegate, as typed before printing.
    QString delegateName;
    QString delegateFirstName;
    QString delegateCi;
    QString delegateTransport;
    QString supplementaryText;  // the billing company's text; "0" prints none
    int copy = 1;               // the copy being printed, from 1
    bool onScreen = false;      // "Ecran": shown on screen, never marked printed
    report::Destination to;

    QString code() const { return QStringLiteral("FF"); }
};

}  // namespace reports
