/*
 * Hands digitalMaterials() to the shared material editor, adding nothing else.
 */
#include "technologies/editors/frmMateriale_TIPd.h"

frmMateriale_TIPd::frmMateriale_TIPd(const editors::Scope& scope, QWidget* parent)
    : MaterialEditor(editors::digitalMaterials(), scope, parent)
{
}
