#pragma once
// A stored month for the monthly profit report: company S1 ("Prima SRL") and ADMIN's report
// period from 15 March to 14 April 2026, so March 2026 is reported. March's row holds a few
// slots of each kind (the first and the last among them) and totals whose figures differ from
// one another; the other slots are left as the table makes them. April of S1 and March of S2 are
// stored too, with other figures, so a report that picks the wrong row shows it.

#include "DocumentsFixture.h"

#include <QVariantMap>

namespace monthtest {

using testsupport::TestDb;

// A row of Profit_lunar with these columns; the others keep the table's defaults.
inline void storeMonth(TestDb& t, const QString& company, const QString& year, int month, QVariantMap columns)
{
    columns.insert("societate", company);
    columns.insert("ex_fin", year);
    columns.insert("luna", month);
    const QStringList names = columns.keys();
    QStringList marks(names.size(), QStringLiteral("?"));
    db::Query q(t.fixture(),
                QString("INSERT INTO Profit_lunar (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")));
    int at = 0;
    for (const QString& n : names) q.bind(at++, columns.value(n));
    q.run();
}

inline const QVariantMap kMarch = {
    {"firma_val", 16200.5},      {"firma_man", 15000.25},     {"agenti_val", 900},           {"agenti_man", 800.1},
    {"mod_man", 1500.2},         {"furnizori_val", 200},      {"furnizori_man", 3.5},        {"agentie_val", 550},
    {"agentie_man", 540},        {"client_final_val", 1070.5}, {"client_final_man", 950.25}, {"clienti_val", 11},
    {"clienti_man", 22},         {"agent_nume_01", "Popescu Ion"}, {"agent_val_01", 600},    {"agent_man_01", 500},
    {"agent_nume_30", "Vasile Dan"}, {"agent_val_30", 300},   {"agent_man_30", 300.1},
    {"mod_nume_08", "Serigrafie"}, {"mod_man_08", 570.4},     {"mod_nume_15", "Noua"},       {"mod_man_15", 1},
    {"furnizor_nume_01", "Hartie SRL"}, {"furnizor_val_01", 150}, {"furnizor_man_01", 3},
    {"furnizor_nume_18", "Furnizor Unu"}, {"furnizor_val_18", 50}, {"furnizor_man_18", 0.5},
    {"furnizor_nume_25", "Ultimul SRL"}, {"furnizor_val_25", 1234567.89}, {"furnizor_man_25", -2.25},
};

inline void month(TestDb& t)
{
    doctest::prepare(t, QStringLiteral("A"));
    QSqlDatabase f = t.fixture();
    db::Query(f, "UPDATE RSetari SET data_inc = ?, data_sf = ?").exec({QDate(2026, 3, 15), QDate(2026, 4, 14)});
    storeMonth(t, "S1", "2026", 3, kMarch);
    storeMonth(t, "S1", "2026", 4, {{"firma_val", 4}, {"agent_nume_01", "Aprilie"}});
    storeMonth(t, "S2", "2026", 3, {{"firma_val", 2}, {"agent_nume_01", "Alta societate"}});
}

}  // namespace monthtest
