/*
 * Runs the shared material editor on the configuration from objectMaterials().
 */
#include "technologies/editors/frmMateriale_OBI.h"

frmMateriale_OBI::frmMateriale_OBI(const editors::Scope& scope, QWidget* parent)
    : MaterialEditor(editors::objectMaterials(), scope, parent)
{
}
