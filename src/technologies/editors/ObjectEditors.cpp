/*
 * Builds the settings of two editors over the objects table PMan_obi_obi: one keeps codes, names
 * and two kinds of price grid, the other the price beside them. Each function starts from the
 * defaults found under OBI and overrides what differs. Both reach the same rows, so the material
 * side marks the code and name as kept and leaves changing them to the labour side.
 */
#include "technologies/editors/ObjectEditors.h"

namespace editors {

ObjectLabourConfig objectLabour()
{
    ObjectLabourConfig c;
    const LabourConfig own = labourOf(QStringLiteral("OBI"));
    c.window = own.window;
    c.title = own.title;
    c.mark = own.mark;
    c.objects.option = QStringLiteral("Obiecte");
    c.objects.name = QStringLiteral("FrameObi");
    c.objects.list = QStringLiteral("LVObi");
    c.objects.table = QStringLiteral("PMan_obi_obi");
    c.objects.key = {{"TxtObiCod", "obi", "Obiect:", "Cod", 2, "Cod obiect"}};
    c.objects.values = {{"TxtObiDen", "denumire", "Denumire:", "Denumire", 40, "Denumire obiect"}};
    c.kinds = {QStringLiteral("Tabel simplu"), QStringLiteral("Tabel culori")};
    c.kindLetters = {QStringLiteral("S"), QStringLiteral("C")};
    c.simple.option = QStringLiteral("Tabele");
    c.simple.name = QStringLiteral("FrameObiS");
    c.simple.list = QStringLiteral("LVObiS");
    c.simple.table = QStringLiteral("PMan_obi_simplu");
    c.simple.key = {{"TxtObiCantS", "cantitate", "Cantitate:", "Cantitate", 10, "Cantitate tabel simplu"}};
    c.simple.values = {{"TxtObiPret", "pret", "Pret / buc.:", "Pret/buc.", 10}};
    // Copied only once the simple page is complete, so its option caption carries over; name,
    // list, table, key and values are then replaced. A setting added to the simple page above this
    // line reaches the colour page too.
    c.colours = c.simple;
    c.colours.name = QStringLiteral("FrameObiC");
    c.colours.list = QStringLiteral("LVObiC");
    c.colours.table = QStringLiteral("PMan_obi_culori");
    c.colours.key = {{"TxtObiCantC", "cantitate", "Cantitate:", "Cantitate", 10, "Cantitate tabel culori"}};
    c.colours.values.clear();
    const char* const labels[] = {"1 culoare:", "2 culori:", "3 culori:", "4 culori:", "4+4 culori:"};
    const char* const headers[] = {"1 cul.", "2 cul.", "3 cul.", "4 cul.", "4+4 cul."};
    // Columns count from 1 and the captions from 0: i = 5 gives the box TxtObiCul5, the column
    // cul5 and the caption "4+4 culori:".
    for (int i = 1; i <= 5; ++i)
        c.colours.values.push_back({QStringLiteral("TxtObiCul%1").arg(i), QStringLiteral("cul%1").arg(i),
                                    QLatin1String(labels[i - 1]), QLatin1String(headers[i - 1]), 10});
    c.supplement = own.supplement;
    agencyDiscountPage(c.supplement);
    c.supplement.name = QStringLiteral("FrameOBI2");
    // Renames the first field in place, so agencyDiscountPage has to run before this and leave at
    // least one field.
    c.supplement.fields[0].name = QStringLiteral("TxtObiDisc");
    return c;
}

MaterialConfig objectMaterials()
{
    MaterialConfig c = materialsOf(QStringLiteral("OBI"));
    c.options = QStringLiteral("OptObi");
    c.optionsFrame = QStringLiteral("FrameOBIOpt");
    c.pickedOnly = true;
    MaterialPage objects;
    objects.option = QStringLiteral("Obiecte");
    objects.list = QStringLiteral("LVObi");
    objects.listTitle = QStringLiteral("Obiecte");
    objects.rows.table = QStringLiteral("PMan_obi_obi");
    objects.rows.key = {"obi"};
    objects.rows.columns = {"obi", "denumire", "pret"};
    // Of the three columns above, this leaves only pret for an update to write.
    objects.rows.kept = {"obi", "denumire"};
    objects.boxes = {{"TxtObiObi", "obi", "Cod:", "Cod", 2, "Cod obiect"},
                     {"TxtObiDen", "denumire", "Denumire:", "Denumire", 40, "Denumire obiect"},
                     {"TxtObiPret", "pret", "Pret:", "Pret", 8, "Pret obiect"}};
    c.pages = {objects};
    c.frames = {{"FrameOBI", " Obiecte ", 0, {0}}};
    return c;
}

}  // namespace editors
