// The catalogue, the base schema and the upgrade steps, on the engine the suite runs against.

#include "TestDb.h"
#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/Documentation.h"
#include "schema/Upgrade.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using testsupport::TestDb;

namespace {

// A snapshot of what the engine itself reports, not of the catalogue, so two databases can be
// compared whichever statements built them.
struct Shape {
    QStringList tables;
    QMap<QString, QMap<QString, db::dialect::ColumnInfo>> columns;  // by table, by column
    // By table. The list is compared whole with ==, so the order in which the dialect returns the
    // indexes counts as well.
    QMap<QString, std::vector<db::dialect::IndexInfo>> indexes;
};

// Columns go into a map keyed by name, so the map does not keep their order in the table: a column
// appended by an upgrade can equal one that a fresh table has in the middle.
Shape describe(QSqlDatabase conn)
{
    Shape s;
    s.tables = db::dialect::tableNames(conn);
    for (const QString& t : s.tables) {
        for (const auto& c : db::dialect::columns(conn, t)) s.columns[t][c.name] = c;
        s.indexes[t] = db::dialect::indexes(conn, t);
    }
    return s;
}

// Compares two databases table by table and column by column, naming the first difference.
bool sameShape(const Shape& a, const Shape& b, QString* why)
{
    // The table lists are compared as lists and must agree in order too. The two sets serve the
    // message alone, so the same names in another order would report two empty halves.
    if (a.tables != b.tables) {
        const QSet<QString> sa(a.tables.begin(), a.tables.end()), sb(b.tables.begin(), b.tables.end());
        *why = "tables only in one: " + QStringList((sa - sb).values()).join(',') + " / " +
               QStringList((sb - sa).values()).join(',');
        return false;
    }
    // The table lists are equal by now, so walking the tables of a also covers those of b.
    for (const QString& t : a.tables) {
        // QMap returns its keys sorted, so this compares the sets of names whatever order the
        // engine listed the columns in. Both shapes are const, so operator[] reads a default for a
        // missing key instead of adding it.
        if (a.columns[t].keys() != b.columns[t].keys()) {
            *why = t + ": columns " + a.columns[t].keys().join(',') + " / " + b.columns[t].keys().join(',');
            return false;
        }
        // The key check above must come first: a column missing from b would otherwise be read as
        // a default ColumnInfo and be reported as a difference of type.
        for (const QString& c : a.columns[t].keys()) {
            const db::dialect::ColumnInfo x = a.columns[t][c], y = b.columns[t][c];
            if (!(x == y)) {
                auto text = [](const db::dialect::ColumnInfo& i) {
                    return i.type + (i.notNull ? " not null" : " null") + " [" + i.defaultText + "]";
                };
                *why = t + "." + c + ": " + text(x) + " / " + text(y);
                return false;
            }
        }
        if (!(a.indexes[t] == b.indexes[t])) {
            *why = t + ": indexes differ";
            return false;
        }
    }
    return true;
}

// Every row of a table, each row its values as text, in a stable order.
QStringList rowsOf(QSqlDatabase conn, const db::TableDef& t, const QStringList& columns)
{
    // The names are joined into the statement because identifiers cannot be bound; they come from
    // the table definitions. There is no ORDER BY, as the finished texts are sorted below.
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2").arg(columns.join(','), t.name));
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            // Each name passed in must be a column of t, because the definition found here decides
            // how the value is turned into text.
            const db::ColumnDef* c = t.column(columns[i]);
            const QVariant v = q.value(i);
            // Tested before the type, since a NULL number would otherwise convert to 0 and look
            // like a stored zero.
            if (v.isNull()) values << "NULL";
            else if (c->type == db::ColType::Date) values << v.toDate().toString(Qt::ISODate);
            else if (c->type == db::ColType::Text) values << v.toString();
            else values << QString::number(v.toDouble());
        }
        rows << values.join('|');
    }
    rows.sort();
    return rows;
}

// A value that fits the column, with a quote where there is room for one.
QVariant sampleValue(const db::ColumnDef& c)
{
    // The values must fit the narrowest column of their kind. Text of length 1 gets "D", length 2
    // gets "07", and any other length, 0 included, gets the three characters of "O'k".
    switch (c.type) {
    case db::ColType::Text:
        if (c.length == 1) return "D";
        if (c.length == 2) return "07";
        return "O'k";
    case db::ColType::Int16:
    case db::ColType::Int32:
    case db::ColType::Int64: return 7;
    // A column without decimals gets a whole number, so nothing is rounded away there; the others
    // get a fraction that binary floating point holds exactly.
    case db::ColType::Amount: return c.scale > 0 ? 1.25 : 3.0;
    case db::ColType::Date:
    // A leap day, which exists only if year, month and day are all kept as they were.
    case db::ColType::DateTime: return QDate(2024, 2, 29);
    }
    // Reached only by a type that none of the cases names; the result is a null QVariant.
    return {};
}

// The column names an index part refers to: a name, or the names inside an expression
// ("length(client)", "(upper(denumire) COLLATE \"C\")"), without functions, keywords and quoted text.
QStringList namesIn(const QString& part)
{
    QString bare = part;
    // Quoted text goes first, or the C of COLLATE "C" would be taken for a column name.
    bare.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|'[^']*'")));
    QStringList names;
    // The second group catches an opening parenthesis right after a word, which marks a function.
    // In (upper(denumire) COLLATE "C"), upper is matched with its parenthesis, denumire and
    // COLLATE without one.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*(\\()?")).globalMatch(bare);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        static const QStringList words = {"collate", "asc", "desc"};  // an index column's collation or direction
        // Of those three words, upper falls out by its parenthesis and COLLATE by the list,
        // leaving denumire. Names are returned in lower case because the caller looks them up in a
        // set of lower-case column names.
        if (m.captured(2).isEmpty() && !words.contains(m.captured(1).toLower())) names << m.captured(1).toLower();
    }
    return names;
}

