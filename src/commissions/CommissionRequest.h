#pragma once
// What the agent commission window hands its rules and the commission report ("CM", "CL"): the
// company, the agent, the period the window lists, the rate and the company's two percents as
// numbers, the brokering mode and the ticked orders by their full keys. Nothing reads the window.

#include "documents/DocumentRows.h"
#include "reportengine/Requests.h"

#include <QDate>
#include <QString>

#include <vector>

namespace commissions {

using OrderKey = documents::DocumentKey;

// How the labour of a brokering row with more than one supplier is valued: "corect" takes every
// supplier's cost off the price once; "gresit" counts the price once per supplier.
enum class Brokering { Correct, Wrong };

struct CommissionRequest {
    enum class Kind {
        Period,  // "CM": the ticked orders of the period, marked and valued for good
        List,    // "CL": the ticked orders of the list, valued for the run only
    };
    Kind kind = Kind::Period;
    QString company;
    QString year;       // the window's year: the agent's row
    int agent = 0;      // RAgenti.agent; 0: none chosen
    QString agentUser;  // RAgenti.utiliz, trimmed: the author of the agent's orders; empty: none
    QDate periodStart;
    QDate periodEnd;
    double rate = 0;        // lei per euro, as parsed from what was typed
    QString rateText;       // as typed: printed after "Curs:"
    double profitPercent = 0;   // RSocietati.comis_profit
    double invoicePercent = 0;  // RSocietati.comis_agent
    Brokering brokering = Brokering::Correct;
    std::vector<OrderKey> ticked;  // in the list's order
    report::Destination to;

    QString code() const { return kind == Kind::Period ? QStringLiteral("CM") : QStringLiteral("CL"); }
};

}  // namespace commissions
