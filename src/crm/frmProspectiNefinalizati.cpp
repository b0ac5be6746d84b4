/*
 * Runs the shared reminder window on prospects; its texts, queries and stored marks follow from
 * the kind.
 */
#include "crm/frmProspectiNefinalizati.h"

frmProspectiNefinalizati::frmProspectiNefinalizati(QWidget* parent)
    : crm::ReminderWindow(crm::Kind::Prospect, parent)
{
}
