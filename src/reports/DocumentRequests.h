#pragma once
// The requests of the documents' reports, sent by the registers, the technology sheets and
// production. Their definitions are in reports/DocumentReports.

#include "reportengine/Requests.h"

#include <QDate>

namespace reports {

// The front sheet of one order or offer.
struct FrontSheet {
    enum class Kind {
        Order,       // from the orders register and the order sheets
        Production,  // from production; its print settings are the production ones
        Offer,       // from the offers register and the offer sheets
    };
    Kind kind = Kind::Order;
    QString company;
    QString year;
    QDate date;  // the document's key; invalid or number 0: none chosen
    qint64 number = 0;
    report::Destination to;

    QString code() const
    {
        switch (kind) {
        case Kind::Order: return QStringLiteral("C");
        case Kind::Production: return QStringLiteral("CP");
        case Kind::Offer: return QStringLiteral("O");
        }
        return {};
    }
};

// One client's orders or offers within the user's report period, all or those of one technology.
struct ClientDocuments {
    enum class Kind { Orders, OrdersOfTechnology, Offers, OffersOfTechnology };
    Kind kind = Kind::Orders;
    QString company;
    QString year;
    QString client;
    QString technology;  // display name; the technology kinds only
    report::Destination to;

    QString code() const
    {
        switch (kind) {
        case Kind::Orders: return QStringLiteral("CC");
        case Kind::OrdersOfTechnology: return QStringLiteral("CT");
        case Kind::Offers: return QStringLiteral("OC");
        case Kind::OffersOfTechnology: return QStringLiteral("OT");
        }
        return {};
    }
};

}  // namespace reports
