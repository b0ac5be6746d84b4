#include "technologies/sheets/PadPrintLookups.h"

namespace technologies::padprint {

std::vector<pricing::padprint::LabourRow> labourRows(QSqlDatabase conn, const masters::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT cantitate, cul1, cul2, cul3, cul4, cul5, cul6 FROM PMan_tam "
                                     "WHERE societate=? AND ex_fin=? ORDER BY cantitate"));
    q.exec({scope.company, scope.year});
    std::vector<pricing::padprint::LabourRow> out;
    while (q.next()) {
        pricing::padprint::LabourRow r;
        r.quantity = q.value(0).toDouble();
        for (int i = 0; i < 6; ++i) r.colours[size_t(i)] = q.value(i + 1).toDouble();
        out.push_back(r);
    }
    return out;
}

std::optional<Supplement> supplement(QSqlDatabase conn, const masters::Scope& scope)
{
    db::Query q(conn, QStringLiteral("SELECT agentie_discount, dim_ob_medii, dim_ob_mari, dim_ob_dificile, "
                                     "cerneala_bicomp, imp_desp FROM PMan_tam_supliment WHERE societate=? AND ex_fin=?"));
    if (!q.exec({scope.company, scope.year}).next()) return std::nullopt;
    return Supplement{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                      q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
}

}  // namespace technologies::padprint
