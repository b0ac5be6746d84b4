/*
 * Describes the labour editor of the technology coded TAI, starting from what labourOf returns.
 * Its grid holds surface bands with three prices by shape size, and its supplement page holds the
 * agency discount.
 */
#include "technologies/editors/CuttingEditors.h"

namespace editors {

LabourConfig cuttingLabour()
{
    LabourConfig c = labourOf(QStringLiteral("TAI"));
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Taiere ");
    grid.list = QStringLiteral("LVTai");
    grid.table = QStringLiteral("PMan_tai");
    // The lower limit alone is the key, so two bands with the same minimum count as duplicates
    // even if their maximums differ.
    grid.key = {{"TxtTaiSmin", "smin", "Suprafata (mp) -  minim:", "Supr. minima", 10, "Suprafata minima"}};
    grid.values = {{"TxtTaiSmax", "smax", "Suprafata (mp) - maxim:", "Supr. maxima", 10, "Suprafata maxima"},
                   {"TxtTaiFmari", "fmari", "Forme mari:", "Forme mari", 6},
                   {"TxtTaiFmedii", "fmedii", "Forme medii:", "Forme medii", 6},
                   {"TxtTaiFmici", "fmici", "Forme mici:", "Forme mici", 6}};
    // A band may start at 0.
    grid.notPositive.clear();
    grid.duplicate = QStringLiteral("Exista deja o banda cu aceasta suprafata minima!");
    // Naming smax as the upper limit also makes its box required, through isRequired. The markers
    // %1 and %2 stay in the text for the limits of the band that is overlapped.
    grid.bands = Bands{QStringLiteral("smin"), QStringLiteral("smax"),
                       QStringLiteral("Suprafata minima nu poate fi mai mare decat suprafata maxima!"),
                       QStringLiteral("Banda se suprapune cu banda %1 - %2 mp!")};
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameTAI");
    c.supplement.fields = {{"TxtTipDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

}  // namespace editors
