/*
 * Hands padPrintLabour() to the shared labour editor, adding nothing else.
 */
#include "technologies/editors/frmManopera_TAM.h"

frmManopera_TAM::frmManopera_TAM(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::padPrintLabour(), scope, parent)
{
}
