/*
 * Hands screenLabour() to the shared labour editor; changes to fields belong there.
 */
#include "technologies/editors/frmManopera_SERm.h"

frmManopera_SERm::frmManopera_SERm(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::screenLabour(), scope, parent)
{
}
