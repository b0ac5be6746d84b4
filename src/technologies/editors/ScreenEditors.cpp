/*
 * Builds the configurations that drive the screen-printing labour and material editors. The labour
 * side is one twelve-colour grid and a block of percentages. The material side is a list of seven
 * pages, made by two helpers and one page written out in full. That list's order is shared state:
 * the price page's picks and the frames refer to pages by position, so a page added or moved means
 * renumbering both.
 */
#include "technologies/editors/ScreenEditors.h"

namespace editors {

namespace {

// A self-adhesive dictionary of a kind, shared by every company and year.
MaterialPage adhesiveDictionary(const QString& option, const QString& table, const QString& code,
                                const QString& suffix, const QString& what)
{
    // Every widget name is made from the suffix: "For" gives the list LVAutFor and the boxes
    // TxtAutForCod and TxtAutForDen. Each page therefore needs its own suffix, or two pages would
    // share object names.
    MaterialPage p;
    p.option = option;
    p.list = QStringLiteral("LVAut") + suffix;
    p.listTitle = option;
    p.rows.table = table;
    p.rows.kind = QStringLiteral("aut_fel");
    // The kind is part of the key, so the same code may stand once under each kind without being a
    // duplicate.
    p.rows.key = {QStringLiteral("aut_fel"), code};
    p.rows.columns = {QStringLiteral("aut_fel"), code, QStringLiteral("denumire")};
    // Price rows store the dictionary's code under the same column name, so the price table is
    // named as a holder of it. The holders found by heldBySheets for this table are added after
    // it.
    p.rows.heldBy = {{QStringLiteral("PAutocolant_pret"), code, false, QStringLiteral("preturile autocolantului")}};
    for (const Reference& r : heldBySheets(table)) p.rows.heldBy.push_back(r);
    // The caller passes the noun with its article: "un tip de autocolant" gives "Exista deja un
    // tip de autocolant cu acest cod!".
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
    // The spoken names reuse the page's option in lower case, so "Format" gives "Cod format" and
    // "Denumire format".
    p.boxes = {{QStringLiteral("TxtAut%1Cod").arg(suffix), code, QStringLiteral("Cod:"), QStringLiteral("Cod"), 2,
                QStringLiteral("Cod ") + lower},
               {QStringLiteral("TxtAut%1Den").arg(suffix), QStringLiteral("denumire"), QStringLiteral("Denumire:"),
                QStringLiteral("Denumire"), 20, QStringLiteral("Denumire ") + lower}};
    return p;
}

// Paints, films and cuttings: a company and year's own codes, names and prices.
MaterialPage consumable(const QString& option, const QString& table, const QString& code, const QString& suffix,
                        const QString& priceLabel, const QString& what)
{
    // Works like adhesiveDictionary, with a price column added and no kind: the code alone is the
    // key. The suffix must differ from those of the dictionaries too, since both helpers build
    // names from LVAut and TxtAut.
    MaterialPage p;
    p.option = option;
    p.list = QStringLiteral("LVAut") + suffix;
    p.listTitle = option;
    p.rows.table = table;
    p.rows.key = {code};
    p.rows.columns = {code, QStringLiteral("denumire"), QStringLiteral("pret")};
    // No price table refers to these codes, as the price sits in the row itself; only the holders
    // from heldBySheets apply.
    p.rows.heldBy = heldBySheets(table);
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
    // Only the visible price label varies, because films are priced per cmp while paints and
    // cuttings are not. The column heading stays "Pret".
    p.boxes = {{QStringLiteral("TxtAut%1Cod").arg(suffix), code, QStringLiteral("Cod:"), QStringLiteral("Cod"), 2,
                QStringLiteral("Cod ") + lower},
               {QStringLiteral("TxtAut%1Den").arg(suffix), QStringLiteral("denumire"), QStringLiteral("Denumire:"),
                QStringLiteral("Denumire"), 20, QStringLiteral("Denumire ") + lower},
               {QStringLiteral("TxtAut%1Pret").arg(suffix), QStringLiteral("pret"), priceLabel, QStringLiteral("Pret"),
                8, QStringLiteral("Pret ") + lower}};
    return p;
}

}  // namespace

LabourConfig screenLabour()
{
    LabourConfig c = labourOf(QStringLiteral("SERm"));
    c.allBoxesEditable = true;
    // The number of colours is passed here, so the grid covers all twelve colours of PMan_tam.
    GridPage grid = colourGrid(QStringLiteral(" Serigrafie manuala/semiautomata "), 12, QStringLiteral("PMan_tam"));
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameSERm");
    c.supplement.fields = {{"TxtA4", "a4", "< A4 (%):", {}, 6},
                           {"TxtA4A3", "a4a3", "A4 <--> A3 (%):", {}, 6},
                           {"TxtA3A2", "a3a2", "A3 <--> A2 (%):", {}, 6},
                           {"TxtA2A1", "a2a1", "A2 <--> A1 (%):", {}, 6},
                           {"TxtB", "b", "B - policromie (%):", {}, 6},
                           {"TxtC", "c", "C - culori liniare cu fonta (%):", {}, 6},
                           {"TxtSermDisc", "agentie_discount", "Discount agentie (%):", {}, 6},
                           {"TxtSermObMed", "dim_ob_medii", "Dimensiuni obiecte medii (%):", {}, 6},
                           {"TxtSermObMar", "dim_ob_mari", "Dimensiuni obiecte mari (%):", {}, 6},
                           {"TxtSermCerBic", "cerneala_bicomp", "Cerneala bicomponent (%):", {}, 6},
                           {"TxtSermImp", "imp_desp", "Impachetare/despachetare (%):", {}, 6}};
    // Eleven fields at four to a column fill three columns of 4, 4 and 3.
    c.supplement.perColumn = 4;
    return c;
}

MaterialConfig screenMaterials()
{
    MaterialConfig c = materialsOf(QStringLiteral("SERm"));
    c.options = QStringLiteral("OptSerm");
    c.optionsFrame = QStringLiteral("FrameSERmOpt");
    c.kind = KindChoice{QStringLiteral("CmbAutFel"), QStringLiteral("Autocolant:"),
                        {QStringLiteral("Coala"), QStringLiteral("Rola")}};

    // The price page is written out because its key is not typed: the codes come from picks in the
    // three dictionaries, and the only box is the price.
    MaterialPage price;
    price.option = QStringLiteral("Pret");
    price.list = QStringLiteral("LVAutPret");
    price.listTitle = QStringLiteral("Pret");
    price.rows.table = QStringLiteral("PAutocolant_pret");
    price.rows.kind = QStringLiteral("aut_fel");
    // A price is unique for the whole combination of kind, type, format and colour. The same three
    // codes may have another price under the other kind.
    price.rows.key = {"aut_fel", "tip", "format", "cul"};
    price.rows.columns = {"aut_fel", "tip", "format", "cul", "pret"};
    // Each code column of a price is tied to the dictionary table and column it comes from, with
    // the caption to show for it.
    price.rows.lookups = {{"tip", "PAutocolant_tip", "tip", "Tip"},
                          {"format", "PAutocolant_format", "format", "Format"},
                          {"cul", "PAutocolant_culoare", "cul", "Culoare"}};
    price.rows.duplicate = QStringLiteral("Exista deja un pret pentru acest tip, format si culoare!");
    price.boxes = {{"TxtAutPret", "pret", "Pret:", "Pret", 8, "Pret autocolant"}};
    // The numbers are positions in c.pages below: type 0, format 1, colour 2. Reordering those
    // pages without changing these would take a code from the wrong list.
    price.picks = {{"tip", 0}, {"format", 1}, {"cul", 2}};
    price.missingPicks = QStringLiteral("Alegeti din liste tipul, formatul si culoarea autocolantului!");

    // Positions run from 0 to 6 in this order, with the price page at 3 after the dictionaries it
    // picks from.
    c.pages = {
        adhesiveDictionary("Tip", "PAutocolant_tip", "tip", "Tip", "un tip de autocolant"),
        adhesiveDictionary("Format", "PAutocolant_format", "format", "For", "un format de autocolant"),
        adhesiveDictionary("Culoare", "PAutocolant_culoare", "cul", "Cul", "o culoare de autocolant"),
        price,
        consumable("Vopsea", "PAutocolant_vopsea", "vop", "Vop", "Pret:", "o vopsea"),
        consumable("Film", "PAutocolant_film", "film", "Fil", "Pret / cmp:", "un film"),
        consumable("Taiere", "PAutocolant_taiere", "tai", "Tai", "Pret:", "o taiere"),
    };
    // The braces at the end of each frame hold page positions. The adhesive frame groups the three
    // dictionaries with their prices (0 to 3); paint, film and cutting have one page each (4, 5,
    // 6).
    c.frames = {{"FrameSermAut", " Autocolant ", 0, {0, 1, 2, 3}},
                {"FrameSermVop", " Vopsea ", 1, {4}},
                {"FrameSermFil", " Film ", 1, {5}},
                {"FrameSermTai", "Taiere ", 2, {6}}};
    return c;
}

}  // namespace editors
