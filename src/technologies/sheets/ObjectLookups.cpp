#include "technologies/sheets/ObjectLookups.h"

#include "technologies/pricing/ObjectPricing.h"

namespace technologies::objects {

std::vector<Named> catalogue(QSqlDatabase conn, const masters::Scope& scope)
{
    return readNamed(conn,
                     QStringLiteral("SELECT obi, denumire FROM PMan_obi_obi WHERE societate=? AND ex_fin=? "
                                    "ORDER BY denumire"),
                     {scope.company, scope.year});
}

std::optional<Object> object(QSqlDatabase conn, const masters::Scope& scope, const QString& code)
{
    db::Query q(conn, QStringLiteral("SELECT man_tip, pret FROM PMan_obi_obi WHERE societate=? AND ex_fin=? AND obi=?"));
    if (!q.exec({scope.company, scope.year, code}).next()) return std::nullopt;
    return Object{q.value(0).toString().trimmed(), q.value(1).toDouble()};
}

std::vector<pricing::Break> grid(QSqlDatabase conn, const masters::Scope& scope, const QString& code,
                                 const Object& object, const QString& colours)
{
    std::vector<pricing::Break> out;
    if (object.kind == QLatin1String("S")) {
        db::Query q(conn, QStringLiteral("SELECT cantitate, pret FROM PMan_obi_simplu WHERE societate=? AND ex_fin=? "
                                         "AND obi=? ORDER BY cantitate"));
        q.exec({scope.company, scope.year, code});
        while (q.next()) out.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
        return out;
    }
    const int column = pricing::objects::colourColumn(colours);
    db::Query q(conn, QStringLiteral("SELECT cantitate, cul1, cul2, cul3, cul4, cul5 FROM PMan_obi_culori "
                                     "WHERE societate=? AND ex_fin=? AND obi=? ORDER BY cantitate"));
    q.exec({scope.company, scope.year, code});
    while (q.next()) out.push_back({q.value(0).toDouble(), column > 0 ? q.value(column).toDouble() : 0.0});
    return out;
}

}  // namespace technologies::objects
