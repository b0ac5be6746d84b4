#pragma once
// The request of the receipt document ("CH"), sent by the payments window: one stored receipt,
// named by its own key (a payment of type "CH"), on the printer or on screen. It prints under the
// billing company of the invoices it settles.

#include "reportengine/Requests.h"

#include <QDate>

namespace reports {

struct ReceiptPrintRequest {
    // The receipt's own key, its year included; its type is "CH".
    QString company;
    QString year;
    QDate date;
    QString series;
    QString number;

    int copy = 1;           // the copy being printed, from 1
    bool onScreen = false;  // "Ecran": shown on screen
    report::Destination to;

    QString code() const { return QStringLiteral("CH"); }
};

}  // namespace reports
