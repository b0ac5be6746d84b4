#pragma once
// The CRM lists: the clients or prospects of a company and year, a party's contact history and
// an agent's activity. Layouts and titles; their statements are in the definitions.

#include "reportengine/Layout.h"
#include "reports/CrmRequests.h"

namespace reports {

struct ClientListHeadings {
    QString title;        // "Label1" of "Section4"
    QString nameHeading;  // "Label3" of "Section2"
};
ClientListHeadings clientListHeadings(bool prospects, reports::ClientList::Selection selection);

// The party's name after the clients' title; prospects have a fixed one.
QString contactHistoryTitle(bool prospects, const QString& partyName);

// The agent's name is his family name and given name, two blanks between; empty without a mark.
QString agentActivityTitle(bool prospects, const QString& agentName);

// "Raport_Clienti": detail "Text7" nrc, "Text1" name, "Text3"/"Text4" the agent's names,
// "Text5" telephone, "Text2" domain, "Text6" contact person, "Text8" e-mail, "Text9" address.
report::Layout clientListLayout();

// "Raport_Contacte", grouped by the party: the party's data in "Section6", each contact in
// "Section1"; the fields are named after their columns.
report::Layout contactHistoryLayout();

// "Raport_Agenti": one contact per detail band; the fields are named after their columns.
report::Layout agentActivityLayout();

}  // namespace reports
