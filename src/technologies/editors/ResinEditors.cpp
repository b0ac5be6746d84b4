/*
 * Fills the generic labour editor's configuration for resin: one price grid keyed by quantity,
 * plus a two-field supplement block. Only data is set here.
 */
#include "technologies/editors/ResinEditors.h"

namespace editors {

LabourConfig resinLabour()
{
    LabourConfig c = labourOf(QStringLiteral("RAS"));
    c.allBoxesEditable = true;
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Acoperire cu rasina ");
    grid.list = QStringLiteral("LVRas");
    grid.table = QStringLiteral("PMan_ras");
    // The quantity identifies a row and the price is its only other typed value, so each quantity
    // break carries one price.
    grid.key = {{"TxtRasCant", "cantitate", "Cantitate:", "Cantitate", 8}};
    grid.values = {{"TxtRasPret", "pret", "Pret / cmp:", "Pret / cmp", 8}};
    // The price is listed as required: a quantity without one would be a break that prices
    // nothing.
    grid.required = {QStringLiteral("pret")};
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameRAS");
    // The material's price first: the page is chosen to type it.
    c.supplement.fields = {{"TxtRasCmp", "pret_cmp", "Pret material / cmp:", {}, 8},
                           {"TxtRasDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

}  // namespace editors
