/*
 * Hands the shared generation dialog its name, the offer side and the register.
 */
#include "production/frmGenComanda.h"

frmGenComanda::frmGenComanda(documents::DocumentRegister* offers, QWidget* parent)
    : GenerationDialog(QStringLiteral("frmGenComanda"), documents::Side::Offer, offers, parent)
{
}
