/*
 * Reads what the screen-printing sheet offers and what it prices from. The dictionaries and name
 * lists come back as code and name pairs for the combo boxes, while tables() gathers the prices
 * under the same trimmed codes, so a chosen entry's code finds its price directly. Everything but
 * the self-adhesive dictionaries, which go by kind, is limited to one company and year. Database
 * errors pass through to the caller.
 */
#include "technologies/sheets/ScreenLookups.h"

namespace technologies::screen {

namespace {

// A dictionary of self-adhesive material, of one kind.
std::vector<Named> ofKind(QSqlDatabase conn, const char* table, const char* code, const QString& kind)
{
    // Table and column names cannot be bound, so they are put into the text; %2 appears twice and
    // one argument fills both places. The code as second sort key keeps entries of the same name
    // in a steady order.
    return readNamed(conn,
                 QStringLiteral("SELECT %2, denumire FROM %1 WHERE aut_fel=? ORDER BY denumire, %2")
                     .arg(QLatin1String(table), QLatin1String(code)),
                 {kind});
}

// A price table of the company and year: code, name and price.
std::vector<Named> ofScope(QSqlDatabase conn, const char* table, const char* code, const values::Scope& scope)
{
    return readNamed(conn,
                 QStringLiteral("SELECT %2, denumire FROM %1 WHERE societate=? AND ex_fin=? ORDER BY denumire, %2")
                     .arg(QLatin1String(table), QLatin1String(code)),
                 {scope.company, scope.year});
}

// A price table of the company and year by code.
std::map<QString, double> pricesOf(QSqlDatabase conn, const char* table, const char* code, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT %2, pret FROM %1 WHERE societate=? AND ex_fin=?")
                          .arg(QLatin1String(table), QLatin1String(code)));
    // Codes are trimmed as readNamed() trims them, since otherwise a padded code would never match
    // the one its list entry carries. If two rows trim to the same code, the later one read wins.
    q.exec({scope.company, scope.year});
    std::map<QString, double> out;
    while (q.next()) out[q.text(0).trimmed()] = q.value(1).toDouble();
    return out;
}

}  // namespace

std::vector<pricing::ColourRow> labourRows(QSqlDatabase conn, const values::Scope& scope)
{
    return readColourRows(conn, QStringLiteral("PMan_tam"), scope.company, scope.year, pricing::screen::kColourColumns);
}

std::optional<pricing::screen::Supplement> supplement(QSqlDatabase conn, const values::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT a4, a4a3, a3a2, a2a1, b, c, agentie_discount, dim_ob_medii, dim_ob_mari, "
                                     "cerneala_bicomp, imp_desp FROM PMan_ser_msa_supliment "
                                     "WHERE societate=? AND ex_fin=?"));
    // A missing row is kept apart from a row of zeros, and the sheet tests for it before using a
    // percent.
    if (!q.exec({scope.company, scope.year}).next()) return std::nullopt;
    pricing::screen::Supplement s;
    // The pointers follow the order of the selected columns: column 6, agentie_discount, goes to
    // s.agency. A column added or moved in the SELECT needs the same change here and in the loop's
    // bound of 11.
    double* fields[] = {&s.a4, &s.a4a3, &s.a3a2, &s.a2a1, &s.b, &s.c, &s.agency, &s.medium, &s.large, &s.ink, &s.packing};
    for (int i = 0; i < 11; ++i) *fields[i] = q.value(i).toDouble();
    return s;
}

std::vector<Named> adhesiveTypes(QSqlDatabase conn, const QString& kind)
{
    return ofKind(conn, "PAutocolant_tip", "tip", kind);
}

std::vector<Named> adhesiveFormats(QSqlDatabase conn, const QString& kind)
{
    return ofKind(conn, "PAutocolant_format", "format", kind);
}

std::vector<Named> adhesiveColours(QSqlDatabase conn, const QString& kind)
{
    return ofKind(conn, "PAutocolant_culoare", "cul", kind);
}

std::vector<Named> paints(QSqlDatabase conn, const values::Scope& scope)
{
    return ofScope(conn, "PAutocolant_vopsea", "vop", scope);
}

std::vector<Named> films(QSqlDatabase conn, const values::Scope& scope)
{
    return ofScope(conn, "PAutocolant_film", "film", scope);
}

std::vector<Named> cuts(QSqlDatabase conn, const values::Scope& scope)
{
    return ofScope(conn, "PAutocolant_taiere", "tai", scope);
}

pricing::screen::Tables tables(QSqlDatabase conn, const values::Scope& scope)
{
    // Built in a local value and returned at the end, so a read that throws part way hands the
    // caller nothing half filled.
    pricing::screen::Tables t;
    t.labour = labourRows(conn, scope);
    t.supplement = supplement(conn, scope);
    db::Query q(conn, QStringLiteral("SELECT aut_fel, tip, format, cul, pret FROM PAutocolant_pret "
                                     "WHERE societate=? AND ex_fin=?"));
    // An adhesive price is keyed by kind, type, format and colour together, in that order; a
    // lookup has to give all four parts in their trimmed form.
    q.exec({scope.company, scope.year});
    while (q.next())
        t.adhesives[{q.text(0).trimmed(), q.text(1).trimmed(), q.text(2).trimmed(), q.text(3).trimmed()}] = q.value(4).toDouble();
    t.paints = pricesOf(conn, "PAutocolant_vopsea", "vop", scope);
    t.films = pricesOf(conn, "PAutocolant_film", "film", scope);
    t.cuts = pricesOf(conn, "PAutocolant_taiere", "tai", scope);
    return t;
}

}  // namespace technologies::screen
