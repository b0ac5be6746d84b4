/*
 * Hands decalLabour() to the shared labour editor, which does the work.
 */
#include "technologies/editors/frmManopera_DEC.h"

frmManopera_DEC::frmManopera_DEC(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::decalLabour(), scope, parent)
{
}
