/*
 * Describes the labour editor of the technology coded DEC, starting from what labourOf returns. It
 * has two grids, one for firing and one for screen printing, which keep their rows in separate
 * tables but are both keyed by quantity. The supplement page adds the material price, the
 * application price and the agency discount.
 */
#include "technologies/editors/DecalEditors.h"

namespace editors {

LabourConfig decalLabour()
{
    LabourConfig c = labourOf(QStringLiteral("DEC"));
    c.allBoxesEditable = true;
    GridPage firing;
    firing.option = QStringLiteral("Ardere");
    firing.name = QStringLiteral("FrameDecA");
    firing.frame = QStringLiteral(" Ardere ");
    firing.list = QStringLiteral("LVDecA");
    firing.table = QStringLiteral("PMan_dec_ard");
    firing.key = {{"TxtDecArdCant", "cantitate", "Cantitate:", "Cantitate", 10, "Cantitate ardere"}};
    firing.values = {{"TxtDecArdPret", "pret", "Pret / buc.:", "Pret/buc.", 10}};
    GridPage screen;
    screen.option = QStringLiteral("Serigrafie");
    screen.name = QStringLiteral("FrameDecS");
    screen.frame = QStringLiteral(" Serigrafie ");
    screen.list = QStringLiteral("LVDecS");
    screen.table = QStringLiteral("PMan_dec_ser");
    screen.key = {{"TxtDecSerCant", "cantitate", "Cantitate:", "Cantitate", 10, "Cantitate serigrafie"}};
    // Box, column and header share the number i: for 3 they are TxtDecCul3, cul3 and "3 culori".
    // Only the first header uses the singular word, and the label is the header with a colon.
    for (int i = 1; i <= 4; ++i) {
        const QString header = i == 1 ? QStringLiteral("1 culoare") : QStringLiteral("%1 culori").arg(i);
        screen.values.push_back({QStringLiteral("TxtDecCul%1").arg(i), QStringLiteral("cul%1").arg(i),
                                 header + QLatin1Char(':'), header, 10});
    }
    c.grids = {firing, screen};
    c.supplement.name = QStringLiteral("FrameDEC");
    c.supplement.fields = {{"TxtDecCmp", "pret_cmp", "Pret material / cmp:", {}, 8},
                           {"TxtDecApl", "pret_aplicare", "Pret aplicare / obiect:", {}, 8},
                           {"TxtDecDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

}  // namespace editors
