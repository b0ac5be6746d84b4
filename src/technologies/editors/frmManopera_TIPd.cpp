/*
 * Hands digitalLabour() to the shared labour editor, adding nothing else.
 */
#include "technologies/editors/frmManopera_TIPd.h"

frmManopera_TIPd::frmManopera_TIPd(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::digitalLabour(), scope, parent)
{
}
