#pragma once
// What each of the twelve technologies a document is priced by is: one entry each, the only place
// these facts stand. The totals, the technology list, a document's deletion, the sheets and their
// frame, the price-table hubs, the equipment register, the tests and the tools read it; a later
// need adds a field here, never a list of its own. Offer and order rows of a technology live in
// twin tables: Oferte_<suffix> and Comenzi_<suffix>.

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace core {

// The blocks of the common sheet frame a technology's sheets carry.
enum class FrameBlocks {
    All,          // procurement, labour, subcontracted labour, equipment and hours, final prices
    FinalPrices,  // the final prices only: its rows hold pret, cor_pret and the final column
};

// What the sheets procure for the job, valued by which of the part's quantities.
enum class Procured { Nothing, BySquareMetre, ByPiece };

// A code the technology's rows hold and the table that gives it (a material dictionary or price
// list): while a row holds a code, the table keeps it.
struct CodeColumn {
    QString column;         // har_tip
    QString table;          // PHartie_tip
    bool anyScope = false;  // the table is shared by every company and year
};

// What the profit and the commissions read of a technology's order rows. The labour value of a
// row is its final price less the costs, taken off in the order listed, less the row's own
// supplementary labour (S, `sup_val`), mock-up price (G, `pret_mac`), material margin (M) and
// subcontract margin (T) where the technology carries them; the order shows those on rows of their
// own. q is always the order header's quantity.
inline const QString kBoughtMaterial = QStringLiteral("cantitate*mat_furn");  // q x mat_furn

// How a row's modality is found.
enum class ProfitModality {
    Own,         // the technology's own code
    ByObject,    // the object's catalogue name: a mouse pad ("07"), any other object "08"
    ByDiaryMark, // brokering: `ag_cal` ticked gives diaries and calendars ("01"), else the own code
};

// A row's part in the order's one screen-printing line: an object that is no mouse pad leads it,
// else the carousel row; the manual row joins whichever leads.
enum class ScreenRole { None, Object, Carousel, Manual };

struct Profit {
    int position = 0;       // 1..12: the order in which an order's rows are valued
    QStringList costs;      // columns of the row, and kBoughtMaterial, in subtraction order
    QString modality;       // Modalitati.cod
    ProfitModality modalityBy = ProfitModality::Own;
    bool supplement = false;         // S: sup_val
    bool mockUp = false;             // G: pret_mac
    bool materialMargin = false;     // M: Round(q x mat_furn x mat_proc / 100, 2)
    bool subcontractMargin = false;  // T: Round(man_tert_pret x man_tert_proc / 100, 2)
    bool brokering = false;          // costs: q x furn<j>_pret for j up to nr_furn (at most 4)
    bool supplierDiscount = false;   // aut_pretf earns the company's disc_furn (D)
    ScreenRole screen = ScreenRole::None;
};

// Modality codes of the order's own rows and of the special cases.
inline const QString kModalityDiaries = QStringLiteral("01");      // "Agende+calendare"
inline const QString kModalityCommission = QStringLiteral("02");   // "Comision": M + T + D
inline const QString kModalitySupplement = QStringLiteral("04");   // "Diverse manopere": S
inline const QString kModalityGraphics = QStringLiteral("05");     // "Grafica": G
inline const QString kModalityMousePad = QStringLiteral("07");     // "Mouse-pad"
inline const QString kModalityScreen = QStringLiteral("08");       // "Serigrafie"
// Brokering rows carry at most four supplier slots.
inline constexpr int kBrokeringSlots = 4;

// How the labour price-table editor lays out its pages.
struct LabourLayout {
    // The supplement's boxes come first in the tab order, the grid's after them.
    bool supplementFirst = false;
    // Grids chosen by a second choice (its name, "OptDec") under one option of the first (this
    // caption, "Tabele manopera"); empty: each grid is an option of its own.
    QString gridChoice;
    QString gridChoiceCaption;
};

struct Technology {
    QString code;        // the sheet's suffix: frmOferte_<code>, frmComenzi_<code>
    QString name;        // as the company's technology list names it ("Tipar offset")
    QString suffix;      // of the row tables: Oferte_<suffix>, Comenzi_<suffix>
    QString supplement;  // the table with the agency discount; empty when none
    QString extraRows;   // a table of further rows per document (finishing operations)
    QString finalPrice;  // the row's final price, as its sheet shows it: pret_TIP
    FrameBlocks blocks = FrameBlocks::All;
    Procured procured = Procured::Nothing;
    bool durationOnOffers = false;  // offers too are checked against the equipment's norm
    bool labourEditor = false;      // a labour price-table editor: frmManopera_<code>
    bool materialEditor = false;    // a material price-table editor: frmMateriale_<code>
    std::vector<CodeColumn> codes;  // the material codes its rows hold (the equipment's: echip)
    Profit profit;
    // The sheet's own frame: its caption (empty: the name between blanks) and its name.
    QString caption;
    QString frameName = QStringLiteral("FrameTeh");
    // Whether the common block's supplementary, mock-up and subcontracted labour add to the
    // price; the objects' price is their catalogue's, and those costs only lower its labour.
    bool extrasInPrice = true;
    LabourLayout labourLayout;

    bool procures() const { return procured != Procured::Nothing; }
    bool hasCommonBlock() const { return blocks == FrameBlocks::All; }
    QString sheetCaption() const { return caption.isEmpty() ? QLatin1Char(' ') + name + QLatin1Char(' ') : caption; }
    // The editors' window names; empty when the technology has none.
    QString labourWindow() const { return labourEditor ? QStringLiteral("frmManopera_") + code : QString(); }
    QString materialWindow() const { return materialEditor ? QStringLiteral("frmMateriale_") + code : QString(); }
};

// In the launcher's order. A reference to an entry stays valid while the program runs.
const std::deque<Technology>& technologies();
// Adds a technology after the others (a test's own technology); its code must be new.
const Technology& addTechnology(Technology t);
// The technology of that exact name (letter case counts); nullptr for a name without a sheet.
const Technology* technologyNamed(const QString& name);
const Technology* technologyCoded(const QString& code);

// The technologies whose rows hold codes of `table`, each with its column.
struct CodeHolder {
    const Technology* technology;
    CodeColumn code;
};
std::vector<CodeHolder> holdersOf(const QString& table);

// The technology whose rows broker suppliers' goods (profit.brokering); nullptr when none is.
const Technology* brokering();

// The twelve technologies in the order the profit and the commissions value an order's rows.
const std::vector<const Technology*>& profitOrder();
// The amount columns of a technology's order row that the valuations read: the final price, the
// costs' columns (mat_furn for the bought material), those behind S, G, M and T, and for
// brokering furn1_pret..furn4_pret and furn1_proc..furn4_proc.
QStringList profitAmountColumns(const Technology& t);

}  // namespace core