// An upgrade records its progress in the database, and storedLevel takes the level from upg_nr.
// The row comparison leaves these two columns out, as they are meant to differ before and after.
bool isLevelColumn(const QString& name)
{
    return name == QLatin1String("upg_nr") || name == QLatin1String("upg_data");
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration. Each test that needs a
// database makes its own TestDb, so no test relies on rows or tables left by an earlier one. Most
// of them bring a database to the current schema by one route and compare it, through describe and
// sameShape, with one built by another route.
class TstSchema : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so it has run before any TestDb is made.
    void initTestCase() { testsupport::isolateUserFolders(); }

    void catalogueIsConsistent();
    void twinsAreIdentical();
    void upgradedBaseEqualsCatalogue();
    void restoredTablesAreHeldToTheirLevel();
    void rowsSurviveTheUpgrade();
    void interruptedUpgradeResumes();
    void olderColumnShapesAreChanged();
    void stepsRunAgainChangeNothing();
    void catalogueReachesADatabaseAtTheLevel();
    // Qt Test pairs this with the slot of the same name without _data, which then runs once for
    // each row added here.
    void countersOfAnOlderDatabase_data();
    void countersOfAnOlderDatabase();
    void widerColumnsReachADatabaseAtTheLevel();
    void levelIsTheHighestAndNeverLowered();
    void carriedTablesAreListed();
    void docsAreCurrent();
};

void TstSchema::catalogueIsConsistent()
{
    // These two sets span the whole catalogue, while the set of columns starts afresh for each
    // table. Everything is kept in lower case because both engines treat unquoted names that
    // differ only in case as the same name.
    QSet<QString> tables, indexNames;
    for (const db::TableDef& t : schema::catalogue()) {
        QVERIFY2(!tables.contains(t.name.toLower()), qPrintable("twice: " + t.name));
        tables << t.name.toLower();
        QSet<QString> columns;
        for (const db::ColumnDef& c : t.columns) {
            QVERIFY2(!columns.contains(c.name.toLower()), qPrintable(t.name + "." + c.name + " twice"));
            columns << c.name.toLower();
            QVERIFY2(c.type != db::ColType::Text || c.length >= 0, qPrintable(t.name + "." + c.name));
        }
        for (const db::IndexDef& ix : t.indexes) {
            // Index names are shared by the whole schema on PostgreSQL.
            QVERIFY2(!indexNames.contains(ix.name.toLower()), qPrintable("index twice: " + ix.name));
            indexNames << ix.name.toLower();
            // Both lists of parts are checked, whichever engine the suite runs on. The table's
            // columns have all been collected by now, so an index may name a column declared
            // anywhere in it.
            for (const QStringList* parts : {&ix.columns, &ix.postgresColumns})
                for (const QString& c : *parts)
                    for (const QString& name : namesIn(c))
                        QVERIFY2(columns.contains(name), qPrintable(ix.name + " on missing " + name));
            // The PostgreSQL list is either left out or matches the general one part for part.
            QVERIFY2(ix.postgresColumns.isEmpty() || ix.postgresColumns.size() == ix.columns.size(),
                     qPrintable(ix.name));
            // Made on a database full of rows, where a duplicate would stop the program's start.
            QVERIFY2(!ix.atLevel || !ix.unique, qPrintable(ix.name + " made at the level is unique"));
        }
        if (t.yearly) {
            // The size is tested first, so that a table with fewer than two columns fails here
            // instead of being read past its end.
            QVERIFY2(t.columns.size() >= 2 && t.columns[0].name == "societate" && t.columns[1].name == "ex_fin",
                     qPrintable(t.name));
        }
        QVERIFY2(!t.carried || t.yearly, qPrintable(t.name + " carried without a year"));
        // A base row may be shorter than the column list, but a longer one would hold values that
        // belong to no column.
        for (const QVariantList& row : t.baseRows)
            QVERIFY2(size_t(row.size()) <= t.columns.size(), qPrintable(t.name));
    }
    // The number of tables the catalogue has beyond the base schema. Adding a table to the
    // catalogue alone makes this fail until the 37 is raised with it.
    QCOMPARE(schema::catalogue().size(), schema::baseCatalogue().size() + 37);
}

void TstSchema::twinsAreIdentical()
{
    // Compares the definitions field by field, length, precision and scale included, so twins
    // cannot drift apart in width while keeping the same type.
    auto sameColumn = [](const db::ColumnDef& a, const db::ColumnDef& b) {
        return a.name == b.name && a.type == b.type && a.length == b.length &&
               a.precision == b.precision && a.scale == b.scale && a.notNull == b.notNull &&
               a.defaultValue == b.defaultValue;
    };
    int pairs = 0;
    for (const db::TableDef& offer : schema::catalogue()) {
        // The underscore keeps the header table Oferte out of this loop; it differs from Comenzi
        // and is checked on its own further down.
        if (!offer.name.startsWith("Oferte_")) continue;
        // "Oferte_" has 7 characters, so Oferte_TIP gives TIP and is paired with Comenzi_TIP.
        const db::TableDef* order = schema::table("Comenzi_" + offer.name.mid(7));
        QVERIFY2(order, qPrintable(offer.name));
        // Must hold before the loop below, which reads both column lists with one index. Twins
        // therefore agree in the order of their columns too.
        QCOMPARE(order->columns.size(), offer.columns.size());
        for (size_t i = 0; i < offer.columns.size(); ++i)
            QVERIFY2(sameColumn(offer.columns[i], order->columns[i]),
                     qPrintable(offer.name + "." + offer.columns[i].name));
        ++pairs;
    }
    // Without a fixed count the test would also pass if the prefix matched no table at all.
    QCOMPARE(pairs, 13);
    // An order header starts with the offer header's columns; the client's name both keep comes
    // last in the offer's, where an older database gets it, and in the order's before the client's
    // agent it keeps.
    const db::TableDef* offers = schema::table("Oferte");
    const db::TableDef* orders = schema::table("Comenzi");
    // Stops before the offer's last column, which stands elsewhere in the order. Writing i + 1 <
    // size instead of i < size - 1 keeps an empty list from wrapping round, as size is unsigned.
    for (size_t i = 0; i + 1 < offers->columns.size(); ++i)
        QVERIFY2(sameColumn(offers->columns[i], orders->columns[i]), qPrintable(offers->columns[i].name));
    QCOMPARE(offers->columns.back().name, QStringLiteral("dencli"));
    // The last but one column of the order, right before agent_client.
    QVERIFY(sameColumn(offers->columns.back(), orders->columns[orders->columns.size() - 2]));
    QCOMPARE(orders->columns.back().name, QStringLiteral("agent_client"));

    // And so do the tables an upgraded database holds.
    TestDb t;
    QSqlDatabase conn = t.fixture();
    for (const QString& name : db::dialect::tableNames(conn)) {
        if (!name.startsWith("oferte_")) continue;
        // Maps by name, so unlike the catalogue check above this one does not ask for the same
        // order of columns. Names are matched in lower case here.
        QMap<QString, db::dialect::ColumnInfo> a, b;
        for (const auto& c : db::dialect::columns(conn, name)) a[c.name] = c;
        for (const auto& c : db::dialect::columns(conn, "comenzi_" + name.mid(7))) b[c.name] = c;
        QVERIFY2(a == b, qPrintable(name));
    }
}

