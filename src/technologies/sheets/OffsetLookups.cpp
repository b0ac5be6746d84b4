/*
 * Reads the lists and prices of a sheet priced like offset, with the table names taken from a
 * PrintTables so that the same queries serve offset and digital printing. The paper dictionaries
 * are read whole, while films, cuts and prices are limited to the scope's company and year. The
 * lists give the sheet its codes, and prices() keys its maps by the same codes.
 */
#include "technologies/sheets/OffsetLookups.h"

namespace technologies::offset {

const PrintTables& offsetTables()
{
    // Built on the first call and kept until the program ends, so a part may hold a reference to
    // it. The initialisers follow the member order of PrintTables.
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
    // The table name is put into the text because SQL cannot bind a table name as a parameter; it
    // has to come from a PrintTables, not from typed input.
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

pricing::offset::Tables prices(QSqlDatabase conn, const PrintTables& t, const values::Scope& scope)
{
    pricing::offset::Tables out;
    db::Query p(conn, QStringLiteral("SELECT tip, format, gros, pret FROM %1 WHERE societate=? AND ex_fin=?").arg(t.paperPrices));
    // A paper price is keyed by type, format and thickness together, so a combination without a
    // row is absent from the map, not zero. Should a key repeat, the row read last stays.
    p.exec({scope.company, scope.year});
    while (p.next()) out.paper[{p.text(0).trimmed(), p.text(1).trimmed(), p.text(2).trimmed()}] = p.value(3).toDouble();
    db::Query f(conn, QStringLiteral("SELECT film, pret FROM %1 WHERE societate=? AND ex_fin=?").arg(t.films));
    f.exec({scope.company, scope.year});
    while (f.next()) out.films[f.text(0).trimmed()] = f.value(1).toDouble();
    db::Query c(conn, QStringLiteral("SELECT tai, pret FROM %1 WHERE societate=? AND ex_fin=?").arg(t.cuts));
    c.exec({scope.company, scope.year});
    while (c.next()) out.cuts[c.text(0).trimmed()] = c.value(1).toDouble();
    out.labour = readColourRows(conn, t.labour, scope.company, scope.year, 8);
    return out;
}

}  // namespace technologies::offset
