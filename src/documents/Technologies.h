#pragma once
// The technologies as the registers and sheets address them: the side of a document (offer or
// order), and the tables and windows each technology's description gives for it.

#include "core/Technologies.h"

namespace documents {

enum class Side { Offer, Order };

using core::Technology;
using core::technologies;
using core::technologyCoded;
using core::technologyNamed;

QString headerTable(Side side);  // Oferte, Comenzi
QString rowTable(Side side, const Technology& t);
// The sheet's window name: frmOferte_TIP, frmComenzi_TIPd.
QString sheetName(Side side, const Technology& t);

}  // namespace documents