// A PostgreSQL database is walked from the base schema through every step, and its shape must be
// accepted at each of them. Then one table is damaged in three ways, each worse than the last; the
// order matters, because each statement needs what the next one removes.
void TstSchema::restoredTablesAreHeldToTheirLevel()
{
    TestDb t(schema::Contents::Base);
    if (t.engine() != db::Engine::Postgres) QSKIP("a server's backup is restored into PostgreSQL only");
    QSqlDatabase conn = t.fixture();
    // A database without a company is refused before anything else is reported, so one is inserted
    // before the steps run.
    QCOMPARE(schema::backupShapeProblem(conn), QStringLiteral("nu contine nicio societate"));
    db::Query(conn, "INSERT INTO RSocietati (societate, denumire) VALUES ('S1', 'Alfa')").exec();
    // A backup of every level is taken as it stands, before the installer's step brings it up.
    QStringList refused;
    // Problems are collected and checked afterwards, because QVERIFY leaves by a plain return,
    // which inside the lambda would end only the callback and let the upgrade go on.
    const schema::UpgradeResult r = schema::upgrade(conn, 0, [&](const schema::Step& step) {
        if (const QString why = schema::backupShapeProblem(conn); !why.isEmpty())
            refused << QStringLiteral("before step %1: %2").arg(step.number).arg(why);
    });
    QVERIFY2(r.failedStep == 0, qPrintable(r.error));
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join('\n')));
    // Accepted both before and after ensureCatalogue: a database at the level passes without the
    // additions that the catalogue makes later.
    QCOMPARE(schema::backupShapeProblem(conn), QString());
    schema::ensureCatalogue(conn);
    QCOMPARE(schema::backupShapeProblem(conn), QString());
    // A column of another type would have changed its rows as they were read in.
    const QString expected = db::dialect::columnType(db::Engine::Postgres, *schema::table("RDomenii")->column("denumire"));
    // The message names the type found and the type expected. The latter is taken from the
    // catalogue's own definition, so changing the width there does not break this test.
    db::execDirect(conn, "ALTER TABLE rdomenii ALTER COLUMN denumire TYPE varchar(3)");
    QCOMPARE(schema::backupShapeProblem(conn),
             QStringLiteral("coloana RDomenii.denumire este varchar(3) in loc de ") + expected);
    db::execDirect(conn, "ALTER TABLE rdomenii DROP COLUMN denumire");
    QCOMPARE(schema::backupShapeProblem(conn), QStringLiteral("lipseste coloana RDomenii.denumire"));
    db::execDirect(conn, "DROP TABLE rdomenii");
    QCOMPARE(schema::backupShapeProblem(conn), QStringLiteral("lipseste tabela RDomenii"));
}

