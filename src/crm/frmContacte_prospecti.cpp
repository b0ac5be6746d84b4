/*
 * Runs the shared contacts window on prospects: the constructor only hands the base its party,
 * names, caption and label.
 */
#include "crm/frmContacte_prospecti.h"

frmContacte_prospecti::frmContacte_prospecti(QWidget* parent)
    : ContactsWindow({crm::contacts::Party::Prospect, QStringLiteral("frmContacte_prospecti"),
                      QStringLiteral("Contacte_prospecti"), QStringLiteral("Contacte prospecti"),
                      QStringLiteral("Prospect:")},
                     parent)
{
}
