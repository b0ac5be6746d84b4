/*
 * Describes the labour and material editors of the technology coded TIPd. Both start from the
 * shared bases and add shared page builders, changing only what differs for digital printing.
 */
#include "technologies/editors/DigitalEditors.h"

namespace editors {

LabourConfig digitalLabour()
{
    LabourConfig c = labourOf(QStringLiteral("TIPd"));
    // Nine headers are given: the first names the quantity and the others go to cul1 to cul8 in
    // order, so "4c+1c" at index 5 heads cul5.
    GridPage labour = colourGrid(QStringLiteral("Manopera digitala"), QStringLiteral(" Tipar digital "),
                                 QStringLiteral("PMan_tip_cul_dig"),
                                 {"Cant.", "1c+0", "2c+0", "3c+0", "4c+0", "4c+1c", "4c+2c", "4c+3c", "4c+4c"});
    // The finishing operations: a code, a name and a price per piece.
    GridPage finishing = operationsPage(QStringLiteral("Manopera finisare"), QStringLiteral("FrameFin"),
                                        QStringLiteral(" Manopera finisare "), QStringLiteral("LVTip_dig"),
                                        QStringLiteral("PMan_tip_dig"),
                                        {"TxtTipDigCod", "finisare", "Cod:", "Cod", 2, "Cod operatie", 2},
                                        {"TxtTipDigDen", "denumire", "Denumire:", "Denumire", 20, "Denumire operatie"});
    // operationsPage fills in the title as the only value and sets a general duplicate message, so
    // the price and the message of this page must come after that call.
    finishing.values.push_back({"TxtTipDigPret", "pret", "Pret unitar:", "Pret", 8});
    finishing.duplicate = QStringLiteral("Exista deja o operatie de finisare cu acest cod sau aceasta denumire!");
    c.grids = {labour, finishing};
    agencyDiscountPage(c.supplement);
    return c;
}

MaterialConfig digitalMaterials()
{
    MaterialConfig c = materialsOf(QStringLiteral("TIPd"));
    // The suffix ends each table name, as in PHartie_tip_dig.
    c.pages = printingMaterials(QStringLiteral("_dig"));
    c.frames = printingFrames();
    return c;
}

}  // namespace editors