// Two routes must end in one schema: the base schema with all steps and then ensureCatalogue, and
// createCurrentSchema on an empty database. Between the steps and ensureCatalogue, rows and
// outdated indexes are planted, so that it has values to fill in and indexes to replace before the
// shapes are compared.
void TstSchema::upgradedBaseEqualsCatalogue()
{
    TestDb upgraded(schema::Contents::Base), direct(schema::Contents::Empty);
    const schema::UpgradeResult r = schema::upgrade(upgraded.fixture(), 0);
    QVERIFY2(r.failedStep == 0, qPrintable(r.error));
    QCOMPARE(r.lastCompleted, schema::kLevel);
    // The steps leave out exactly the indexes of the program's level, which the catalogue adds.
    const schema::CatalogueGap gap = schema::missingFromCatalogue(upgraded.fixture());
    QVERIFY2(gap.tables.isEmpty(), qPrintable(gap.tables.join(',')));
    // Compared as sets in both directions: an index missing without being marked atLevel fails,
    // and so does a marked one that a step already made. On PostgreSQL the tables meant for SQLite
    // only do not count.
    QSet<QString> left, atLevel;
    for (const auto& ix : gap.indexes) left << ix.index.name;
    for (const db::TableDef& table : schema::catalogue())
        for (const db::IndexDef& ix : table.indexes)
            if (ix.atLevel && !(table.sqliteOnly && upgraded.engine() == db::Engine::Postgres)) atLevel << ix.name;
    QCOMPARE(left, atLevel);
    // The documents and contacts it holds get the name of their client kept; one whose client is
    // gone, none.
    QSqlDatabase up = upgraded.fixture();
    // The only client registered here is 10. The rows for client 99 below have nothing to take a
    // name or an agent from.
    db::Query(up, "INSERT INTO RClienti (societate, ex_fin, client, denumire, agent) VALUES ('S1', '2026', '10', 'Alfa', '7')")
        .exec();
    db::Query offer(up, "INSERT INTO Oferte (societate, ex_fin, client, data_com, nr_com, culori, diverse) "
                        "VALUES ('S1', '2026', ?, ?, ?, '4+0', '')");
    // Number 1 belongs to the known client and number 2 to the missing one, so reading in order of
    // number gives the filled row first. The orders below follow the same pattern.
    offer.exec({"10", QDate(2026, 3, 1), 1});
    offer.exec({"99", QDate(2026, 3, 1), 2});
    db::Query order(up, "INSERT INTO Comenzi (societate, ex_fin, client, data_com, nr_com, culori, diverse) "
                        "VALUES ('S1', '2026', ?, ?, ?, '4+0', '')");
    order.exec({"10", QDate(2026, 3, 1), 1});
    order.exec({"99", QDate(2026, 3, 1), 2});
    db::Query contact(up, "INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt) "
                          "VALUES ('S1', '2026', '0', ?, ?, 1)");
    // Both contacts have number 1, so they are read back by client, where "10" sorts before "99".
    contact.exec({"10", QDate(2026, 3, 1)});
    contact.exec({"99", QDate(2026, 3, 1)});
    // A prospect's name with a letter beyond ASCII, and the index on upper(denumire) that the
    // search by name read before the registers kept the upper-case name.
    db::Query(up, "INSERT INTO RProspecti (societate, ex_fin, client, denumire) VALUES ('S1', '2026', '3', ?)")
        .exec({QString::fromUtf8("ștefan O'k")});
    // This index and the four after it take names with an outdated list of parts. One left as it
    // is would make the final comparison fail, since sameShape compares the indexes of each table
    // whole.
    db::execDirect(up, "CREATE INDEX IX_RProspecti_cautare ON RProspecti (societate, ex_fin, upper(denumire))");
    // The orders' index by date before it took the number.
    db::execDirect(up, "CREATE INDEX IX_Comenzi_data ON Comenzi (societate, data_com)");
    // The unpaid invoices' index by due date before it took the year.
    db::execDirect(up, "CREATE INDEX IX_RFacturi_neplatite ON RFacturi (societate, plata, data_scad, data_doc, serie_doc, nr_doc)");
    // The orders waiting for commission before their index took the client, and the client's
    // before the agent the order keeps.
    db::execDirect(up, "CREATE INDEX IX_Comenzi_comisionare ON Comenzi (societate, comis, factura, data_com, nr_com, ex_fin)");
    db::execDirect(up, "CREATE INDEX IX_Comenzi_comisionare_client ON Comenzi (societate, comis, factura, data_com, "
                       "nr_com, ex_fin, client)");
    // The client's name on the documents and contacts, the client's agent on the orders, the part
    // a payment settles of an invoice, and the upper-case name of clients and prospects.
    QCOMPARE(gap.added.size(), size_t(7));
    schema::ensureCatalogue(upgraded.fixture());
    // Each register's rows get the name as the engine's upper() folds it: PostgreSQL every
    // letter, SQLite ASCII alone.
    const QString folded = QString::fromUtf8(upgraded.engine() == db::Engine::Postgres ? "ȘTEFAN O'K" : "șTEFAN O'K");
    // "Alfa" folds to "ALFA" on both engines; only the prospect's name shows which upper() was at
    // work.
    for (const auto& [table, expected] : {std::pair<QString, QString>{"RClienti", "ALFA"}, {"RProspecti", folded}}) {
        db::Query kept(up, "SELECT denumire_cautare FROM " + table);
        QVERIFY(kept.exec().next());
        QCOMPARE(kept.value(0).toString(), expected);
    }
    // Each query gives two rows: the first belongs to client 10 and holds the value, the second to
    // client 99 and must be NULL, not an empty text.
    for (const auto& [read, expected] : {std::pair<const char*, const char*>{"SELECT dencli FROM Oferte ORDER BY nr_com", "Alfa"},
                                         {"SELECT dencli FROM RContacte ORDER BY client", "Alfa"},
                                         {"SELECT agent_client FROM Comenzi ORDER BY nr_com", "7"}}) {
        db::Query kept(up, QLatin1String(read));
        kept.exec();
        QVERIFY(kept.next());
        QCOMPARE(kept.value(0).toString(), QLatin1String(expected));
        QVERIFY(kept.next());
        QVERIFY(kept.value(0).isNull());
    }
    schema::createCurrentSchema(direct.fixture());
    QString why;
    QVERIFY2(sameShape(describe(upgraded.fixture()), describe(direct.fixture()), &why), qPrintable(why));
}

