/*
 * Builds the offset printing settings from the defaults under TIP: a colour grid over PMan_tip
 * with the agency discount for labour, the printing pages and frames for materials.
 */
#include "technologies/editors/OffsetEditors.h"

namespace editors {

LabourConfig offsetLabour()
{
    LabourConfig c = labourOf(QStringLiteral("TIP"));
    c.grids = {colourGrid(QStringLiteral("Tabel manopera"), QStringLiteral(" Tipar offset "), QStringLiteral("PMan_tip"))};
    agencyDiscountPage(c.supplement);
    return c;
}

MaterialConfig offsetMaterials()
{
    MaterialConfig c = materialsOf(QStringLiteral("TIP"));
    c.pages = printingMaterials(QString());
    c.frames = printingFrames();
    return c;
}

}  // namespace editors
