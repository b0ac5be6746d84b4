/*
 * Hands the shared generation dialog its name, the order side and the register.
 */
#include "production/frmGenCdaCda.h"

frmGenCdaCda::frmGenCdaCda(documents::DocumentRegister* orders, QWidget* parent)
    : GenerationDialog(QStringLiteral("frmGenCdaCda"), documents::Side::Order, orders, parent)
{
}