// Puts a row with every kind of value into the base tables, notes it as text, upgrades, and looks
// for the same text again. Both passes leave out the same tables and columns, so the texts are
// comparable.
void TstSchema::rowsSurviveTheUpgrade()
{
    TestDb t(schema::Contents::Base);
    QSqlDatabase conn = t.fixture();
    // One row in every base table, every column filled.
    std::map<QString, QStringList> before;
    for (const db::TableDef& table : schema::baseCatalogue()) {
        if (table.sqliteOnly) continue;
        QStringList columns, marks;
        QVariantList values;
        for (const db::ColumnDef& c : table.columns) {
            if (isLevelColumn(c.name)) continue;
            columns << c.name;
            marks << "?";
            values << sampleValue(c);
        }
        // Names are written into the statement, values are bound: the sample "O'k" holds a quote
        // that would end a literal.
        db::Query ins(conn, QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table.name, columns.join(','), marks.join(',')));
        for (int i = 0; i < values.size(); ++i) ins.bind(i, values[i]);
        ins.run();
        // Read back from the database and not built from the samples, so whatever the engine does
        // to a value on storing it is already part of the expectation.
        before[table.name] = rowsOf(conn, table, columns);
    }
    const schema::UpgradeResult r = schema::upgrade(conn, 0);
    QVERIFY2(r.failedStep == 0, qPrintable(r.error));
    for (const db::TableDef& table : schema::baseCatalogue()) {
        if (table.sqliteOnly) continue;
        QStringList columns;
        for (const db::ColumnDef& c : table.columns)
            if (!isLevelColumn(c.name)) columns << c.name;
        // The table is looked up in the current catalogue but read with the base columns, so every
        // base table and each of its columns must still exist there.
        const QStringList after = rowsOf(conn, *schema::table(table.name), columns);
        // Looks for the old row among the new ones instead of comparing the lists, because the
        // steps may add rows of their own.
        for (const QString& row : before[table.name])
            QVERIFY2(after.contains(row), qPrintable(table.name + ": lost " + row));
    }
    // The company's invoice-form items were copied from the template by the steps.
    QVERIFY(db::Query(conn, "SELECT 1 FROM Coord_FF_A4_soc WHERE soc_fact=? AND denumire=?")
                .exec({"O'k", "Exemplar"})
                .next());
    // The A5 form's table, which the older program left empty, gets the template's items for every
    // company without any when the database reaches this program; one that has some keeps them.
    db::Query(conn, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S9", "Noua"});
    // The company S9 was added after the steps had run, so only ensureCatalogue can give it items.
    // The query is kept and run again for each company.
    db::Query a5(conn, "SELECT COUNT(*) FROM Coord_FF_A5_soc WHERE soc_fact=?");
    QVERIFY(a5.exec({"O'k"}).next());
    // Has to be read before ensureCatalogue, as it decides what is expected of the older company
    // at the end.
    const int kept = a5.value(0).toInt();
    schema::ensureCatalogue(conn);
    db::Query a4(conn, "SELECT COUNT(*) FROM Coord_FF_A4");
    QVERIFY(a4.exec().next());
    // Without this an empty template would let the comparison below pass as 0 equal to 0.
    QVERIFY(a4.value(0).toInt() > 20);
    QVERIFY(a5.exec({"S9"}).next());
    QCOMPARE(a5.value(0).toInt(), a4.value(0).toInt());
    QVERIFY(a5.exec({"O'k"}).next());
    // A company with no items before now has as many as the template; one that had some has
    // exactly as many as it had.
    QCOMPARE(a5.value(0).toInt(), kept == 0 ? a4.value(0).toInt() : kept);
}

// Makes step 2 fail on its data, checks that the database stands cleanly at level 1, repairs the
// data and resumes from the stored level. The result must have the same shape as a database
// created directly.
void TstSchema::interruptedUpgradeResumes()
{
    TestDb t(schema::Contents::Base);
    QSqlDatabase conn = t.fixture();
    db::Query(conn, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima"});
    // Two invoices with one series and number: step 2's unique index cannot be made.
    db::Query inv(conn, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client) "
                        "VALUES (?, ?, ?, ?, ?, ?)");
    // The two invoices differ in date and client, so the repair below can pick out the second one
    // by its client.
    inv.exec({"S1", "2024", QDate(2024, 3, 1), "AB", "15", "1"});
    inv.exec({"S1", "2024", QDate(2024, 3, 2), "AB", "15", "2"});

    schema::UpgradeResult r = schema::upgrade(conn, 0);
    QCOMPARE(r.failedStep, 2);
    QCOMPARE(r.lastCompleted, 1);
    QVERIFY(!r.error.isEmpty());
    // The stored level must match the last step completed, because the next run starts from it.
    QCOMPARE(schema::storedLevel(conn).level, 1);
    // Step 2 left nothing behind, not even its other changes.
    QVERIFY(!db::dialect::columnExists(conn, "PMan_tam_supliment", "dim_ob_dificile"));
    QVERIFY(!db::dialect::tableExists(conn, "Tehnologii"));

    // Numbers 15 and 16 no longer collide, so the same step can now make its index.
    db::Query(conn, "UPDATE RFacturi SET nr_doc=? WHERE client=?").exec({"16", "2"});
    // Starts from the stored level 1, so step 1 is not run a second time.
    r = schema::upgrade(conn, schema::storedLevel(conn).level);
    QVERIFY2(r.failedStep == 0, qPrintable(r.error));
    QCOMPARE(schema::storedLevel(conn).level, schema::kLevel);
    QCOMPARE(schema::storedLevel(conn).date, QDate::currentDate());
    db::Query count(conn, "SELECT COUNT(*) FROM RFacturi");
    QVERIFY(count.exec().next());
    // Both invoices are still there: the duplicate was settled by the update above and not by
    // dropping a row.
    QCOMPARE(count.value(0).toInt(), 2);

    schema::ensureCatalogue(conn);
    TestDb direct(schema::Contents::Empty);
    schema::createCurrentSchema(direct.fixture());
    QString why;
    QVERIFY2(sameShape(describe(conn), describe(direct.fixture()), &why), qPrintable(why));
}

void TstSchema::olderColumnShapesAreChanged()
{
    // A database whose offers still allow an empty colour text: step 2 makes it required, which
    // SQLite can only do by making the table again.
    TestDb t(schema::Contents::Base);
    QSqlDatabase conn = t.fixture();
    // A copy, so that the changed definition stays within this test. The result of find_if is used
    // without a check, so the base schema must contain Oferte.
    db::TableDef older = *std::find_if(schema::baseCatalogue().begin(), schema::baseCatalogue().end(),
                                       [](const db::TableDef& x) { return x.name == "Oferte"; });
    for (db::ColumnDef& c : older.columns)
        if (c.name == "culori") c.notNull = false;
    // The table must go before it can be created with the looser column. Making it yields a list
    // of statements, run one after another.
    db::execDirect(conn, "DROP TABLE Oferte");
    for (const QString& sql : db::createTableSql(t.engine(), older)) db::execDirect(conn, sql);
    db::Query(conn, "INSERT INTO Oferte (societate, ex_fin, client, data_com, nr_com, culori, diverse) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2024", "5", QDate(2024, 5, 6), 12, "4+0 CMYK", "O'k"});

    const schema::UpgradeResult r = schema::upgrade(conn, 0);
    QVERIFY2(r.failedStep == 0, qPrintable(r.error));
    // Every value is read back, the one with a quote too, because a table that is made again has
    // its rows copied.
    db::Query q(conn, "SELECT culori, diverse, nr_com FROM Oferte WHERE client=?");
    QVERIFY(q.exec({"5"}).next());
    QCOMPARE(q.text(0), QStringLiteral("4+0 CMYK"));
    QCOMPARE(q.text(1), QStringLiteral("O'k"));
    QCOMPARE(q.value(2).toInt(), 12);
    schema::ensureCatalogue(conn);
    TestDb direct(schema::Contents::Empty);
    schema::createCurrentSchema(direct.fixture());
    QString why;
    // Also shows that the indexes came back, since a table made again loses those of the old one.
    QVERIFY2(sameShape(describe(conn), describe(direct.fixture()), &why), qPrintable(why));
}

