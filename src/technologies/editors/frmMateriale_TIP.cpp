/*
 * Runs the shared material editor on the configuration from offsetMaterials().
 */
#include "technologies/editors/frmMateriale_TIP.h"

frmMateriale_TIP::frmMateriale_TIP(const editors::Scope& scope, QWidget* parent)
    : MaterialEditor(editors::offsetMaterials(), scope, parent)
{
}
