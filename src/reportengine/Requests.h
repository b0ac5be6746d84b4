#pragma once
// What a window asks of the reports: one typed request per report, sent by one call that says how
// it ended. The caller puts in the company, year, party, agent or document it shows; no report
// reads the session's working company, year, client or agent. The report definitions (a folder
// above the windows that send) register the handler at start-up.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace report {

enum class Output {
    Preview,  // the modal preview (which can print or save a PDF too)
    Print,    // the printer of the report's orientation, through the print dialog when the user's
              // settings ask for it
    Pdf,      // the PDF file named in the request
};

struct Destination {
    Output output = Output::Preview;
    QString pdfPath;  // Output::Pdf
};

enum class Outcome {
    Printed,
    Previewed,
    Saved,      // written as PDF
    Cancelled,  // the print dialog was cancelled: nothing printed
    Refused,    // the request lacks what the report needs; its message (if any) was shown
    Failed,     // an error, shown in the common error box; nothing left behind
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString message;  // what the refusal said, or the error's text
};

// "Lista clientilor": the clients or prospects of a company and year.
struct ClientList {
    enum class Selection { Allocated = 1, Free = 2, All = 3, Blocked = 4 };
    QString company;
    QString year;
    bool prospects = false;
    Selection selection = Selection::Allocated;
    QString agent;  // Allocated: the agent whose parties are listed
    Destination to;
};

// "Istoric contacte": every contact of one client or prospect within the user's report period.
struct ContactHistory {
    QString company;
    QString year;
    bool prospects = false;
    QString party;
    Destination to;
};

// "Activitate agenti": one agent's contacts within the user's report period.
struct AgentActivity {
    QString company;
    QString year;
    bool prospects = false;
    QString agent;
    bool reverse = false;                // newest first, numbered from the newest
    std::optional<QString> contactType;  // one contact type, or all
    std::optional<QString> party;        // one client or prospect, or all
    Destination to;
};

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
    QDate date;         // the document's key; invalid or number 0: none chosen
    qint64 number = 0;
    Destination to;
};

// One client's orders or offers within the user's report period, all or those of one technology.
struct ClientDocuments {
    enum class Kind { Orders, OrdersOfTechnology, Offers, OffersOfTechnology };
    Kind kind = Kind::Orders;
    QString company;
    QString year;
    QString client;
    QString technology;  // display name; the technology kinds only
    Destination to;
};

using Request = std::variant<ClientList, ContactHistory, AgentActivity, FrontSheet, ClientDocuments>;

// The report code of a request, as the settings and the printers know it ("1", "2", "3", "C",
// "CP", "O", "CC", "CT", "OC", "OT").
QString codeOf(const Request& request);

using Handler = std::function<Result(const Request&, QWidget* parent)>;

// Runs the request through the registered handler. Without one nothing is printed and the result
// is Failed.
Result send(const Request& request, QWidget* parent = nullptr);
// The handler in use (nullptr: none). Returns the previous one, so a test can put it back.
Handler setHandler(Handler handler);

}  // namespace report