// Runs all steps twice on a database that already has the current schema and compares the state
// after each pass. Both the shape and the number of rows are checked, since a step could add its
// rows twice without changing any table.
void TstSchema::stepsRunAgainChangeNothing()
{
    TestDb t;
    QSqlDatabase conn = t.fixture();
    db::Query(conn, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima"});
    // Gives one text for each table, such as "Modalitati=5", so a failed comparison names the
    // table and both counts.
    auto counts = [&] {
        QStringList out;
        for (const char* table : {"Tehnologii", "Modalitati", "CTabele", "Coord_FF_A4", "Coord_FF_A4_soc"}) {
            db::Query q(conn, QString("SELECT COUNT(*) FROM %1").arg(table));
            q.exec().next();
            out << QString("%1=%2").arg(table).arg(q.value(0).toInt());
        }
        return out;
    };
    for (const schema::Step& s : schema::steps()) schema::runStep(conn, s);  // fills the new company
    // The reference is taken after the first pass, because that pass legitimately adds rows for
    // the company inserted above.
    const Shape shape = describe(conn);
    const QStringList rows = counts();
    for (const schema::Step& s : schema::steps()) schema::runStep(conn, s);
    QString why;
    QVERIFY2(sameShape(describe(conn), shape, &why), qPrintable(why));
    QCOMPARE(counts(), rows);

    QStringList technologies;
    db::Query q(conn, "SELECT tehnologie, manopera, materiale FROM Tehnologii ORDER BY tehnologie");
    q.exec();
    while (q.next()) technologies << q.text(0).trimmed() + ":" + q.text(1) + q.text(2);
    // Each entry is the name, a colon and the two flags, so "Termotransfer:DN" has D for manopera
    // and N for materiale. The name is trimmed before the flags are added.
    QCOMPARE(technologies.size(), 14);
    QVERIFY(technologies.contains("Tipar offset:DD"));
    QVERIFY(technologies.contains("Termotransfer:DN"));
    QVERIFY(technologies.contains("Acoperire cu rasina:DN"));
    // Searches the joined text, so a name that merely contains the word fails as well.
    QVERIFY(!technologies.join(',').contains("Tiparire"));
}

void TstSchema::catalogueReachesADatabaseAtTheLevel()
{
    // A database that reached the level before the counters' table and the lookup indexes.
    TestDb t;
    QSqlDatabase conn = t.fixture();
    db::Query(conn, "INSERT INTO RClienti (societate, ex_fin, client, denumire) VALUES (?, ?, ?, ?)")
        .exec({"S1", "2026", "12", "Alfa"});
    db::execDirect(conn, "DROP TABLE Contoare");
    // Filled in the order the indexes are dropped and later compared as a list, so RClienti has to
    // come before Comenzi_INT in what missingFromCatalogue reports.
    QStringList dropped;
    for (const db::TableDef* table : {schema::table("RClienti"), schema::table("Comenzi_INT")})
        for (const db::IndexDef& ix : table->indexes)
            if (ix.atLevel) {
                db::execDirect(conn, "DROP INDEX " + ix.name);
                dropped << ix.name;
            }
    // Taken after the drops, to show below that ensureCatalogue did change the shape.
    const Shape before = describe(conn);

    const schema::CatalogueGap gap = schema::missingFromCatalogue(conn);
    QCOMPARE(gap.tables, QStringList{"Contoare"});
    QStringList missing;
    for (const auto& ix : gap.indexes) missing << ix.index.name;
    QCOMPARE(missing, dropped);

    schema::ensureCatalogue(conn);
    TestDb direct(schema::Contents::Empty);
    schema::createCurrentSchema(direct.fixture());
    QString why;
    QVERIFY2(sameShape(describe(conn), describe(direct.fixture()), &why), qPrintable(why));
    // Guards the check above: if the drops had had no effect, the databases would be equal without
    // any repair.
    QVERIFY(!sameShape(describe(conn), before, &why));
    QVERIFY(db::Query(conn, "SELECT 1 FROM RClienti WHERE client=?").exec({"12"}).next());

    // An expression is reported as the engine keeps it, and so is a column's byte order on PostgreSQL.
    int reported = 0;
    // Counts the indexes it recognises, because a loop that finds neither of them would otherwise
    // pass without checking anything.
    for (const auto& ix : db::dialect::indexes(conn, "RClienti")) {
        if (ix.name == "ix_rclienti_cod") {
            // The closing parenthesis is left out of the search, so the check does not depend on
            // what the engine writes after the name.
            QVERIFY2(ix.columns[2].contains("length(client"), qPrintable(ix.columns[2]));
            ++reported;
        }
        if (ix.name != "ix_rclienti_denumire_cautare") continue;
        // Checked before the third part is read. The byte order must be reported on PostgreSQL and
        // must be absent on SQLite, so the comparison below tests both directions.
        QCOMPARE(ix.columns.size(), 3);
        QVERIFY2(ix.columns[2].contains("denumire_cautare"), qPrintable(ix.columns[2]));
        QCOMPARE(ix.columns[2].contains("collate \"c\""), t.engine() == db::Engine::Postgres);
        ++reported;
    }
    QCOMPARE(reported, 2);

    // At every start afterwards it only reads what is there.
    QStringList ran;
    // The watcher holds a reference to the local list ran, so it is replaced by an empty one right
    // after the call and cannot write to the list once this test has ended.
    db::setStatementWatcher([&](const QString& sql, const QVariantList&) { ran << sql; });
    schema::ensureCatalogue(conn);
    db::setStatementWatcher({});
    QCOMPARE(ran.size(), 1);
}

void TstSchema::countersOfAnOlderDatabase_data()
{
    QTest::addColumn<QStringList>("rows");      // table:company:year:code, and :number for a document
    QTest::addColumn<QStringList>("kept");      // counters already there: company/year/serie=last
    QTest::addColumn<QStringList>("counters");  // every counter afterwards
    // As text "9" sorts after "10" and the counter would end at 9; compared as numbers it ends at
    // 10.
    QTest::newRow("codes compared as numbers")
        << QStringList{"RClienti:S1:2026:9", "RClienti:S1:2026:10"} << QStringList{}
        << QStringList{"S1/2026/RClienti=10"};
    // A7 and 12b are skipped, leaving 2. For S2 the only code is X1, and the counter is still
    // made, at 0, because the company does have rows in that year.
    QTest::newRow("codes that are not numbers ignored")
        << QStringList{"RClienti:S1:2026:A7", "RClienti:S1:2026:12b", "RClienti:S1:2026:2", "RClienti:S2:2025:X1"}
        << QStringList{} << QStringList{"S1/2026/RClienti=2", "S2/2025/RClienti=0"};
    // 0077 counts as 77 and beats the registered 12. Contacts with prospects feed the prospects'
    // counter instead, where 6 beats 2.
    QTest::newRow("codes held by contacts, one written with leading zeros")
        << QStringList{"RClienti:S1:2026:12", "RContacte:S1:2026:0077", "RProspecti:S1:2026:2",
                       "RContacte_prospecti:S1:2026:6"}
        << QStringList{} << QStringList{"S1/2026/RClienti=77", "S1/2026/RProspecti=6"};
    // The offers' numbers 12 and 7 give 12 and the order's gives 3. No client is registered, yet
    // codes 3, 4 and 5 on the documents bring the clients' counter to 5.
    QTest::newRow("offers and orders by their numbers, their clients' codes counted")
        << QStringList{"Oferte:S1:2026:3:12", "Oferte:S1:2026:4:7", "Comenzi:S1:2026:5:3"} << QStringList{}
        << QStringList{"S1/2026/Comenzi=3", "S1/2026/Oferte=12", "S1/2026/RClienti=5"};
    // The 60 of 2025 does not carry over into 2026, which ends at its own 4. S3 is registered by
    // the test but has no rows, so it must not appear.
    QTest::newRow("each company and year apart, none for a company without rows")
        << QStringList{"RClienti:S1:2025:60", "RClienti:S1:2026:4", "RProspecti:S2:2026:3"} << QStringList{}
        << QStringList{"S1/2025/RClienti=60", "S1/2026/RClienti=4", "S2/2026/RProspecti=3"};
    // The kept 50 stays although the highest code is 9, while 2025, which had no counter, gets its
    // 9.
    QTest::newRow("a counter already kept is left as it is")
        << QStringList{"RClienti:S1:2026:9", "RClienti:S1:2025:9"} << QStringList{"S1/2026/RClienti=50"}
        << QStringList{"S1/2025/RClienti=9", "S1/2026/RClienti=50"};
}

void TstSchema::countersOfAnOlderDatabase()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, counters);
    TestDb t;
    QSqlDatabase conn = t.fixture();
    for (const char* company : {"S1", "S2", "S3"})
        db::Query(conn, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({company, company});
    // Gives each inserted row its own contact number and, for documents, its own day in March
    // 2026, so one case can hold at most 31 rows.
    int serial = 0;
    for (const QString& row : rows) {
        // "Oferte:S1:2026:3:12" splits into table, company, year, client 3 and document number 12.
        const QStringList p = row.split(':');
        const QString table = p[0];
        ++serial;
        // Three layouts of row: registers, contacts, documents. Only the last branch reads a fifth
        // part, so a document without a number would be read past the end of its parts.
        if (table == "RClienti" || table == "RProspecti")
            db::Query(conn, QString("INSERT INTO %1 (societate, ex_fin, client, denumire) VALUES (?, ?, ?, ?)").arg(table))
                .exec({p[1], p[2], p[3], "Firma"});
        else if (table.startsWith("RContacte"))
            db::Query(conn, QString("INSERT INTO %1 (societate, ex_fin, agent, client, data_crt, nr_crt) "
                                    "VALUES (?, ?, ?, ?, ?, ?)").arg(table))
                .exec({p[1], p[2], table == "RContacte" ? QVariant("7") : QVariant(7), p[3], QDate(2026, 3, 1), serial});
        else
            db::Query(conn, QString("INSERT INTO %1 (societate, ex_fin, client, data_com, nr_com, culori, diverse) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)").arg(table))
                .exec({p[1], p[2], p[3], QDate(2026, 3, serial), p[4].toLongLong(), "", ""});
    }
    // An older program kept no counters and lacked the indexes they are read back by.
    db::execDirect(conn, "DELETE FROM Contoare");
    // Runs after the table has been emptied, so the counters listed in the case are the only ones
    // that ensureCatalogue finds.
    for (const QString& k : kept) {
        // Splits at both signs: "S1/2026/RClienti=50" gives S1, 2026, RClienti and 50.
        const QStringList p = k.split(QRegularExpression("[/=]"));
        db::Query(conn, "INSERT INTO Contoare (societate, ex_fin, serie, ultim) VALUES (?, ?, ?, ?)")
            .exec({p[0], p[1], p[2], p[3].toLongLong()});
    }
    for (const char* index : {"IX_RContacte_cod", "IX_RFacturi_cod"}) db::execDirect(conn, QString("DROP INDEX ") + index);

    schema::ensureCatalogue(conn);
    QStringList after;
    // Sorted by company, year and series, the order in which the expected lists are written. The
    // whole list is compared, so a counter too many fails like a missing one.
    db::Query q(conn, "SELECT societate, ex_fin, serie, ultim FROM Contoare ORDER BY societate, ex_fin, serie");
    q.exec();
    while (q.next()) after << QString("%1/%2/%3=%4").arg(q.text(0), q.text(1), q.text(2), q.text(3));
    QCOMPARE(after, counters);
}

