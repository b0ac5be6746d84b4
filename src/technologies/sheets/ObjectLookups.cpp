/*
 * Reads one company's objects for one year: the catalogue for the list, and the tables that price
 * a row. The object rows are read first, since the simple and colour grids attach to objects
 * already in the map.
 */
#include "technologies/sheets/ObjectLookups.h"

#include "documents/DocumentRules.h"

namespace technologies::objects {

std::vector<Named> catalogue(QSqlDatabase conn, const values::Scope& scope)
{
    return readNamed(conn,
                     QStringLiteral("SELECT obi, denumire FROM PMan_obi_obi WHERE societate=? AND ex_fin=? "
                                    "ORDER BY denumire"),
                     {scope.company, scope.year});
}

pricing::objects::Tables tables(QSqlDatabase conn, const values::Scope& scope,
                                const documents::Technology& technology)
{
    pricing::objects::Tables t;
    db::Query o(conn, QStringLiteral("SELECT obi, man_tip, pret FROM PMan_obi_obi WHERE societate=? AND ex_fin=?"));
    o.exec({scope.company, scope.year});
    while (o.next()) t.objects[o.text(0).trimmed()] = {o.value(1).toString().trimmed(), o.value(2).toDouble(), {}, {}};
    // The grids of the objects listed, in ascending quantity.
    db::Query s(conn, QStringLiteral("SELECT obi, cantitate, pret FROM PMan_obi_simplu WHERE societate=? AND ex_fin=? "
                                     "ORDER BY obi, cantitate"));
    s.exec({scope.company, scope.year});
    // A grid row whose code matches no object is skipped. Codes are trimmed on both sides of the
    // match, so padding in either table does not separate them.
    while (s.next())
        if (auto it = t.objects.find(s.text(0).trimmed()); it != t.objects.end())
            it->second.simple.push_back({s.value(1).toDouble(), s.value(2).toDouble()});
    db::Query c(conn, QStringLiteral("SELECT obi, cantitate, cul1, cul2, cul3, cul4, cul5 FROM PMan_obi_culori "
                                     "WHERE societate=? AND ex_fin=? ORDER BY obi, cantitate"));
    c.exec({scope.company, scope.year});
    while (c.next())
        if (auto it = t.objects.find(c.text(0).trimmed()); it != t.objects.end()) {
            // Selected columns 2 to 6 are cul1 to cul5, so colours[0] holds cul1 and colours[4]
            // holds cul5; column 1 is the quantity the row starts from.
            pricing::ColourRow r{c.value(1).toDouble(), {}};
            for (int i = 2; i <= 6; ++i) r.colours.push_back(c.value(i).toDouble());
            it->second.colours.push_back(std::move(r));
        }
    // Depends on the technology as well as the scope, hence the extra parameter.
    t.agencyDiscount = documents::agencyDiscount(conn, scope, technology);
    return t;
}

}  // namespace technologies::objects
