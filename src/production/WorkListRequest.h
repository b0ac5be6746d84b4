#pragma once
// The request of production's work lists ("Raportari:" of production tracking): the orders of a
// company and year waiting for production or design, or in either.

#include "reportengine/Requests.h"

namespace production {

struct WorkList {
    enum class Kind {
        ToProduce,     // "Lucrari de executat": validated, not finished, production not started
        InProduction,  // "Lucrari in curs": design validated, production started, not finished
        ToDesign,      // "Lucrari de machetat": validated, design neither validated nor started
        InDesign,      // "Machetare in curs": validated, design started, not validated
    };
    Kind kind = Kind::ToProduce;
    QString company;
    QString year;
    report::Destination to;

    QString code() const
    {
        switch (kind) {
        case Kind::ToProduce: return QStringLiteral("LE");
        case Kind::InProduction: return QStringLiteral("LC");
        case Kind::ToDesign: return QStringLiteral("LM");
        case Kind::InDesign: return QStringLiteral("MC");
        }
        return {};
    }
};

}  // namespace production
