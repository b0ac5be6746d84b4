/*
 * Supplies the parts from which the labour and material editors of the technologies are
 * configured. A labour editor starts from labourOf and a material editor from materialsOf, then
 * takes pages from builders such as colourGrid, operationsPage or printingMaterials, which the
 * caller may still adjust. The pages describe boxes and columns, while rows, objectRows and
 * priceRows turn grids into the table, key and column lists used for storing. Nothing here keeps
 * state between calls, but some pages refer to others by position, so their order is part of the
 * contract.
 */
#include "technologies/editors/EditorConfigs.h"

#include "core/Technologies.h"
#include "documents/Technologies.h"

#include <algorithm>

namespace editors {

RowsDef GridPage::rows() const
{
    RowsDef s;
    s.table = table;
    // Key columns go into both lists, and ahead of the values, so the column order follows the
    // order of the boxes.
    for (const Box& b : key) {
        s.key << b.column;
        s.columns << b.column;
    }
    for (const Box& b : values) s.columns << b.column;
    s.duplicate = duplicate;
    s.distinct = distinct;
    s.bands = bands;
    return s;
}

// The sheet rows that hold codes of `table`: the offers' and orders' of each technology whose
// description says its rows keep them.
std::vector<Reference> heldBySheets(const QString& table)
{
    // Each holder gives two references, one for its offer rows and one for its order rows, with a
    // text such as "oferte (name)" to say where the code is used. A code marked anyScope turns the
    // third value to false.
    std::vector<Reference> out;
    for (const core::CodeHolder& h : core::holdersOf(table))
        for (documents::Side side : {documents::Side::Offer, documents::Side::Order})
            out.push_back({documents::rowTable(side, *h.technology), h.code.column, !h.code.anyScope,
                           QStringLiteral("%1 (%2)")
                               .arg(side == documents::Side::Offer ? QStringLiteral("oferte") : QStringLiteral("comenzi"),
                                    h.technology->name)});
    return out;
}

// A table's quantity breaks by number of colours, the first `colours` of them shown (an editor
// writes only the columns it shows: two technologies may share a table, each with its colours).
GridPage colourGrid(const QString& frame, int colours, const QString& table)
{
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = frame;
    grid.list = QStringLiteral("LVMan");
    grid.table = table;
    grid.key = {{"TxtCant", "cantitate", "Cantitate:", "Cantitate", 6}};
    for (int i = 1; i <= colours; ++i) {
        const QString header = i == 1 ? QStringLiteral("1 culoare") : QStringLiteral("%1 culori").arg(i);
        // One number ties box, column and header together: for 2 they are TxtCul2, cul2 and "2
        // culori". Labels below 9 get two leading spaces and the price title puts "Pret" before
        // the header.
        grid.values.push_back({QStringLiteral("TxtCul%1").arg(i), QStringLiteral("cul%1").arg(i),
                               (i < 9 ? QStringLiteral("  ") : QString()) + header + QLatin1Char(':'), header, 8,
                               QStringLiteral("Pret ") + header});
    }
    return grid;
}

// The entries are in column order, the first belonging to cul1 and the last to cul8. The loop
// below runs to 8, so the array must keep at least that many.
const char* const kColourLabels[] = {"  1 c + 0 :", "  2 c + 0 :", "  3 c + 0 :", "  4 c + 0 :",
                                     "  4 c + 1c :", "  4 c + 2c :", "  4 c + 3c :", "  4 c + 4c :"};

// A labour grid by quantity and the eight colour combinations; a list header is the label's
// text unless `headers` names them (the quantity's first).
GridPage colourGrid(const QString& option, const QString& frame, const QString& table, const QStringList& headers)
{
    GridPage grid;
    grid.option = option;
    grid.name = QStringLiteral("Frame1");
    grid.frame = frame;
    grid.list = QStringLiteral("LVMan");
    grid.table = table;
    // value() falls back to its second argument when the list is too short, so an empty or partial
    // `headers` is allowed. The box title stays "Cantitate" even when the list header is
    // shortened.
    grid.key = {{"TxtCant", "cantitate", "Cantitate:", headers.value(0, QStringLiteral("Cantitate")), 6,
                 QStringLiteral("Cantitate")}};
    for (int i = 1; i <= 8; ++i) {
        const QString label = QLatin1String(kColourLabels[i - 1]);
        // Takes the padding and the colon off the label: "  4 c + 1c :" is trimmed, loses its last
        // character and is trimmed again, leaving "4 c + 1c". A label must therefore end in one
        // colon.
        const QString shown = label.trimmed().chopped(1).trimmed();
        grid.values.push_back({QStringLiteral("TxtCul%1").arg(i), QStringLiteral("cul%1").arg(i), label,
                               headers.value(i, shown), 8, QStringLiteral("Pret %1").arg(shown)});
    }
    return grid;
}

// A list of operations: a code of two characters and a name, each standing for one operation of
// the company and year. The sheets keep a stored row's code (and price), so an operation in use
// may change or go.
GridPage operationsPage(const QString& option, const QString& name, const QString& frame, const QString& list,
                        const QString& table, const Box& code, const Box& title)
{
    GridPage page;
    page.option = option;
    page.name = name;
    page.frame = frame;
    page.list = list;
    page.table = table;
    page.key = {code};
    page.values = {title};
    // The code is already unique as the key; this makes the name unique too, which is why one
    // message speaks of both.
    page.distinct = title.column;
    page.duplicate = QStringLiteral("Exista deja o operatie cu acest cod sau aceasta denumire!");
    // Code and name are texts, so the page starts with no column listed here.
    page.notPositive.clear();
    return page;
}

// Sets the name and fields of a page and leaves its table alone, so the table that labourOf put
// there stays in place.
void agencyDiscountPage(SupplementPage& page)
{
    page.name = QStringLiteral("FrameTIP");
    page.fields = {{"TxtTipDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
}

LabourConfig labourOf(const QString& code)
{
    // The result is dereferenced at once, so the code must belong to a known technology.
    // materialsOf has the same precondition.
    const core::Technology& t = *core::technologyCoded(code);
    LabourConfig c;
    c.window = t.labourWindow();
    c.title = QStringLiteral("Manopera - ") + t.name;
    c.mark = QStringLiteral("Manopera_") + t.code;
    c.supplementFirst = t.labourLayout.supplementFirst;
    // The choice stays unset for a technology that gives no text for it.
    if (!t.labourLayout.gridChoice.isEmpty())
        c.gridChoice = LabourConfig::GridChoice{t.labourLayout.gridChoice, t.labourLayout.gridChoiceCaption};
    c.supplement.table = t.supplement;
    return c;
}

MaterialConfig materialsOf(const QString& code)
{
    const core::Technology& t = *core::technologyCoded(code);
    MaterialConfig c;
    c.window = t.materialWindow();
    c.title = QStringLiteral("Materiale - ") + t.name;
    c.caption = QLatin1Char(' ') + t.name + QLatin1Char(' ');
    c.mark = QStringLiteral("Materiale_") + t.code;
    return c;
}

// A box is required for one of three reasons: it is the upper limit of a band, its column is
// listed as required, or it belongs to the key. The first two compare columns and the last
// compares box names.
bool isRequired(const GridPage& page, const Box& box)
{
    if (page.bands && box.column == page.bands->upper) return true;
    if (page.required.contains(box.column)) return true;
    return std::any_of(page.key.begin(), page.key.end(), [&](const Box& k) { return k.name == box.name; });
}

namespace {

// A technology's material tables: PHartie_tip<suffix>, ...
struct MaterialTables {
    QString suffix;

    // With the suffix "_dig", the base "PTaiere" gives "PTaiere_dig".
    QString table(const char* base) const { return QLatin1String(base) + suffix; }
};

// A paper dictionary: shared by every company and year, so a code is held by any of them.
MaterialPage paperDictionary(const MaterialTables& m, const QString& option, const char* table, const QString& code,
                             const QString& suffix, const QString& what)
{
    MaterialPage p;
    p.option = option;
    p.list = QStringLiteral("LVH") + suffix;
    p.listTitle = option;
    p.rows.table = m.table(table);
    p.rows.key = {code};
    p.rows.columns = {code, QStringLiteral("denumire")};
    // The false here widens the search: a price of any company and year holds the code, because
    // the dictionary itself is shared. The sheets that use the code are added after it.
    p.rows.heldBy = {{m.table("PHartie_pret"), code, false, QStringLiteral("preturile hartiei")}};
    for (const Reference& r : heldBySheets(m.table(table))) p.rows.heldBy.push_back(r);
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
    // Box names are built from the suffix, so it must differ between pages: "Form" gives the list
    // LVHForm and the boxes TxtForm and TxtDenForm. The field titles use the option in lower case,
    // as in "Cod format".
    p.boxes = {{QStringLiteral("Txt") + suffix, code, QStringLiteral("Cod:"), QStringLiteral("Cod"), 2,
                QStringLiteral("Cod ") + lower},
               {QStringLiteral("TxtDen") + suffix, QStringLiteral("denumire"), QStringLiteral("Denumire:"),
                QStringLiteral("Denumire"), 20, QStringLiteral("Denumire ") + lower}};
    return p;
}

// Films and cuttings: a company and year's own codes, names and prices.
MaterialPage pricedCodes(const MaterialTables& m, const QString& option, const QString& list, const char* table,
                         const QString& code, const QString& suffix,
                         const QString& priceLabel, const QString& what)
{
    MaterialPage p;
    p.option = option;
    p.list = list;
    p.listTitle = option;
    p.rows.table = m.table(table);
    p.rows.key = {code};
    p.rows.columns = {code, QStringLiteral("denumire"), QStringLiteral("pret")};
    // Only the sheets can hold these codes, as the price is kept in the same row and not in a
    // table of its own.
    p.rows.heldBy = heldBySheets(m.table(table));
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
    // The price box takes just the first letter of the suffix: "Film" gives TxtFPret and "Tai"
    // gives TxtTPret. Two pages whose suffixes start alike would get the same name.
    p.boxes = {{QStringLiteral("Txt") + suffix, code, QStringLiteral("Cod:"), QStringLiteral("Cod"), 2,
                QStringLiteral("Cod ") + lower},
               {QStringLiteral("TxtDen") + suffix, QStringLiteral("denumire"), QStringLiteral("Denumire:"),
                QStringLiteral("Denumire"), 20, QStringLiteral("Denumire ") + lower},
               {QStringLiteral("Txt") + suffix.left(1) + QStringLiteral("Pret"), QStringLiteral("pret"), priceLabel,
                QStringLiteral("Pret"), 8, QStringLiteral("Pret ") + lower}};
    return p;
}

// The paper dictionaries, paper prices, films and cuttings of a printing technology.
}  // namespace

std::vector<MaterialPage> printingMaterials(const QString& suffix)
{
    const MaterialTables m{suffix};
    MaterialPage price;
    price.option = QStringLiteral("Pret");
    price.list = QStringLiteral("LVHPret");
    price.listTitle = QStringLiteral("Pret");
    price.rows.table = m.table("PHartie_pret");
    // A paper price is identified by type, format and thickness together, so the same type may
    // have many prices. The three values come from the dictionaries named in the lookups, and just
    // the price is typed.
    price.rows.key = {"tip", "format", "gros"};
    price.rows.columns = {"tip", "format", "gros", "pret"};
    price.rows.lookups = {{"tip", m.table("PHartie_tip"), "tip", "Tip"},
                          {"format", m.table("PHartie_format"), "format", "Format"},
                          {"gros", m.table("PHartie_grosime"), "gros", "Grosime"}};
    price.rows.duplicate = QStringLiteral("Exista deja un pret pentru acest tip, format si grosime!");
    price.boxes = {{"TxtHPret", "pret", "Pret:", "Pret", 8, "Pret hartie"}};
    // The numbers are positions in the list returned below: 0 is the type, 1 the format and 2 the
    // thickness. Moving a dictionary there means changing them here.
    price.picks = {{"tip", 0}, {"format", 1}, {"gros", 2}};
    price.missingPicks = QStringLiteral("Alegeti din liste tipul, formatul si grosimea hartiei!");
    // printingFrames refers to these pages by position as well, so a page inserted or moved here
    // needs its indexes adjusted too.
    return {
        paperDictionary(m, "Tip", "PHartie_tip", "tip", "Tip", "un tip de hartie"),
        paperDictionary(m, "Format", "PHartie_format", "format", "Form", "un format de hartie"),
        paperDictionary(m, "Grosime", "PHartie_grosime", "gros", "Gros", "o grosime de hartie"),
        price,
        pricedCodes(m, "Film", "LVFilm", "PFilm", "film", "Film", "Pret / cmp:", "un film"),
        pricedCodes(m, "Taiere", "LVTai", "PTaiere", "tai", "Tai", "Pret:", "o taiere"),
    };
}

std::vector<MaterialFrame> printingFrames()
{
    // The last braces hold page positions from printingMaterials: 0 to 3 are the three
    // dictionaries and the prices, 4 is the film page and 5 the cutting page.
    return {{"FrameHar", " Hartie ", 0, {0, 1, 2, 3}}, {"FrameFilm", " Film ", 1, {4}}, {"FrameTai", "Taiere ", 1, {5}}};
}

RowsDef ObjectLabourConfig::objectRows() const
{
    RowsDef r = objects.rows();
    // man_tip is stored with the object although it has no box among the grid's own, so it is
    // added to the columns here.
    r.columns << QStringLiteral("man_tip");
    r.heldBy = heldBySheets(objects.table);
    // Both price grids are named as dependents because their rows carry the object's code, which
    // priceRows puts at the front of their key.
    r.dependents = {simple.table, colours.table};
    // Set after rows(), so the name rule and the message replace whatever the grid brought along.
    r.distinct = QStringLiteral("denumire");
    r.duplicate = QStringLiteral("Exista deja un obiect cu acest cod sau aceasta denumire!");
    return r;
}

RowsDef ObjectLabourConfig::priceRows(const GridPage& grid) const
{
    RowsDef r = grid.rows();
    r.kind = QStringLiteral("obi");
    // The object's code goes first in key and columns alike, keeping the two in step. A grid keyed
    // by cantitate becomes keyed by obi and cantitate, so two objects may have a price for the
    // same quantity.
    r.key.prepend(r.kind);
    r.columns.prepend(r.kind);
    return r;
}

}  // namespace editors
