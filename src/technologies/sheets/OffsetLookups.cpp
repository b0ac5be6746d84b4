#include "technologies/sheets/OffsetLookups.h"

namespace technologies::offset {


const PrintTables& offsetTables()
{
    static const PrintTables t{"PHartie_tip", "PHartie_format", "PHartie_grosime", "PHartie_pret", "PFilm", "PTaiere",
                               "PMan_tip"};
    return t;
}

const PrintTables& digitalTables()
{
    static const PrintTables t{"PHartie_tip_dig",  "PHartie_format_dig", "PHartie_grosime_dig", "PHartie_pret_dig",
                               "PFilm_dig",        "PTaiere_dig",        "PMan_tip_cul_dig"};
    return t;
}

std::vector<Named> paperTypes(QSqlDatabase conn, const PrintTables& t)
{
    return readNamed(conn, QStringLiteral("SELECT tip, denumire FROM %1 ORDER BY denumire, tip").arg(t.paperTypes));
}

std::vector<Named> paperFormats(QSqlDatabase conn, const PrintTables& t)
{
    return readNamed(conn, QStringLiteral("SELECT format, denumire FROM %1 ORDER BY denumire, format").arg(t.paperFormats));
}

std::vector<Named> paperThicknesses(QSqlDatabase conn, const PrintTables& t)
{
    return readNamed(conn, QStringLiteral("SELECT gros, denumire FROM %1 ORDER BY denumire, gros").arg(t.paperThicknesses));
}

std::vector<Named> films(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope)
{
    return readNamed(conn,
                 QStringLiteral("SELECT film, denumire FROM %1 WHERE societate=? AND ex_fin=? ORDER BY denumire, film")
                     .arg(t.films),
                 {scope.company, scope.year});
}

std::vector<Named> cuts(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope)
{
    return readNamed(conn,
                 QStringLiteral("SELECT tai, denumire FROM %1 WHERE societate=? AND ex_fin=? ORDER BY denumire, tai")
                     .arg(t.cuts),
                 {scope.company, scope.year});
}

std::optional<double> paperPrice(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope,
                                 const QString& type, const QString& format, const QString& thickness)
{
    return readNumber(conn, QStringLiteral("SELECT pret FROM %1 WHERE societate=? AND ex_fin=? AND tip=? AND format=? AND gros=?")
                         .arg(t.paperPrices),
               {scope.company, scope.year, type, format, thickness});
}

std::optional<double> filmPrice(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope, const QString& film)
{
    return readNumber(conn, QStringLiteral("SELECT pret FROM %1 WHERE societate=? AND ex_fin=? AND film=?").arg(t.films),
               {scope.company, scope.year, film});
}

std::optional<double> cutPrice(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope, const QString& cut)
{
    return readNumber(conn, QStringLiteral("SELECT pret FROM %1 WHERE societate=? AND ex_fin=? AND tai=?").arg(t.cuts),
               {scope.company, scope.year, cut});
}

std::vector<pricing::Break> labourBreaks(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope,
                                         int column)
{
    if (column < 1 || column > 8) return {};
    db::Query q(conn, QStringLiteral("SELECT cantitate, cul%1 FROM %2 WHERE societate=? AND ex_fin=? "
                                     "ORDER BY cantitate").arg(column).arg(t.labour));
    q.exec({scope.company, scope.year});
    std::vector<pricing::Break> out;
    while (q.next()) out.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
    return out;
}

}  // namespace technologies::offset
