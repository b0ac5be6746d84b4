#pragma once
// What each of the twelve technologies a document is priced by is: one entry each, the only place
// these facts stand. The totals, the technology list, a document's deletion, the sheets and their
// frame, the price-table hubs, the equipment register, the tests and the tools read it; a later
// need adds a field here, never a list of its own. Offer and order rows of a technology live in
// twin tables: Oferte_<suffix> and Comenzi_<suffix>.

#include <QString>
#include <QStringList>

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

// What the profit reads of a technology's order rows: the costs taken off the final price, in the
// order they are taken off, the modality it is counted under, and whether the row's supplementary
// labour, mock-up price and margins are the order's extras.
inline const QString kBoughtMaterial = QStringLiteral("cantitate*mat_furn");  // the header's quantity
struct Profit {
    QStringList costs;    // columns of the row, and kBoughtMaterial where material is bought
    QString modality;     // Modalitati.cod
    bool extras = true;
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
    QString labourEditor;           // the labour price-table editor: frmManopera_TIP; empty: none
    QString materialEditor;         // the material price-table editor: frmMateriale_TIP; empty: none
    std::vector<CodeColumn> codes;  // the material codes its rows hold (the equipment's: echip)
    Profit profit;

    bool procures() const { return procured != Procured::Nothing; }
    bool hasCommonBlock() const { return blocks == FrameBlocks::All; }
};

// In the launcher's order.
const std::vector<Technology>& technologies();
// The technology of that exact name (letter case counts); nullptr for a name without a sheet.
const Technology* technologyNamed(const QString& name);
const Technology* technologyCoded(const QString& code);

// The technologies whose rows hold codes of `table`, each with its column.
struct CodeHolder {
    const Technology* technology;
    CodeColumn code;
};
std::vector<CodeHolder> holdersOf(const QString& table);

}  // namespace core
