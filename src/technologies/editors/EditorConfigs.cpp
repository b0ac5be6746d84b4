#include "technologies/editors/EditorConfigs.h"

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
    s.bands = bands;
    return s;
}

LabourConfig offsetLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_TIP");
    c.title = QStringLiteral("Manopera - Tipar offset");
    c.mark = QStringLiteral("Manopera_TIP");
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Tipar offset ");
    grid.list = QStringLiteral("LVMan");
    grid.table = QStringLiteral("PMan_tip");
    grid.key = {{"TxtCant", "cantitate", "Cantitate:", "Cantitate", 6}};
    const char* labels[] = {"  1 c + 0 :", "  2 c + 0 :", "  3 c + 0 :", "  4 c + 0 :",
                            "  4 c + 1c :", "  4 c + 2c :", "  4 c + 3c :", "  4 c + 4c :"};
    for (int i = 1; i <= 8; ++i) {
        const QString label = QLatin1String(labels[i - 1]);
        const QString header = label.trimmed().chopped(1).trimmed();
        grid.values.push_back({QStringLiteral("TxtCul%1").arg(i), QStringLiteral("cul%1").arg(i), label, header, 8,
                               QStringLiteral("Pret %1").arg(header)});
    }
    c.grids = {grid};
    c.supplement.option = QStringLiteral("Informatii suplimentare");
    c.supplement.name = QStringLiteral("FrameTIP");
    c.supplement.frame = QStringLiteral(" Informatii suplimentare: ");
    c.supplement.table = QStringLiteral("PMan_tip_supliment");
    c.supplement.fields = {{"TxtTipDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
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
    c.supplement.option = QStringLiteral("Informatii suplimentare");
    c.supplement.name = QStringLiteral("FrameTAI");
    c.supplement.frame = QStringLiteral(" Informatii suplimentare: ");
    c.supplement.table = QStringLiteral("PMan_tai_supliment");
    c.supplement.fields = {{"TxtTipDisc", "agentie_discount", "Discount agentie (%):", {}, 6}};
    return c;
}

LabourConfig padPrintLabour()
{
    LabourConfig c;
    c.window = QStringLiteral("frmManopera_TAM");
    c.title = QStringLiteral("Manopera - Tampografie");
    c.mark = QStringLiteral("Manopera_TAM");
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Tampografie ");
    grid.list = QStringLiteral("LVMan");
    grid.table = QStringLiteral("PMan_tam");
    grid.key = {{"TxtCant", "cantitate", "Cantitate:", "Cantitate", 6}};
    for (int i = 1; i <= 8; ++i) {
        const QString header = i == 1 ? QStringLiteral("1 culoare") : QStringLiteral("%1 culori").arg(i);
        grid.values.push_back({QStringLiteral("TxtCul%1").arg(i), QStringLiteral("cul%1").arg(i),
                               QStringLiteral("  ") + header + QLatin1Char(':'), header, 8,
                               QStringLiteral("Pret ") + header});
    }
    c.grids = {grid};
    c.supplement.option = QStringLiteral("Informatii suplimentare");
    c.supplement.name = QStringLiteral("FrameTAM2");
    c.supplement.frame = QStringLiteral(" Informatii suplimentare: ");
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
    GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Serigrafie manuala/semiautomata ");
    grid.list = QStringLiteral("LVMan");
    grid.table = QStringLiteral("PMan_tam");
    grid.key = {{"TxtCant", "cantitate", "Cantitate:", "Cantitate", 6}};
    grid.noKey = QStringLiteral("Informatii nule, nu se poate face salvarea!");
    for (int i = 1; i <= 12; ++i) {
        const QString header = i == 1 ? QStringLiteral("1 culoare") : QStringLiteral("%1 culori").arg(i);
        grid.values.push_back({QStringLiteral("TxtCul%1").arg(i), QStringLiteral("cul%1").arg(i),
                               (i < 9 ? QStringLiteral("  ") : QString()) + header + QLatin1Char(':'), header, 8,
                               QStringLiteral("Pret ") + header});
    }
    c.grids = {grid};
    c.supplement.option = QStringLiteral("Informatii suplimentare");
    c.supplement.name = QStringLiteral("FrameSERm");
    c.supplement.frame = QStringLiteral(" Informatii suplimentare: ");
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

namespace {

// The offset sheets keep paper, film and cutting by code.
std::vector<Reference> heldBySheets(const QString& column, bool sameScope)
{
    return {{QStringLiteral("Oferte_TIP"), column, sameScope, QStringLiteral("oferte (Tipar offset)")},
            {QStringLiteral("Comenzi_TIP"), column, sameScope, QStringLiteral("comenzi (Tipar offset)")}};
}

// A paper dictionary: shared by every company and year, so a code is held by any of them.
MaterialPage paperDictionary(const QString& option, const QString& table, const QString& code,
                             const QString& sheetColumn, const QString& suffix, const QString& what)
{
    MaterialPage p;
    p.option = option;
    p.list = QStringLiteral("LVH") + suffix;
    p.listTitle = option;
    p.rows.table = table;
    p.rows.key = {code};
    p.rows.columns = {code, QStringLiteral("denumire")};
    p.rows.heldBy = {{QStringLiteral("PHartie_pret"), code, false, QStringLiteral("preturile hartiei")}};
    for (const Reference& r : heldBySheets(sheetColumn, false)) p.rows.heldBy.push_back(r);
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
    p.boxes = {{QStringLiteral("Txt") + suffix, code, QStringLiteral("Cod:"), QStringLiteral("Cod"), 2,
                QStringLiteral("Cod ") + lower},
               {QStringLiteral("TxtDen") + suffix, QStringLiteral("denumire"), QStringLiteral("Denumire:"),
                QStringLiteral("Denumire"), 20, QStringLiteral("Denumire ") + lower}};
    return p;
}

// Films and cuttings: a company and year's own codes, names and prices.
MaterialPage pricedCodes(const QString& option, const QString& list, const QString& table, const QString& code,
                         const QString& sheetColumn, const QString& suffix, const QString& priceLabel,
                         const QString& what)
{
    MaterialPage p;
    p.option = option;
    p.list = list;
    p.listTitle = option;
    p.rows.table = table;
    p.rows.key = {code};
    p.rows.columns = {code, QStringLiteral("denumire"), QStringLiteral("pret")};
    p.rows.heldBy = heldBySheets(sheetColumn, true);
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

}  // namespace

MaterialConfig offsetMaterials()
{
    MaterialConfig c;
    c.window = QStringLiteral("frmMateriale_TIP");
    c.title = QStringLiteral("Materiale - Tipar offset");
    c.caption = QStringLiteral(" Tipar offset ");
    c.mark = QStringLiteral("Materiale_TIP");

    MaterialPage price;
    price.option = QStringLiteral("Pret");
    price.list = QStringLiteral("LVHPret");
    price.listTitle = QStringLiteral("Pret");
    price.rows.table = QStringLiteral("PHartie_pret");
    price.rows.key = {"tip", "format", "gros"};
    price.rows.columns = {"tip", "format", "gros", "pret"};
    price.rows.lookups = {{"tip", "PHartie_tip", "tip", "Tip"},
                          {"format", "PHartie_format", "format", "Format"},
                          {"gros", "PHartie_grosime", "gros", "Grosime"}};
    price.rows.duplicate = QStringLiteral("Exista deja un pret pentru acest tip, format si grosime!");
    price.boxes = {{"TxtHPret", "pret", "Pret:", "Pret", 8, "Pret hartie"}};
    price.picks = {{"tip", 0}, {"format", 1}, {"gros", 2}};
    price.missingPicks = QStringLiteral("Alegeti din liste tipul, formatul si grosimea hartiei!");

    c.pages = {
        paperDictionary("Tip", "PHartie_tip", "tip", "har_tip", "Tip", "un tip de hartie"),
        paperDictionary("Format", "PHartie_format", "format", "har_form", "Form", "un format de hartie"),
        paperDictionary("Grosime", "PHartie_grosime", "gros", "har_gros", "Gros", "o grosime de hartie"),
        price,
        pricedCodes("Film", "LVFilm", "PFilm", "film", "film", "Film", "Pret / cmp:", "un film"),
        pricedCodes("Taiere", "LVTai", "PTaiere", "tai", "taiere", "Tai", "Pret:", "o taiere"),
    };
    c.frames = {{"FrameHar", " Hartie ", 0, {0, 1, 2, 3}},
                {"FrameFilm", " Film ", 1, {4}},
                {"FrameTai", "Taiere ", 1, {5}}};
    return c;
}

}  // namespace editors

namespace editors {

namespace {

const QString kScreenName = QStringLiteral("Serigrafie man./semiaut.");

// The screen-printing sheets keep a code in `column`; the self-adhesive codes with their kind.
std::vector<Reference> heldByScreenSheets(const QString& column, bool sameScope)
{
    return {{QStringLiteral("Oferte_SER_msa"), column, sameScope, QStringLiteral("oferte (%1)").arg(kScreenName)},
            {QStringLiteral("Comenzi_SER_msa"), column, sameScope, QStringLiteral("comenzi (%1)").arg(kScreenName)}};
}

// A self-adhesive dictionary of a kind, shared by every company and year.
MaterialPage adhesiveDictionary(const QString& option, const QString& table, const QString& code,
                                const QString& sheetColumn, const QString& suffix, const QString& what)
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
    for (const Reference& r : heldByScreenSheets(sheetColumn, false)) p.rows.heldBy.push_back(r);
    p.rows.duplicate = QStringLiteral("Exista deja %1 cu acest cod!").arg(what);
    const QString lower = option.toLower();
    p.boxes = {{QStringLiteral("TxtAut%1Cod").arg(suffix), code, QStringLiteral("Cod:"), QStringLiteral("Cod"), 2,
                QStringLiteral("Cod ") + lower},
               {QStringLiteral("TxtAut%1Den").arg(suffix), QStringLiteral("denumire"), QStringLiteral("Denumire:"),
                QStringLiteral("Denumire"), 20, QStringLiteral("Denumire ") + lower}};
    return p;
}

// Paints, films and cuttings: a company and year's own codes, names and prices.
MaterialPage consumable(const QString& option, const QString& table, const QString& code, const QString& sheetColumn,
                        const QString& suffix, const QString& priceLabel, const QString& what)
{
    MaterialPage p;
    p.option = option;
    p.list = QStringLiteral("LVAut") + suffix;
    p.listTitle = option;
    p.rows.table = table;
    p.rows.key = {code};
    p.rows.columns = {code, QStringLiteral("denumire"), QStringLiteral("pret")};
    p.rows.heldBy = heldByScreenSheets(sheetColumn, true);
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
        adhesiveDictionary("Tip", "PAutocolant_tip", "tip", "aut_tip", "Tip", "un tip de autocolant"),
        adhesiveDictionary("Format", "PAutocolant_format", "format", "aut_form", "For", "un format de autocolant"),
        adhesiveDictionary("Culoare", "PAutocolant_culoare", "cul", "aut_cul", "Cul", "o culoare de autocolant"),
        price,
        consumable("Vopsea", "PAutocolant_vopsea", "vop", "vop", "Vop", "Pret:", "o vopsea"),
        consumable("Film", "PAutocolant_film", "film", "film", "Fil", "Pret / cmp:", "un film"),
        consumable("Taiere", "PAutocolant_taiere", "tai", "taiere", "Tai", "Pret:", "o taiere"),
    };
    c.frames = {{"FrameSermAut", " Autocolant ", 0, {0, 1, 2, 3}},
                {"FrameSermVop", " Vopsea ", 1, {4}},
                {"FrameSermFil", " Film ", 1, {5}},
                {"FrameSermTai", "Taiere ", 2, {6}}};
    return c;
}

}  // namespace editors
