#include "technologies/editors/MiscEditors.h"

namespace editors {

LabourConfig miscLabour()
{
    LabourConfig c = labourOf(QStringLiteral("DIV"));
    // Both frames take typing; the option chooses what the keys act on.
    c.allBoxesEditable = true;
    GridPage operations = operationsPage(QStringLiteral("Tabel manopera"), QStringLiteral("Frame1"),
                                         QStringLiteral(" Operatii diverse "), QStringLiteral("LVDiv"),
                                         QStringLiteral("PMan_div"),
                                         {"TxtDivCod", "div", "Cod:", "Cod", 2, "Cod operatie", 2},
                                         {"TxtDivDen", "denumire", "Denumire:", "Denumire", 40, "Denumire operatie"});
    // The sheets offer an operation by its name, so it has one; the entry carries the code, so
    // two operations may share a name.
    operations.required = {QStringLiteral("denumire")};
    operations.distinct.clear();
    operations.duplicate = QStringLiteral("Exista deja o operatie cu acest cod!");
    // The sheets store "00" for a row without an operation.
    operations.reservedKey = QStringLiteral("00");
    operations.reserved = QStringLiteral("Codul 00 inseamna fara operatie: alegeti alt cod!");
    c.grids = {operations};
    agencyDiscountPage(c.supplement);
    c.supplement.fields.front().name = QStringLiteral("TxtDivDisc");
    return c;
}

}  // namespace editors
