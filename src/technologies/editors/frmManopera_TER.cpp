/*
 * Hands thermoLabour() to the shared labour editor, band rules included.
 */
#include "technologies/editors/frmManopera_TER.h"

frmManopera_TER::frmManopera_TER(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::thermoLabour(), scope, parent)
{
}
