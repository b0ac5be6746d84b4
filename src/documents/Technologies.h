#pragma once
// The twelve technologies a document is priced by: one row each, read by the totals, the list of
// technologies a document uses, the deletion of a document, the sheet launcher and the client's
// terms. Offer and order rows of a technology live in twin tables: Oferte_<suffix> and
// Comenzi_<suffix>.

#include <QString>

#include <vector>

namespace documents {

enum class Side { Offer, Order };

struct Technology {
    QString code;        // the sheet's suffix: frmOferte_<code>, frmComenzi_<code>
    QString name;        // as the company's technology list names it ("Tipar offset")
    QString suffix;      // of the row tables: Oferte_<suffix>, Comenzi_<suffix>
    QString supplement;  // the table with the agency discount; empty when none
    QString extraRows;   // a table of further rows per document (finishing operations)
    QString finalPrice;  // the row's final price, as its sheet shows it: pret_TIP
};

// In the launcher's order.
const std::vector<Technology>& technologies();
// The technology of that exact name (letter case counts); nullptr for a name without a sheet.
const Technology* technologyNamed(const QString& name);
const Technology* technologyCoded(const QString& code);

QString headerTable(Side side);  // Oferte, Comenzi
QString rowTable(Side side, const Technology& t);
// The sheet's window name: frmOferte_TIP, frmComenzi_TIPd.
QString sheetName(Side side, const Technology& t);

}  // namespace documents
