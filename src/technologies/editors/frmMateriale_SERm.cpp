/*
 * Hands screenMaterials() to the shared material editor, pages and frames included.
 */
#include "technologies/editors/frmMateriale_SERm.h"

frmMateriale_SERm::frmMateriale_SERm(const editors::Scope& scope, QWidget* parent)
    : MaterialEditor(editors::screenMaterials(), scope, parent)
{
}
