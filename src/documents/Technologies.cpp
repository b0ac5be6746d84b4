/*
 * Derives table and window names from a document's side: for an offer, suffix X gives the table
 * Oferte_X and code Y the window frmOferte_Y.
 */
#include "documents/Technologies.h"

namespace documents {

QString headerTable(Side side)
{
    return side == Side::Offer ? QStringLiteral("Oferte") : QStringLiteral("Comenzi");
}

QString rowTable(Side side, const Technology& t)
{
    return headerTable(side) + QLatin1Char('_') + t.suffix;
}

QString sheetName(Side side, const Technology& t)
{
    return QStringLiteral("frm") + headerTable(side) + QLatin1Char('_') + t.code;
}

}  // namespace documents
