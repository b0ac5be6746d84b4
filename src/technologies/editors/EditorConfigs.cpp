#include "technologies/editors/EditorConfigs.h"

#include "core/Technologies.h"
#include "documents/Technologies.h"

#include <algorithm>

namespace editors {

RowsDef GridPage::rows() const
{
    RowsDef s;
    s.table = table;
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

namespace {

// The sheet rows that hold codes of `table`: the offers' and orders' of each technology whose
// description says its rows keep them.
std::vector<Reference> heldBySheets(const QString& table)
{
    std::vector<Reference> out;
    for (const core::CodeHolder& h : core::holdersOf(table))
        for (documents::Side side : {documents::Side::Offer, documents::Side::Order})
            out.push_back({documents::rowTable(side, *h.technology), h.code.column, !h.code.anyScope,
                           QStringLiteral("%1 (%2)")
                               .arg(side == documents::Side::Offer ? QStringLiteral("oferte") : QStringLiteral("comenzi"),
                                    h.technology->name)});
    return out;
}


// The quantity breaks by number of colours of PMan_tam, which pad printing shows in 8 colours
// and manual screen printing in 12 (each editor writes only the columns it shows), and of
// carousel screen printing's PMan_ser in 7.
GridPage colourGrid(const QString& frame, int colours, const QString& table = QStringLiteral("PMan_tam"))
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
        grid.values.push_back({QStringLiteral("TxtCul%1").arg(i), QStringLiteral("cul%1").arg(i),
                               (i < 9 ? QStringLiteral("  ") : QString()) + header + QLatin1Char(':'), header, 8,
                               QStringLiteral("Pret ") + header});
    }
    return grid;
}


const char* const kColourLabels[] = {"  1 c + 0 :", "  2 c + 0 :", "  3 c + 0 :", "  4 c + 0 :",
                                     "  4 c + 1c :", "  4 c + 2c :", "  4 c + 3c :", "  4 c + 4c :"};

// A labour grid by quantity and the eight colour combinations; a list header is the label's
// text unless `headers` names them (the quantity's first).
GridPage colourGrid(const QString& option, const QString& frame, const QString& table, const QStringList& headers = {})
{
    GridPage grid;
    grid.option = option;
    grid.name = QStringLiteral("Frame1");
    grid.frame = frame;
    grid.list = QStringLiteral("LVMan");
    grid.table = table;
    grid.key = {{"TxtCant", "cantitate", "Cantitate:", headers.value(0, QStringLiteral("Cantitate")), 6,
                 QStringLiteral("Cantitate")}};
    for (int i = 1; i <= 8; ++i) {
        const QString label = QLatin1String(kColourLabels[i - 1]);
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
    page.distinct = title.column;
    page.duplicate = QStringLiteral("Exista deja o operatie cu acest cod sau aceasta denumire!");
    page.notPositive.clear();
    return page;
}

SupplementPage agencyDiscount(const QString& table)
{
    SupplementPage p;
    p.name = QStringLiteral("FrameTIP");
    p.table = table;
    p.fields = {{"TxtTipDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return p;
}

}  // namespace

bool isRequired(const GridPage& page, const Box& box)
{
    if (page.bands && box.column == page.bands->upper) return true;
    if (page.required.contains(box.column)) return true;
    return std::any_of(page.key.begin(), page.key.end(), [&](const Box& k) { return k.name == box.name; });
}

LabourConfig offsetLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_TIP");
    c.title = QStringLiteral("Manopera - Tipar offset");
    c.mark = QStringLiteral("Manopera_TIP");
    c.grids = {colourGrid(QStringLiteral("Tabel manopera"), QStringLiteral(" Tipar offset "), QStringLiteral("PMan_tip"))};
    c.supplement = agencyDiscount(QStringLiteral("PMan_tip_supliment"));
    return c;
}

LabourConfig digitalLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_TIPd");
    c.title = QStringLiteral("Manopera - Tipar digital");
    c.mark = QStringLiteral("Manopera_TIPd");
    GridPage labour = colourGrid(QStringLiteral("Manopera digitala"), QStringLiteral(" Tipar digital "),
                                 QStringLiteral("PMan_tip_cul_dig"),
                                 {"Cant.", "1c+0", "2c+0", "3c+0", "4c+0", "4c+1c", "4c+2c", "4c+3c", "4c+4c"});
    // The finishing operations: a code, a name and a price per piece.
    GridPage finishing = operationsPage(QStringLiteral("Manopera finisare"), QStringLiteral("FrameFin"),
                                        QStringLiteral(" Manopera finisare "), QStringLiteral("LVTip_dig"),
                                        QStringLiteral("PMan_tip_dig"),
                                        {"TxtTipDigCod", "finisare", "Cod:", "Cod", 2, "Cod operatie", 2},
                                        {"TxtTipDigDen", "denumire", "Denumire:", "Denumire", 20, "Denumire operatie"});
    finishing.values.push_back({"TxtTipDigPret", "pret", "Pret unitar:", "Pret", 8});
    finishing.duplicate = QStringLiteral("Exista deja o operatie de finisare cu acest cod sau aceasta denumire!");
    c.grids = {labour, finishing};
    c.supplement = agencyDiscount(QStringLiteral("PMan_tip_supliment_dig"));
    return c;
}

LabourConfig cuttingLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_TAI");
    c.title = QStringLiteral("Manopera - Taiere");
    c.mark = QStringLiteral("Manopera_TAI");
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Taiere ");
    grid.list = QStringLiteral("LVTai");
    grid.table = QStringLiteral("PMan_tai");
    grid.key = {{"TxtTaiSmin", "smin", "Suprafata (mp) -  minim:", "Supr. minima", 10, "Suprafata minima"}};
    grid.values = {{"TxtTaiSmax", "smax", "Suprafata (mp) - maxim:", "Supr. maxima", 10, "Suprafata maxima"},
                   {"TxtTaiFmari", "fmari", "Forme mari:", "Forme mari", 6},
                   {"TxtTaiFmedii", "fmedii", "Forme medii:", "Forme medii", 6},
                   {"TxtTaiFmici", "fmici", "Forme mici:", "Forme mici", 6}};
    // A band may start at 0.
    grid.notPositive.clear();
    grid.duplicate = QStringLiteral("Exista deja o banda cu aceasta suprafata minima!");
    grid.bands = Bands{QStringLiteral("smin"), QStringLiteral("smax"),
                       QStringLiteral("Suprafata minima nu poate fi mai mare decat suprafata maxima!"),
                       QStringLiteral("Banda se suprapune cu banda %1 - %2 mp!")};
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameTAI");
    c.supplement.table = QStringLiteral("PMan_tai_supliment");
    c.supplement.fields = {{"TxtTipDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

LabourConfig thermoLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_TER");
    c.title = QStringLiteral("Manopera - Termotransfer");
    c.mark = QStringLiteral("Manopera_TER");
    c.allBoxesEditable = true;
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Termotransfer ");
    grid.list = QStringLiteral("LVTer");
    grid.table = QStringLiteral("PMan_ter");
    grid.key = {{"TxtTerSmin", "smin", "Suprafata (cmp) -  minim:", "Supr. minima", 8, "Suprafata minima"}};
    grid.values = {{"TxtTerSmax", "smax", "Suprafata (cmp) - maxim:", "Supr. maxima", 8, "Suprafata maxima"},
                   {"TxtTerFmici", "fmici", "Forme mici:", "Forme mici", 8},
                   {"TxtTerFmari", "fmari", "Forme mari:", "Forme mari", 8}};
    // A band may start at 0.
    grid.notPositive.clear();
    grid.duplicate = QStringLiteral("Exista deja o banda cu aceasta suprafata minima!");
    grid.bands = Bands{QStringLiteral("smin"), QStringLiteral("smax"),
                       QStringLiteral("Suprafata minima nu poate fi mai mare decat suprafata maxima!"),
                       QStringLiteral("Banda se suprapune cu banda %1 - %2 cmp!")};
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameTIP");
    c.supplement.table = QStringLiteral("PMan_ter_supliment");
    // The material's price first: the page puts the focus there.
    c.supplement.fields = {{"TxtTerCmp", "pret_cmp", "Pret material / cmp:", {}, 8},
                           {"TxtTerDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

LabourConfig padPrintLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_TAM");
    c.title = QStringLiteral("Manopera - Tampografie");
    c.mark = QStringLiteral("Manopera_TAM");
    GridPage grid = colourGrid(QStringLiteral(" Tampografie "), 8);
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameTAM2");
    c.supplement.table = QStringLiteral("PMan_tam_supliment");
    c.supplement.fields = {{"TxtDisc", "agentie_discount", "Discount agentie (%):", {}, 6},
                           {"TxtObMed", "dim_ob_medii", "Dimensiuni obiecte medii (%):", {}, 6},
                           {"TxtObMar", "dim_ob_mari", "Dimensiuni obiecte mari (%):", {}, 6},
                           {"TxtCerBic", "cerneala_bicomp", "Cerneala bicomponent (%):", {}, 6},
                           {"TxtImp", "imp_desp", "Impachetare/despachetare (%):", {}, 6},
                           {"TxtObDif", "dim_ob_dificile", "Dimensiuni obiecte dificile (%):", {}, 6}};
    c.supplement.perColumn = 3;
    return c;
}

LabourConfig screenLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_SERm");
    c.title = QStringLiteral("Manopera - Serigrafie man./semiaut.");
    c.mark = QStringLiteral("Manopera_SERm");
    c.allBoxesEditable = true;
    GridPage grid = colourGrid(QStringLiteral(" Serigrafie manuala/semiautomata "), 12);
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameSERm");
    c.supplement.table = QStringLiteral("PMan_ser_msa_supliment");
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
    c.supplement.perColumn = 4;
    return c;
}

LabourConfig carouselLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_SERc");
    c.title = QStringLiteral("Manopera - Serigrafie carusel");
    c.mark = QStringLiteral("Manopera_SERc");
    c.allBoxesEditable = true;
    c.supplementFirst = true;
    c.grids = {colourGrid(QStringLiteral(" Serigrafie carusel "), 7, QStringLiteral("PMan_ser"))};
    c.supplement.name = QStringLiteral("FrameSERc");
    c.supplement.table = QStringLiteral("PMan_ser_car_supliment");
    c.supplement.fields = {{"TxtSercDisc", "agentie_discount", "Discount agentie (%):", {}, 6},
                           {"TxtDimMici1", "dim_mici1", "Dimens. imprim.      < 225 cmp (%):", {}, 6},
                           {"TxtDimMici2", "dim_mici2", "Dimens. imprim. 225-400 cmp (%):", {}, 6},
                           {"TxtDimMari1", "dim_mari1", "Dimens. imprim.    > 900 cmp (%):", {}, 6},
                           {"TxtObMici", "ob_mici", "Petice  (%):", {}, 6},
                           {"TxtObMari", "ob_mari", "Obiecte dificile  (%):", {}, 6}};
    c.supplement.perColumn = 3;
    return c;
}

LabourConfig decalLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_DEC");
    c.title = QStringLiteral("Manopera - Decalcomanie");
    c.mark = QStringLiteral("Manopera_DEC");
    c.allBoxesEditable = true;
    c.gridChoice = LabourConfig::GridChoice{QStringLiteral("OptDec"), QStringLiteral("Tabele manopera")};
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
    for (int i = 1; i <= 4; ++i) {
        const QString header = i == 1 ? QStringLiteral("1 culoare") : QStringLiteral("%1 culori").arg(i);
        screen.values.push_back({QStringLiteral("TxtDecCul%1").arg(i), QStringLiteral("cul%1").arg(i),
                                 header + QLatin1Char(':'), header, 10});
    }
    c.grids = {firing, screen};
    c.supplement.name = QStringLiteral("FrameDEC");
    c.supplement.table = QStringLiteral("PMan_dec_supliment");
    c.supplement.fields = {{"TxtDecCmp", "pret_cmp", "Pret material / cmp:", {}, 8},
                           {"TxtDecApl", "pret_aplicare", "Pret aplicare / obiect:", {}, 8},
                           {"TxtDecDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

LabourConfig miscLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_DIV");
    c.title = QStringLiteral("Manopera - Operatii diverse");
    c.mark = QStringLiteral("Manopera_DIV");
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
    c.supplement = agencyDiscount(QStringLiteral("PMan_div_supliment"));
    c.supplement.fields.front().name = QStringLiteral("TxtDivDisc");
    return c;
}

LabourConfig resinLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_RAS");
    c.title = QStringLiteral("Manopera - Acoperire cu rasina");
    c.mark = QStringLiteral("Manopera_RAS");
    c.allBoxesEditable = true;
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Acoperire cu rasina ");
    grid.list = QStringLiteral("LVRas");
    grid.table = QStringLiteral("PMan_ras");
    grid.key = {{"TxtRasCant", "cantitate", "Cantitate:", "Cantitate", 8}};
    grid.values = {{"TxtRasPret", "pret", "Pret / cmp:", "Pret / cmp", 8}};
    grid.required = {QStringLiteral("pret")};
    c.grids = {grid};
    c.supplement.name = QStringLiteral("FrameRAS");
    c.supplement.table = QStringLiteral("PMan_ras_supliment");
    // The material's price first: the page is chosen to type it.
    c.supplement.fields = {{"TxtRasCmp", "pret_cmp", "Pret material / cmp:", {}, 8},
                           {"TxtRasDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

namespace {

// A technology's material tables: PHartie_tip<suffix>, ...
struct MaterialTables {
    QString suffix;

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
    p.rows.heldBy = {{m.table("PHartie_pret"), code, false, QStringLiteral("preturile hartiei")}};
    for (const Reference& r : heldBySheets(m.table(table))) p.rows.heldBy.push_back(r);
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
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
    p.rows.heldBy = heldBySheets(m.table(table));
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
    p.boxes = {{QStringLiteral("Txt") + suffix, code, QStringLiteral("Cod:"), QStringLiteral("Cod"), 2,
                QStringLiteral("Cod ") + lower},
               {QStringLiteral("TxtDen") + suffix, QStringLiteral("denumire"), QStringLiteral("Denumire:"),
                QStringLiteral("Denumire"), 20, QStringLiteral("Denumire ") + lower},
               {QStringLiteral("Txt") + suffix.left(1) + QStringLiteral("Pret"), QStringLiteral("pret"), priceLabel,
                QStringLiteral("Pret"), 8, QStringLiteral("Pret ") + lower}};
    return p;
}

// The paper dictionaries, paper prices, films and cuttings of a printing technology.
std::vector<MaterialPage> printingMaterials(const MaterialTables& m)
{
    MaterialPage price;
    price.option = QStringLiteral("Pret");
    price.list = QStringLiteral("LVHPret");
    price.listTitle = QStringLiteral("Pret");
    price.rows.table = m.table("PHartie_pret");
    price.rows.key = {"tip", "format", "gros"};
    price.rows.columns = {"tip", "format", "gros", "pret"};
    price.rows.lookups = {{"tip", m.table("PHartie_tip"), "tip", "Tip"},
                          {"format", m.table("PHartie_format"), "format", "Format"},
                          {"gros", m.table("PHartie_grosime"), "gros", "Grosime"}};
    price.rows.duplicate = QStringLiteral("Exista deja un pret pentru acest tip, format si grosime!");
    price.boxes = {{"TxtHPret", "pret", "Pret:", "Pret", 8, "Pret hartie"}};
    price.picks = {{"tip", 0}, {"format", 1}, {"gros", 2}};
    price.missingPicks = QStringLiteral("Alegeti din liste tipul, formatul si grosimea hartiei!");
    return {
        paperDictionary(m, "Tip", "PHartie_tip", "tip", "Tip", "un tip de hartie"),
        paperDictionary(m, "Format", "PHartie_format", "format", "Form", "un format de hartie"),
        paperDictionary(m, "Grosime", "PHartie_grosime", "gros", "Gros", "o grosime de hartie"),
        price,
        pricedCodes(m, "Film", "LVFilm", "PFilm", "film", "Film", "Pret / cmp:", "un film"),
        pricedCodes(m, "Taiere", "LVTai", "PTaiere", "tai", "Tai", "Pret:", "o taiere"),
    };
}

const std::vector<MaterialFrame> kPrintingFrames = {{"FrameHar", " Hartie ", 0, {0, 1, 2, 3}},
                                                    {"FrameFilm", " Film ", 1, {4}},
                                                    {"FrameTai", "Taiere ", 1, {5}}};

}  // namespace

MaterialConfig offsetMaterials()
{
    MaterialConfig c;
    c.window = QStringLiteral("frmMateriale_TIP");
    c.title = QStringLiteral("Materiale - Tipar offset");
    c.caption = QStringLiteral(" Tipar offset ");
    c.mark = QStringLiteral("Materiale_TIP");
    c.pages = printingMaterials({QString()});
    c.frames = kPrintingFrames;
    return c;
}

MaterialConfig digitalMaterials()
{
    MaterialConfig c;
    c.window = QStringLiteral("frmMateriale_TIPd");
    c.title = QStringLiteral("Materiale - Tipar digital");
    c.caption = QStringLiteral(" Tipar digital ");
    c.mark = QStringLiteral("Materiale_TIPd");
    c.pages = printingMaterials({QStringLiteral("_dig")});
    c.frames = kPrintingFrames;
    return c;
}

}  // namespace editors

namespace editors {

namespace {

const QString kScreenName = QStringLiteral("Serigrafie man./semiaut.");

// A self-adhesive dictionary of a kind, shared by every company and year.
MaterialPage adhesiveDictionary(const QString& option, const QString& table, const QString& code,
                                const QString& suffix, const QString& what)
{
    MaterialPage p;
    p.option = option;
    p.list = QStringLiteral("LVAut") + suffix;
    p.listTitle = option;
    p.rows.table = table;
    p.rows.kind = QStringLiteral("aut_fel");
    p.rows.key = {QStringLiteral("aut_fel"), code};
    p.rows.columns = {QStringLiteral("aut_fel"), code, QStringLiteral("denumire")};
    p.rows.heldBy = {{QStringLiteral("PAutocolant_pret"), code, false, QStringLiteral("preturile autocolantului")}};
    for (const Reference& r : heldBySheets(table)) p.rows.heldBy.push_back(r);
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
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
    MaterialPage p;
    p.option = option;
    p.list = QStringLiteral("LVAut") + suffix;
    p.listTitle = option;
    p.rows.table = table;
    p.rows.key = {code};
    p.rows.columns = {code, QStringLiteral("denumire"), QStringLiteral("pret")};
    p.rows.heldBy = heldBySheets(table);
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
    p.boxes = {{QStringLiteral("TxtAut%1Cod").arg(suffix), code, QStringLiteral("Cod:"), QStringLiteral("Cod"), 2,
                QStringLiteral("Cod ") + lower},
               {QStringLiteral("TxtAut%1Den").arg(suffix), QStringLiteral("denumire"), QStringLiteral("Denumire:"),
                QStringLiteral("Denumire"), 20, QStringLiteral("Denumire ") + lower},
               {QStringLiteral("TxtAut%1Pret").arg(suffix), QStringLiteral("pret"), priceLabel, QStringLiteral("Pret"),
                8, QStringLiteral("Pret ") + lower}};
    return p;
}

}  // namespace

MaterialConfig screenMaterials()
{
    MaterialConfig c;
    c.window = QStringLiteral("frmMateriale_SERm");
    c.title = QStringLiteral("Materiale - ") + kScreenName;
    c.caption = QStringLiteral(" Serigrafie man./semiaut. ");
    c.mark = QStringLiteral("Materiale_SERm");
    c.options = QStringLiteral("OptSerm");
    c.optionsFrame = QStringLiteral("FrameSERmOpt");
    c.kind = KindChoice{QStringLiteral("CmbAutFel"), QStringLiteral("Autocolant:"),
                        {QStringLiteral("Coala"), QStringLiteral("Rola")}};

    MaterialPage price;
    price.option = QStringLiteral("Pret");
    price.list = QStringLiteral("LVAutPret");
    price.listTitle = QStringLiteral("Pret");
    price.rows.table = QStringLiteral("PAutocolant_pret");
    price.rows.kind = QStringLiteral("aut_fel");
    price.rows.key = {"aut_fel", "tip", "format", "cul"};
    price.rows.columns = {"aut_fel", "tip", "format", "cul", "pret"};
    price.rows.lookups = {{"tip", "PAutocolant_tip", "tip", "Tip"},
                          {"format", "PAutocolant_format", "format", "Format"},
                          {"cul", "PAutocolant_culoare", "cul", "Culoare"}};
    price.rows.duplicate = QStringLiteral("Exista deja un pret pentru acest tip, format si culoare!");
    price.boxes = {{"TxtAutPret", "pret", "Pret:", "Pret", 8, "Pret autocolant"}};
    price.picks = {{"tip", 0}, {"format", 1}, {"cul", 2}};
    price.missingPicks = QStringLiteral("Alegeti din liste tipul, formatul si culoarea autocolantului!");

    c.pages = {
        adhesiveDictionary("Tip", "PAutocolant_tip", "tip", "Tip", "un tip de autocolant"),
        adhesiveDictionary("Format", "PAutocolant_format", "format", "For", "un format de autocolant"),
        adhesiveDictionary("Culoare", "PAutocolant_culoare", "cul", "Cul", "o culoare de autocolant"),
        price,
        consumable("Vopsea", "PAutocolant_vopsea", "vop", "Vop", "Pret:", "o vopsea"),
        consumable("Film", "PAutocolant_film", "film", "Fil", "Pret / cmp:", "un film"),
        consumable("Taiere", "PAutocolant_taiere", "tai", "Tai", "Pret:", "o taiere"),
    };
    c.frames = {{"FrameSermAut", " Autocolant ", 0, {0, 1, 2, 3}},
                {"FrameSermVop", " Vopsea ", 1, {4}},
                {"FrameSermFil", " Film ", 1, {5}},
                {"FrameSermTai", "Taiere ", 2, {6}}};
    return c;
}

RowsDef ObjectLabourConfig::objectRows() const
{
    RowsDef r = objects.rows();
    r.columns << QStringLiteral("man_tip");
    r.heldBy = heldBySheets(objects.table);
    r.dependents = {simple.table, colours.table};
    r.distinct = QStringLiteral("denumire");
    r.duplicate = QStringLiteral("Exista deja un obiect cu acest cod sau aceasta denumire!");
    return r;
}

RowsDef ObjectLabourConfig::priceRows(const GridPage& grid) const
{
    RowsDef r = grid.rows();
    r.kind = QStringLiteral("obi");
    r.key.prepend(r.kind);
    r.columns.prepend(r.kind);
    return r;
}

ObjectLabourConfig objectLabour()
{
    ObjectLabourConfig c;
    c.window = QStringLiteral("frmManopera_OBI");
    c.title = QStringLiteral("Manopera - Diverse obiecte");
    c.mark = QStringLiteral("Manopera_OBI");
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
    c.colours = c.simple;
    c.colours.name = QStringLiteral("FrameObiC");
    c.colours.list = QStringLiteral("LVObiC");
    c.colours.table = QStringLiteral("PMan_obi_culori");
    c.colours.key = {{"TxtObiCantC", "cantitate", "Cantitate:", "Cantitate", 10, "Cantitate tabel culori"}};
    c.colours.values.clear();
    const char* const labels[] = {"1 culoare:", "2 culori:", "3 culori:", "4 culori:", "4+4 culori:"};
    const char* const headers[] = {"1 cul.", "2 cul.", "3 cul.", "4 cul.", "4+4 cul."};
    for (int i = 1; i <= 5; ++i)
        c.colours.values.push_back({QStringLiteral("TxtObiCul%1").arg(i), QStringLiteral("cul%1").arg(i),
                                    QLatin1String(labels[i - 1]), QLatin1String(headers[i - 1]), 10});
    c.supplement = agencyDiscount(QStringLiteral("PMan_obi_supliment"));
    c.supplement.name = QStringLiteral("FrameOBI2");
    c.supplement.fields[0].name = QStringLiteral("TxtObiDisc");
    return c;
}

MaterialConfig objectMaterials()
{
    MaterialConfig c;
    c.window = QStringLiteral("frmMateriale_OBI");
    c.title = QStringLiteral("Materiale - Diverse obiecte");
    c.caption = QStringLiteral(" Diverse obiecte ");
    c.mark = QStringLiteral("Materiale_OBI");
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
    objects.rows.kept = {"obi", "denumire"};
    objects.boxes = {{"TxtObiObi", "obi", "Cod:", "Cod", 2, "Cod obiect"},
                     {"TxtObiDen", "denumire", "Denumire:", "Denumire", 40, "Denumire obiect"},
                     {"TxtObiPret", "pret", "Pret:", "Pret", 8, "Pret obiect"}};
    c.pages = {objects};
    c.frames = {{"FrameOBI", " Obiecte ", 0, {0}}};
    return c;
}

}  // namespace editors
