/*
 * Runs the shared labour editor on the configuration from miscLabour().
 */
#include "technologies/editors/frmManopera_DIV.h"

frmManopera_DIV::frmManopera_DIV(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::miscLabour(), scope, parent)
{
}
