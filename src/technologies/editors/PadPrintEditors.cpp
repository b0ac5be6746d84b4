/*
 * Builds the pad printing labour settings from the defaults under TAM, with one colour grid over
 * PMan_tam and six percentage fields set here for the supplement.
 */
#include "technologies/editors/PadPrintEditors.h"

namespace editors {

LabourConfig padPrintLabour()
{
    LabourConfig c = labourOf(QStringLiteral("TAM"));
    GridPage grid = colourGrid(QStringLiteral(" Tampografie "), 8, QStringLiteral("PMan_tam"));
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameTAM2");
    // The empty braces stand for the list header, so these boxes have no list column; each takes
    // up to 6 characters.
    c.supplement.fields = {{"TxtDisc", "agentie_discount", "Discount agentie (%):", {}, 6},
                           {"TxtObMed", "dim_ob_medii", "Dimensiuni obiecte medii (%):", {}, 6},
                           {"TxtObMar", "dim_ob_mari", "Dimensiuni obiecte mari (%):", {}, 6},
                           {"TxtCerBic", "cerneala_bicomp", "Cerneala bicomponent (%):", {}, 6},
                           {"TxtImp", "imp_desp", "Impachetare/despachetare (%):", {}, 6},
                           {"TxtObDif", "dim_ob_dificile", "Dimensiuni obiecte dificile (%):", {}, 6}};
    c.supplement.perColumn = 3;
    return c;
}

}  // namespace editors
