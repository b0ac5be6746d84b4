/*
 * Describes the labour editor of the technology coded SERc as one LabourConfig. labourOf supplies
 * the window, titles and supplement table, and this code adds a colour grid and six percent
 * fields.
 */
#include "technologies/editors/CarouselEditors.h"

namespace editors {

LabourConfig carouselLabour()
{
    LabourConfig c = labourOf(QStringLiteral("SERc"));
    c.allBoxesEditable = true;
    // The number 7 selects the colourGrid overload that counts its colours, so the grid shows the
    // columns cul1 to cul7.
    c.grids = {colourGrid(QStringLiteral(" Serigrafie carusel "), 7, QStringLiteral("PMan_ser"))};
    c.supplement.name = QStringLiteral("FrameSERc");
    c.supplement.fields = {{"TxtSercDisc", "agentie_discount", "Discount agentie (%):", {}, 6},
                           {"TxtDimMici1", "dim_mici1", "Dimens. imprim.      < 225 cmp (%):", {}, 6},
                           {"TxtDimMici2", "dim_mici2", "Dimens. imprim. 225-400 cmp (%):", {}, 6},
                           {"TxtDimMari1", "dim_mari1", "Dimens. imprim.    > 900 cmp (%):", {}, 6},
                           {"TxtObMici", "ob_mici", "Petice  (%):", {}, 6},
                           {"TxtObMari", "ob_mari", "Obiecte dificile  (%):", {}, 6}};
    c.supplement.perColumn = 3;
    return c;
}

}  // namespace editors