void TstSchema::widerColumnsReachADatabaseAtTheLevel()
{
    // A database the steps brought to the level before its prices were widened, with a row.
    TestDb t(schema::Contents::Base);
    QSqlDatabase conn = t.fixture();
    // The steps alone leave the narrower columns in place; ensureCatalogue is held back until the
    // gap has been examined.
    const schema::UpgradeResult r = schema::upgrade(conn, 0);
    QVERIFY2(r.failedStep == 0, qPrintable(r.error));
    db::Query(conn, "INSERT INTO PMan_tip (societate, ex_fin, cantitate, cul5) VALUES (?, ?, ?, ?)")
        .exec({"S1", "2026", 1000, 999.1234});
    QStringList narrow;
    for (const auto& c : schema::missingFromCatalogue(conn).columns) narrow << c.table + "." + c.column.name;
    // SQLite keeps every number whole in REAL; only PostgreSQL's columns have a width.
    QCOMPARE(narrow.contains("PMan_tip.cul5"), t.engine() == db::Engine::Postgres);
    QCOMPARE(narrow.contains("Oferte_TIP.pret"), t.engine() == db::Engine::Postgres);
    QCOMPARE(narrow.contains("Comenzi_TIP_dig.manopera"), t.engine() == db::Engine::Postgres);
    // Every technology's correction takes what any one takes.
    QCOMPARE(narrow.contains("Oferte_TER.cor_pret"), t.engine() == db::Engine::Postgres);
    // A narrower column refuses what the windows take: the client asks for the installer.
    if (t.engine() == db::Engine::Postgres) QVERIFY(schema::missingFromCatalogue(conn).needsInstaller());

    schema::ensureCatalogue(conn);
    // Nothing may be left to widen, so a second call would have no column to change.
    QVERIFY(schema::missingFromCatalogue(conn).columns.empty());
    // Gives -1 when there is no row, a value that none of the checks below expects.
    auto read = [&](const QString& sql) {
        db::Query q(conn, sql);
        return q.exec().next() ? q.value(0).toDouble() : -1.0;
    };
    // The value stored before the widening must come through unchanged.
    QCOMPARE(read("SELECT cul5 FROM PMan_tip"), 999.1234);
    // Needs five digits before the decimal point and four after it.
    db::execDirect(conn, "UPDATE PMan_tip SET cul5=10000.1234");
    QCOMPARE(read("SELECT cul5 FROM PMan_tip"), 10000.1234);
    db::Query(conn, "INSERT INTO Oferte_TIP (societate, ex_fin, data_com, nr_com, har_pret, pret, cor_pret, pret_TIP) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .exec({"S1", "2026", QDate(2026, 3, 10), 1, 0, 100.125, 0.125, 100.25});
    // 100.125 and 0.125 give 100.25 only if the third decimal is kept; rounded to two decimals
    // they would be 100.13 and 0.13, together 100.26.
    QCOMPARE(read("SELECT pret + cor_pret FROM Oferte_TIP"), 100.25);
}

void TstSchema::levelIsTheHighestAndNeverLowered()
{
    TestDb t;
    QSqlDatabase conn = t.fixture();
    // Without a company there is no row that could hold a level, so the level is unknown rather
    // than 0.
    QVERIFY(!schema::storedLevel(conn).known);
    db::Query ins(conn, "INSERT INTO RSocietati (societate, denumire, upg_nr) VALUES (?, ?, ?)");
    ins.exec({"S1", "Prima", 211});
    ins.exec({"S2", "Noua", 0});  // added by an older program
    // The higher of 211 and 0 counts. Taking the level from the newer company would make the
    // upgrade start again from the first step.
    QCOMPARE(schema::storedLevel(conn).level, 211);
    // Starting at 211 completes no step beyond it and reports the level it was given.
    const schema::UpgradeResult r = schema::upgrade(conn, 211);
    QCOMPARE(r.failedStep, 0);
    QCOMPARE(r.lastCompleted, 211);
    db::Query q(conn, "SELECT upg_nr FROM RSocietati WHERE societate=?");
    QVERIFY(q.exec({"S1"}).next());
    // The company's own row still holds 211, so an upgrade without steps to run does not write a
    // lower level over it.
    QCOMPARE(q.value(0).toInt(), 211);
}

void TstSchema::carriedTablesAreListed()
{
    TestDb t;
    QSet<QString> listed, carried;
    db::Query q(t.fixture(), "SELECT tabel FROM CTabele");
    q.exec();
    while (q.next()) listed << q.text(0).trimmed();
    for (const db::TableDef& table : schema::catalogue())
        if (table.carried) carried << table.name;
    // Equal sets mean that every carried table is listed and that nothing else is.
    QCOMPARE(listed, carried);
    // The comparison above would still pass if a table were dropped from both the flag and the
    // list, or wrongly added to both, so well-known tables are pinned by name in each direction.
    for (const char* name : {"RAgenti", "RClienti", "RProspecti", "RFurnizori", "RLucratori",
                             "RSocietati_tehnologii", "PMan_tip", "PMan_ras", "PHartie_pret_dig"})
        QVERIFY2(carried.contains(name), name);
    for (const char* name : {"Oferte", "Comenzi", "RContacte", "RFacturi", "RPlati", "Profit_lunar",
                             "Comenzi_supliment", "Oferte_TIP"})
        QVERIFY2(!carried.contains(name), name);
}

void TstSchema::docsAreCurrent()
{
    const QString path = QStringLiteral(KAVRO_SOURCE_DIR) + "/docs/schema.md";
    const QString generated = schema::documentation();
    // With the variable set, the file is written first and then goes through the same comparison
    // as in an ordinary run.
    if (qEnvironmentVariableIsSet("KAVRO_WRITE_DOCS")) {
        // Declared inside the block so that it is flushed and closed at its end, before the file
        // is opened again for reading.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(generated.toUtf8());
    }
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), "docs/schema.md is missing");
    QVERIFY2(QString::fromUtf8(f.readAll()) == generated,
             "docs/schema.md differs from the catalogue: write it again (see its first lines)");
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
