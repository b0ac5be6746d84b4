/*
 * Fills the generic labour editor's configuration for thermo-transfer: a grid of surface bands
 * with two prices each, and a two-field supplement block.
 */
#include "technologies/editors/ThermoEditors.h"

namespace editors {

LabourConfig thermoLabour()
{
    LabourConfig c = labourOf(QStringLiteral("TER"));
    c.allBoxesEditable = true;
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Termotransfer ");
    grid.list = QStringLiteral("LVTer");
    grid.table = QStringLiteral("PMan_ter");
    // The lower limit alone is the key, so two bands cannot start at the same surface. The upper
    // limit is an ordinary value and can be changed on a stored band.
    grid.key = {{"TxtTerSmin", "smin", "Suprafata (cmp) -  minim:", "Supr. minima", 8, "Suprafata minima"}};
    grid.values = {{"TxtTerSmax", "smax", "Suprafata (cmp) - maxim:", "Supr. maxima", 8, "Suprafata maxima"},
                   {"TxtTerFmici", "fmici", "Forme mici:", "Forme mici", 8},
                   {"TxtTerFmari", "fmari", "Forme mari:", "Forme mari", 8}};
    // A band may start at 0.
    grid.notPositive.clear();
    grid.duplicate = QStringLiteral("Exista deja o banda cu aceasta suprafata minima!");
    // Names the two columns that bound a band, then the messages for a reversed band and for an
    // overlap. In the second, %1 and %2 take the limits of the band already there, as in "banda 10
    // - 50 cmp".
    grid.bands = Bands{QStringLiteral("smin"), QStringLiteral("smax"),
                       QStringLiteral("Suprafata minima nu poate fi mai mare decat suprafata maxima!"),
                       QStringLiteral("Banda se suprapune cu banda %1 - %2 cmp!")};
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameTIP");
    // The material's price first: the page puts the focus there.
    c.supplement.fields = {{"TxtTerCmp", "pret_cmp", "Pret material / cmp:", {}, 8},
                           {"TxtTerDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

}  // namespace editors
