#include "technologies/sheets/OffsetLookups.h"

namespace technologies::offset {

namespace {

std::vector<Named> named(QSqlDatabase conn, const QString& sql, const QVariantList& values = {})
{
    db::Query q(conn, sql);
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
    q.run();
    std::vector<Named> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

std::optional<double> one(QSqlDatabase conn, const QString& sql, const QVariantList& values)
{
    db::Query q(conn, sql);
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
    if (!q.run().next()) return std::nullopt;
    return q.value(0).toDouble();
}

}  // namespace

std::vector<Named> paperTypes(QSqlDatabase conn)
{
    return named(conn, QStringLiteral("SELECT tip, denumire FROM PHartie_tip ORDER BY denumire, tip"));
}

std::vector<Named> paperFormats(QSqlDatabase conn)
{
    return named(conn, QStringLiteral("SELECT format, denumire FROM PHartie_format ORDER BY denumire, format"));
}

std::vector<Named> paperThicknesses(QSqlDatabase conn)
{
    return named(conn, QStringLiteral("SELECT gros, denumire FROM PHartie_grosime ORDER BY denumire, gros"));
}

std::vector<Named> films(QSqlDatabase conn, const masters::Scope& scope)
{
    return named(conn, QStringLiteral("SELECT film, denumire FROM PFilm WHERE societate=? AND ex_fin=? ORDER BY denumire, film"),
                 {scope.company, scope.year});
}

std::vector<Named> cuts(QSqlDatabase conn, const masters::Scope& scope)
{
    return named(conn, QStringLiteral("SELECT tai, denumire FROM PTaiere WHERE societate=? AND ex_fin=? ORDER BY denumire, tai"),
                 {scope.company, scope.year});
}

std::optional<double> paperPrice(QSqlDatabase conn, const masters::Scope& scope, const QString& type,
                                 const QString& format, const QString& thickness)
{
    return one(conn, QStringLiteral("SELECT pret FROM PHartie_pret WHERE societate=? AND ex_fin=? AND tip=? AND format=? "
                                    "AND gros=?"),
               {scope.company, scope.year, type, format, thickness});
}

std::optional<double> filmPrice(QSqlDatabase conn, const masters::Scope& scope, const QString& film)
{
    return one(conn, QStringLiteral("SELECT pret FROM PFilm WHERE societate=? AND ex_fin=? AND film=?"),
               {scope.company, scope.year, film});
}

std::optional<double> cutPrice(QSqlDatabase conn, const masters::Scope& scope, const QString& cut)
{
    return one(conn, QStringLiteral("SELECT pret FROM PTaiere WHERE societate=? AND ex_fin=? AND tai=?"),
               {scope.company, scope.year, cut});
}

std::vector<pricing::Break> labourBreaks(QSqlDatabase conn, const masters::Scope& scope, int column)
{
    if (column < 1 || column > 8) return {};
    db::Query q(conn, QStringLiteral("SELECT cantitate, cul%1 FROM PMan_tip WHERE societate=? AND ex_fin=? "
                                     "ORDER BY cantitate").arg(column));
    q.exec({scope.company, scope.year});
    std::vector<pricing::Break> out;
    while (q.next()) out.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
    return out;
}

}  // namespace technologies::offset
