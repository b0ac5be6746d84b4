/*
 * Runs the shared labour editor on the configuration from offsetLabour().
 */
#include "technologies/editors/frmManopera_TIP.h"

frmManopera_TIP::frmManopera_TIP(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::offsetLabour(), scope, parent)
{
}
