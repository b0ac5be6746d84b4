/*
 * Runs the shared labour editor on the configuration from carouselLabour().
 */
#include "technologies/editors/frmManopera_SERc.h"

frmManopera_SERc::frmManopera_SERc(const editors::Scope& scope, QWidget* parent)
    : LabourEditor(editors::carouselLabour(), scope, parent)
{
}
