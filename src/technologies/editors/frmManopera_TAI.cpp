/*
 * Runs the shared labour editor on the configuration from cuttingLabour().
 */
#include "technologies/editors/frmManopera_TAI.h"

frmManopera_TAI::frmManopera_TAI(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::cuttingLabour(), scope, parent)
{
}
