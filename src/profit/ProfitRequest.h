#pragma once
// The request of the profit report ("Raport profit", code "4"): the orders of a company dated
// within a period, each split by modality into what its labour value came from. The profit window
// fills it for one agent or the whole company, one client or all, one modality or all; the
// supervisor's window fills the lists. The run checks the user's rights against it again.

#include "reportengine/Requests.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace profit {

struct ProfitReport {
    enum class Variant {
        Normal,
        // "Numai totaluri": the chosen modalities are named in the report's header.
        ModalitiesNamed,
        // "Fara detaliere modalitati": each order's line and its total only, the chosen modalities
        // named in the header.
        WithoutModalityDetail,
    };

    QString company;
    QString year;  // the year whose clients, agents and suppliers the window offered
    QDate start;   // the period, both days included, across the years it covers
    QDate end;
    // The authors (Comenzi.utiliz) of the orders reported: the logins of the agents chosen. None:
    // the whole company. An empty list (agents chosen, none with a login): no order.
    std::optional<QStringList> authors;
    QStringList clients;     // client codes; empty: every client (and every client with suppliers chosen)
    QStringList modalities;  // Modalitati codes; empty: every modality
    // Supplier codes: with any, a line per brokering order and chosen supplier, the supplier's share
    // of it, instead of the modalities.
    QStringList suppliers;
    Variant variant = Variant::Normal;
    report::Destination to;

    QString code() const { return QStringLiteral("4"); }
};

}  // namespace profit
