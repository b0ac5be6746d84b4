/*
 * Hands resinLabour() to the shared labour editor, adding nothing else.
 */
#include "technologies/editors/frmManopera_RAS.h"

frmManopera_RAS::frmManopera_RAS(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::resinLabour(), scope, parent)
{
}
