#pragma once
// A small shop for the register tests: two companies, two clients (an agency and a final
// client), the technologies the company uses, and helpers that put technology rows and read what
// is stored.

#include "core/Numbers.h"
#include "TestDb.h"
#include "core/Session.h"
#include "documents/DocumentRules.h"
#include "schema/Catalogue.h"

#include <QDate>
#include <QTest>

namespace doctest {

inline const QString kYear = QStringLiteral("2026");

// S1 "Prima SRL" and S2 "A doua SRL"; ADMIN and ION work on S1 in 2026; ION is agent 7 of type
// `ionType`. Clients 10 "Agentia Alfa" (agency, e-mail alfa@exemplu.ro) and 11 "Beta Print"
// (final client, no address). S1 uses offset, decals and "Plotter" (a technology with no sheet).
inline void prepare(testsupport::TestDb& t, const QString& ionType = QStringLiteral("A"))
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima SRL"});
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S2", "A doua SRL"});
    for (const char* user : {"ADMIN", "ION"})
        db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({user, kYear, "S1"});
    db::Query(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", kYear, 7, "Popescu", "Ion", "ION", ionType});
    db::Query client(f, "INSERT INTO RClienti (societate, ex_fin, client, denumire, tip_client, email, agent) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    client.exec({"S1", kYear, "10", "Agentia Alfa", "A", " alfa@exemplu.ro ", "7"});
    client.exec({"S1", kYear, "11", "Beta Print", "F", "0", "7"});
    db::Query used(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, ?)");
    used.exec({"S1", kYear, "Tipar offset", "D"});
    used.exec({"S1", kYear, "Decalcomanie", "D"});
    used.exec({"S1", kYear, "Plotter", "D"});
    used.exec({"S1", kYear, "Tampografie", "N"});
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

// A technology row of the document (table Oferte_<suffix> or Comenzi_<suffix>), its other
// required columns filled with nothing in particular.
inline void putRow(testsupport::TestDb& t, const QString& table, const documents::DocumentKey& k, double price,
                   double correction)
{
    QStringList names = {"societate", "ex_fin", "data_com", "nr_com"};
    QVariantList values = {k.company, k.year, k.date, k.number};
    if (schema::table(table)->column("pret")) names << "pret" << "cor_pret", values << price << correction;
    // The final price as the sheet shows it.
    for (const documents::Technology& tech : documents::technologies())
        if (table.endsWith("_" + tech.suffix) && schema::table(table)->column(tech.finalPrice))
            names << tech.finalPrice, values << core::roundHalfEven(price + correction, 2);
    for (const db::ColumnDef& c : schema::table(table)->columns) {
        if (!c.notNull || c.defaultValue.isValid() || names.contains(c.name)) continue;
        names << c.name;
        values << (c.type == db::ColType::Text ? QVariant(QString()) : QVariant(0));
    }
    QStringList marks(names.size(), QStringLiteral("?"));
    db::Query q(t.fixture(), QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")));
    int at = 0;
    for (const QVariant& v : values) q.bind(at++, v);
    q.run();
}

// A document written by another workstation (the fixture's connection) under a key the test
// chooses, by `user`, with the columns a register types; `changes` replaces some of them. An order
// gets its second row as a register's save writes it.
inline void putDocument(testsupport::TestDb& t, documents::Side side, const documents::DocumentKey& k,
                        const QString& client, const QString& user = QStringLiteral("ADMIN"),
                        const documents::Record& changes = {})
{
    documents::Record r = {{"societate", k.company}, {"ex_fin", k.year}, {"data_com", k.date}, {"nr_com", k.number},
                           {"client", client}, {"utiliz", user}, {"denumire", "Pliante"}, {"cantitate", 1000},
                           {"culori", "4+0"}, {"suport", "carton"}, {"dim_suport_brut", "70x100"},
                           {"dim_suport_finit", "A4"}, {"tehnologie", "Tipar offset"}, {"diverse", "lac UV"},
                           {"termen", QDate(2026, 6, 30)}, {"inregistrat", "1"}};
    // The client's name the document keeps, as a save writes it.
    db::Query name(t.fixture(), "SELECT denumire FROM RClienti WHERE societate=? AND ex_fin=? AND client=?");
    if (name.exec({k.company, k.year, client}).next()) r["dencli"] = name.value(0);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) r[it.key()] = it.value();
    const QStringList names = r.keys();
    QStringList marks(names.size(), QStringLiteral("?"));
    db::Query q(t.fixture(), QString("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(documents::headerTable(side), names.join(", "), marks.join(", ")));
    int at = 0;
    for (const QString& n : names) q.bind(at++, r.value(n));
    q.run();
    if (side == documents::Side::Order)
        db::Query(t.fixture(), "INSERT INTO Comenzi_supliment (societate, ex_fin, data_com, nr_com, soc_fact, "
                               "print_martor, de_executat) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .exec({k.company, k.year, k.date, k.number, k.company, "", "D"});
}

inline int count(testsupport::TestDb& t, const QString& sql, std::initializer_list<QVariant> values = {})
{
    db::Query q(t.fixture(), sql);
    return q.exec(values).next() ? q.value(0).toInt() : -1;
}

// A stored column of a document's header; "<none>" without the row, "<null>" for no value.
inline QString stored(testsupport::TestDb& t, const QString& table, const documents::DocumentKey& k,
                      const QString& column)
{
    db::Query q(t.fixture(), QString("SELECT %1 FROM %2 WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?")
                                 .arg(column, table));
    if (!q.exec({k.company, k.year, k.date, k.number}).next()) return QStringLiteral("<none>");
    return q.value(0).isNull() ? QStringLiteral("<null>") : q.text(0).trimmed();
}

// A header as the register's boxes give it: the job, its quantity, a term; an order's marks and
// second row as a new order starts them.
inline documents::Header header(const QString& name, double quantity, documents::Side side = documents::Side::Offer)
{
    documents::Header h;
    h.fields = {{"denumire", name},
                {"cantitate", quantity},
                {"culori", "4+0"},
                {"suport", "carton"},
                {"dim_suport_brut", "70x100"},
                {"dim_suport_finit", "A4"},
                {"mostra", "0"},
                {"pozitionare", "0"},
                {"tehnologie", "Tipar offset"},
                {"diverse", "lac UV"},
                {"termen", QDate(2026, 6, 30)},
                {"inregistrat", "1"},
                {"validare_com", "0"}};
    if (side == documents::Side::Order) {
        h.fields.insert({{"reclam", "0"}, {"data_livrare", QVariant(QMetaType(QMetaType::QDate))},
                         {"de_facturat", "N"}, {"validare_des", "0"}, {"validare_exe", "0"}});
        h.supplement = {{"soc_fact", "S1"}, {"print_martor", "proba 1"}, {"de_executat", "D"}};
    }
    return h;
}

// The rows of a data-driven test for both registers.
inline void bothSides()
{
    QTest::addColumn<documents::Side>("side");
    QTest::newRow("offers") << documents::Side::Offer;
    QTest::newRow("orders") << documents::Side::Order;
}

}  // namespace doctest

Q_DECLARE_METATYPE(documents::Side)
