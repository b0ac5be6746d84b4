#include "schema/Upgrade.h"

#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/KeptColumns.h"
#include "schema/PaymentParts.h"
#include "schema/Series.h"
#include "schema/TechnologyTables.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace schema {

using db::Engine;

QString levelText(int level)
{
    const QString digits = QString::number(level);
    if (level > 100) return digits.left(1) + '.' + digits.right(2);
    return digits;
}

StoredLevel storedLevel(QSqlDatabase conn)
{
    // A database older than the level columns is at level 0, dated as its rows will be once the
    // columns are added; reading them would only fail.
    const QString companies = QStringLiteral("RSocietati");
    const bool hasLevel = db::dialect::columnExists(conn, companies, QStringLiteral("upg_nr"));
    const bool hasDate = db::dialect::columnExists(conn, companies, QStringLiteral("upg_data"));
    db::Query q(conn, QStringLiteral("SELECT %1, %2 FROM RSocietati ORDER BY %3societate LIMIT 1")
                          .arg(hasLevel ? QStringLiteral("upg_nr") : QStringLiteral("0"),
                               hasDate ? QStringLiteral("upg_data") : QStringLiteral("NULL"),
                               hasLevel ? QStringLiteral("upg_nr DESC, ") : QString()));
    q.exec();
    if (!q.next()) return {};
    const QDate date = hasDate ? q.value(1).toDate()
                               : table(companies)->column(QStringLiteral("upg_data"))->defaultValue.toDate();
    return {true, q.value(0).toInt(), date};
}

namespace {

void createTable(QSqlDatabase conn, const db::TableDef& t)
{
    for (const QString& sql : db::createTableSql(db::dialect::engineOf(conn), t))
        db::execDirect(conn, sql);
}

void insertRows(QSqlDatabase conn, const db::TableDef& t)
{
    if (t.baseRows.empty()) return;
    db::Query ins(conn, db::insertSql(t));
    for (const QVariantList& row : t.baseRows) {
        for (int i = 0; i < row.size(); ++i) ins.bind(i, row[i]);
        ins.run();
    }
}

// What comes with tables just made in other tables (a technology's row in the list of
// technologies, its price tables among the carried ones), once every table stands.
void insertRowsWith(QSqlDatabase conn, const QStringList& made)
{
    StepContext ctx(conn);
    for (const QString& table : made)
        for (const DefaultRow& r : rowsWith(table)) ctx.insertIfMissing(r.table, r.columns, r.values);
}

void createTables(QSqlDatabase conn, const std::vector<db::TableDef>& tables)
{
    const Engine engine = db::dialect::engineOf(conn);
    db::Transaction tx(conn);
    QStringList made;
    for (const db::TableDef& t : tables) {
        if (t.sqliteOnly && engine != Engine::Sqlite) continue;
        if (db::dialect::tableExists(conn, t.name)) continue;
        createTable(conn, t);
        insertRows(conn, t);
        made << t.name;
    }
    insertRowsWith(conn, made);
    tx.commit();
}

QString ifNotExists(QString createIndex)
{
    return createIndex.replace(QLatin1String("INDEX "), QLatin1String("INDEX IF NOT EXISTS "));
}

// SQLite cannot change a column in place: the table is made again in its new shape and every
// row copied across by column name.
void rebuildSqliteTable(QSqlDatabase conn, const db::TableDef& target)
{
    std::vector<QString> present;
    for (const auto& c : db::dialect::columns(conn, target.name)) present.push_back(c.name);
    QStringList into, from;
    for (const db::ColumnDef& c : target.columns) {
        if (c.generated()) continue;
        if (std::find(present.begin(), present.end(), c.name.toLower()) == present.end()) continue;
        into << c.name;
        if (c.notNull && c.defaultValue.isValid())
            from << QStringLiteral("COALESCE(%1, %2)")
                        .arg(c.name, db::dialect::literal(Engine::Sqlite, c, c.defaultValue));
        else
            from << c.name;
    }
    db::TableDef temp = target;
    temp.name = target.name + QStringLiteral("__nou");
    temp.indexes.clear();
    createTable(conn, temp);
    db::execDirect(conn, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                             .arg(temp.name, into.join(','), from.join(','), target.name));
    db::execDirect(conn, QStringLiteral("DROP TABLE ") + target.name);
    db::execDirect(conn, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temp.name, target.name));
    for (const db::IndexDef& ix : target.indexes)
        db::execDirect(conn, db::createIndexSql(Engine::Sqlite, target.name, ix));
}

// A column's type changed on the server. A trigger whose condition reads the column holds its
// type (the server refuses the change): such triggers are taken off for the change and put back
// as they were, within the caller's transaction.
void alterColumnType(QSqlDatabase conn, const QString& table, const QString& column, const QString& type, bool cast)
{
    db::Query held(conn, QStringLiteral("SELECT DISTINCT t.tgname, pg_get_triggerdef(t.oid) FROM pg_trigger t "
                                        "JOIN pg_depend d ON d.classid = 'pg_trigger'::regclass AND d.objid = t.oid "
                                        "JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid "
                                        "WHERE d.refobjid = to_regclass(?) AND a.attname = lower(?) AND NOT t.tgisinternal"));
    held.exec({table, column});
    std::vector<std::pair<QString, QString>> triggers;
    while (held.next()) triggers.emplace_back(held.text(0), held.text(1));
    for (const auto& [name, definition] : triggers)
        db::execDirect(conn, QStringLiteral("DROP TRIGGER %1 ON %2").arg(db::dialect::quoteIdentifier(name), table));
    db::execDirect(conn, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3%4")
                             .arg(table, column, type, cast ? QStringLiteral(" USING %1::%2").arg(column, type) : QString()));
    for (const auto& [name, definition] : triggers) db::execDirect(conn, definition);
}

void changeColumn(QSqlDatabase conn, int step, const QString& table, const db::ColumnDef& c)
{
    const Engine engine = db::dialect::engineOf(conn);
    const QString def = c.defaultValue.isValid() ? db::dialect::literal(engine, c, c.defaultValue)
                                                 : QString();
    if (engine == Engine::Postgres) {
        const QString type = db::dialect::columnType(engine, c);
        alterColumnType(conn, table, c.name, type, true);
        db::execDirect(conn, def.isEmpty()
                                 ? QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(table, c.name)
                                 : QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                                       .arg(table, c.name, def));
        if (c.notNull && !def.isEmpty())
            db::execDirect(conn, QStringLiteral("UPDATE %1 SET %2=%3 WHERE %2 IS NULL")
                                     .arg(table, c.name, def));
        db::execDirect(conn, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 NOT NULL")
                                 .arg(table, c.name, c.notNull ? QStringLiteral("SET")
                                                               : QStringLiteral("DROP")));
        return;
    }
    // SQLite keeps any length in any column: only a change of kind, nullability or default
    // needs the table made again.
    for (const auto& info : db::dialect::columns(conn, table)) {
        if (info.name != c.name.toLower()) continue;
        if (info.type == db::dialect::columnType(engine, c) && info.notNull == c.notNull &&
            info.defaultText == def)
            return;
        rebuildSqliteTable(conn, tableAfterStep(table, step));
        return;
    }
}

void applySchema(QSqlDatabase conn, const Step& step)
{
    const Engine engine = db::dialect::engineOf(conn);
    for (const db::TableDef& created : step.creates) {
        // Indexes of the program's level may stand on columns a later step adds.
        const db::TableDef t = withoutLevelAdditions(created);
        if (!db::dialect::tableExists(conn, t.name)) {
            createTable(conn, t);
            continue;
        }
        for (const db::IndexDef& ix : t.indexes)
            db::execDirect(conn, ifNotExists(db::createIndexSql(engine, t.name, ix)));
    }
    for (const Alteration& a : step.alters) {
        switch (a.kind) {
        case Alteration::Kind::AddColumn:
            if (!db::dialect::columnExists(conn, a.table, a.column.name))
                db::execDirect(conn, db::addColumnSql(engine, a.table, a.column));
            break;
        case Alteration::Kind::ChangeColumn:
            changeColumn(conn, step.number, a.table, a.column);
            break;
        case Alteration::Kind::AddIndex:
            db::execDirect(conn, ifNotExists(db::createIndexSql(engine, a.table, a.index)));
            break;
        }
    }
}

// The columns that keep the level, which a database older than them gets before any step.
constexpr const char* kLevelColumns[] = {"upg_nr", "upg_data"};

}  // namespace

void ensureLevelColumns(QSqlDatabase conn)
{
    const QString companies = QStringLiteral("RSocietati");
    if (db::dialect::columnExists(conn, companies, QStringLiteral("upg_nr"))) return;
    const db::TableDef* t = table(companies);
    try {
        db::Transaction tx(conn);
        for (const char* c : kLevelColumns)
            db::execDirect(conn, db::addColumnSql(db::dialect::engineOf(conn), t->name,
                                                  *t->column(QLatin1String(c))));
        tx.commit();
    } catch (const db::DbError&) {
        // Another workstation may have added them a moment ago.
        if (!db::dialect::columnExists(conn, companies, QStringLiteral("upg_nr"))) throw;
    }
}

namespace {

// Every column of the shop's schema on PostgreSQL, by table, its type written as the catalogue
// writes it.
QHash<QString, QHash<QString, QString>> columnsOfTheShop(QSqlDatabase conn)
{
    QHash<QString, QHash<QString, QString>> present;
    db::Query q(conn, QStringLiteral("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) "
                                     "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                     "WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') "
                                     "AND a.attnum > 0 AND NOT a.attisdropped"));
    for (q.exec(); q.next();) {
        QString type = q.text(2);
        if (type.startsWith(QLatin1String("character varying")))
            type = QStringLiteral("varchar") + type.mid(int(qstrlen("character varying")));
        else if (type == QLatin1String("timestamp without time zone"))
            type = QStringLiteral("timestamp");
        present[q.text(0)].insert(q.text(1), type);
    }
    return present;
}

}  // namespace

QString columnUnknownToTheCatalogue(QSqlDatabase conn)
{
    const QHash<QString, QHash<QString, QString>> present = columnsOfTheShop(conn);
    for (const db::TableDef& t : catalogue()) {
        QStringList columns = present.value(t.name.toLower()).keys();
        columns.sort();
        for (const QString& c : columns)
            if (!t.column(c)) return t.name + '.' + c;
    }
    return QString();
}

QString backupShapeProblem(QSqlDatabase conn)
{
    const StoredLevel stored = storedLevel(conn);
    if (!stored.known) return QStringLiteral("nu contine nicio societate");
    QHash<QString, QHash<QString, QString>> present = columnsOfTheShop(conn);
    const bool atLevel = stored.level >= kLevel;
    const auto typeOf = [](const db::ColumnDef& c) { return db::dialect::columnType(Engine::Postgres, c); };
    // A column as the steps up to the backup's level made it; at the program's level also as the
    // level widened it, and those the level adds, where the backup has them.
    const auto columnProblem = [&](const QString& table, const db::ColumnDef& c, const db::ColumnDef* level,
                                   bool required) -> QString {
        const QHash<QString, QString>& columns = present[table.toLower()];
        const auto found = columns.constFind(c.name.toLower());
        if (found == columns.cend())
            return required ? QStringLiteral("lipseste coloana %1.%2").arg(table, c.name) : QString();
        if (*found == typeOf(c) || (level && *found == typeOf(*level))) return QString();
        return QStringLiteral("coloana %1.%2 este %3 in loc de %4").arg(table, c.name, *found, typeOf(level ? *level : c));
    };
    for (const db::TableDef& t : tablesOfTheSteps(stored.level)) {
        if (t.sqliteOnly) continue;
        if (!present.contains(t.name.toLower())) return QStringLiteral("lipseste tabela ") + t.name;
        const db::TableDef* current = atLevel ? table(t.name) : nullptr;
        for (const db::ColumnDef& c : t.columns) {
            // A database older than the level columns gets them before the steps.
            const bool levelColumn = t.name.compare(QLatin1String("RSocietati"), Qt::CaseInsensitive) == 0 &&
                                     std::any_of(std::begin(kLevelColumns), std::end(kLevelColumns),
                                                 [&](const char* l) { return c.name == QLatin1String(l); });
            const QString problem =
                columnProblem(t.name, c, current ? current->column(c.name) : nullptr, !levelColumn || stored.level > 0);
            if (!problem.isEmpty()) return problem;
        }
    }
    if (!atLevel) return QString();
    for (const db::TableDef& t : catalogue()) {
        if (t.sqliteOnly) continue;
        if (t.atLevel && !present.contains(t.name.toLower())) return QStringLiteral("lipseste tabela ") + t.name;
        for (const db::ColumnDef& c : t.columns)
            if (t.atLevel || c.addedAtLevel)
                if (const QString problem = columnProblem(t.name, c, nullptr, t.atLevel); !problem.isEmpty())
                    return problem;
    }
    return QString();
}

bool upgradesInTheClient(QSqlDatabase conn)
{
    return db::dialect::engineOf(conn) == Engine::Sqlite;
}

QString installerNeededText(int storedLevel)
{
    return QStringLiteral("Baza de date de pe server este la nivelul %1, iar programul cere nivelul %2.\n"
                          "Pe server, baza de date se actualizeaza numai cu programul de instalare (semtravo), "
                          "rulat de administratorul serverului. Rugati-l sa il ruleze, apoi intrati din nou "
                          "in aplicatie.\n"
                          "Pana atunci programul nu poate fi folosit si se inchide.")
        .arg(levelText(storedLevel), levelText(kLevel));
}

QString installerNeededForTablesText()
{
    return QStringLiteral("Baza de date de pe server nu are toate tabelele, coloanele si regulile cerute de program (nivelul %1).\n"
                          "Pe server, baza de date se actualizeaza numai cu programul de instalare (semtravo), "
                          "rulat de administratorul serverului. Rugati-l sa il ruleze, apoi intrati din nou "
                          "in aplicatie.\n"
                          "Pana atunci programul nu poate fi folosit si se inchide.")
        .arg(levelText(kLevel));
}

namespace {

// What the database holds, read at once: table, index and (SQLite) trigger names in lower case, and on
// PostgreSQL the shapes of the numeric columns ("table.column" -> "numeric(p,s)").
struct Present {
    QSet<QString> tables, indexes, triggers;
    QHash<QString, QString> numeric;
    QSet<QString> levelColumns;  // "table.column" of those added at the program's level
};

Present present(QSqlDatabase conn)
{
    const bool sqlite = db::dialect::engineOf(conn) == Engine::Sqlite;
    db::Query q(conn, sqlite ? QStringLiteral("SELECT type, lower(name) FROM sqlite_master "
                                              "WHERE type IN ('table', 'index', 'trigger')")
                             : QStringLiteral("SELECT 'table', lower(tablename) FROM pg_tables "
                                              "WHERE schemaname=current_schema() UNION ALL "
                                              "SELECT 'index', lower(indexname) FROM pg_indexes "
                                              "WHERE schemaname=current_schema() UNION ALL "
                                              "SELECT 'numeric', lower(table_name) || '.' || lower(column_name) "
                                              "|| '=numeric(' || numeric_precision || ',' || numeric_scale || ')' "
                                              "FROM information_schema.columns "
                                              "WHERE table_schema=current_schema() AND data_type='numeric'"));
    q.exec();
    Present p;
    while (q.next()) {
        const QString kind = q.text(0);
        if (kind == QLatin1String("table")) p.tables.insert(q.text(1));
        else if (kind == QLatin1String("index")) p.indexes.insert(q.text(1));
        else if (kind == QLatin1String("trigger")) p.triggers.insert(q.text(1));
        else if (const QString shape = q.text(1); shape.contains(QLatin1Char('=')))
            p.numeric.insert(shape.section(QLatin1Char('='), 0, 0), shape.section(QLatin1Char('='), 1));
    }
    for (const db::TableDef& t : catalogue())
        for (const db::ColumnDef& c : t.columns)
            if (c.addedAtLevel && p.tables.contains(t.name.toLower()) && db::dialect::columnExists(conn, t.name, c.name))
                p.levelColumns.insert(t.name.toLower() + QLatin1Char('.') + c.name.toLower());
    return p;
}

CatalogueGap gapOf(const Present& p, Engine engine)
{
    CatalogueGap gap;
    for (const db::TableDef& t : catalogue()) {
        if (t.sqliteOnly && engine != Engine::Sqlite) continue;
        if (!p.tables.contains(t.name.toLower())) {
            gap.tables << t.name;
            continue;
        }
        for (const db::IndexDef& ix : t.indexes)
            if (!p.indexes.contains(ix.name.toLower())) gap.indexes.push_back({t.name, ix});
        for (const db::ColumnDef& c : t.columns)
            if (c.addedAtLevel && !p.levelColumns.contains(t.name.toLower() + QLatin1Char('.') + c.name.toLower()))
                gap.added.push_back({t.name, c});
        // SQLite keeps any number in REAL: only PostgreSQL's numeric columns have a width.
        if (engine != Engine::Postgres) continue;
        for (const db::ColumnDef& c : t.columns) {
            if (!c.widenedAtLevel) continue;
            const auto stored = p.numeric.constFind(t.name.toLower() + QLatin1Char('.') + c.name.toLower());
            if (stored != p.numeric.cend() && *stored != db::dialect::columnType(engine, c))
                gap.columns.push_back({t.name, c});
        }
    }
    // The triggers keep columns of tables that are there or made now.
    const auto there = [&](const char* name) {
        return p.tables.contains(QLatin1String(name)) || gap.tables.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    if (engine == Engine::Sqlite && there("comenzi") && there("rclienti"))
        for (const Keeper& k : sqliteKeepers())
            if (!p.triggers.contains(k.name)) gap.triggers << k.name;
    return gap;
}

}  // namespace

namespace {

// Columns added at the program's level whose rows no one expression can fill (a row's value
// depends on the rows before it): code run once on the rows the database holds when the column
// is added, after the indexes, in the same transaction.
struct FillCode {
    const char* table;
    const char* column;
    void (*fill)(QSqlDatabase conn);
};
constexpr FillCode kFillCode[] = {
    {"RPlati_ref", "suma", &fillPaymentParts},
};

// Indexes of the program's level that a later column or index replaced: dropped when the database
// gets what replaces them (`by`, a column's or an index's name), so that no write keeps up an index
// nothing reads. The search by name read upper(denumire) until the registers kept it as a column;
// the orders by date took the number into their index, the unpaid invoices by due date the year,
// the orders waiting for commission the client, then the agent kept on the order (with it the
// embedded database's index of client rows those orders were checked in).
struct ReplacedIndex {
    const char* table;
    const char* by;
    const char* index;
};
constexpr ReplacedIndex kReplacedIndexes[] = {
    {"RClienti", "denumire_cautare", "IX_RClienti_cautare"},
    {"RProspecti", "denumire_cautare", "IX_RProspecti_cautare"},
    {"Comenzi", "IX_Comenzi_data_nr", "IX_Comenzi_data"},
    {"RFacturi", "IX_RFacturi_neincasate", "IX_RFacturi_neplatite"},
    {"Comenzi", "IX_Comenzi_comisionare_agent", "IX_Comenzi_comisionare"},
    {"Comenzi", "IX_Comenzi_comisionare_agent", "IX_Comenzi_comisionare_client"},
    {"Comenzi", "IX_Comenzi_comisionare_agent", "IX_RClienti_comisionare"},
};

// The A5 invoice form's table came empty from the older program, which never filled it: a company
// without any item of it gets the template's, as a company made by this program gets them.
void fillA5FormItems(QSqlDatabase conn)
{
    db::Query(conn, QStringLiteral("INSERT INTO Coord_FF_A5_soc (soc_fact, denumire, continut, y, x, detaliu) "
                                   "SELECT s.societate, t.denumire, COALESCE(t.continut, ''), t.y, t.x, t.detaliu "
                                   "FROM RSocietati s CROSS JOIN Coord_FF_A4 t WHERE NOT EXISTS "
                                   "(SELECT 1 FROM Coord_FF_A5_soc a WHERE a.soc_fact=s.societate)"))
        .exec();
}

}  // namespace

CatalogueGap missingFromCatalogue(QSqlDatabase conn)
{
    return gapOf(present(conn), db::dialect::engineOf(conn));
}

void ensureCatalogue(QSqlDatabase conn)
{
    if (missingFromCatalogue(conn).empty()) return;
    const Engine engine = db::dialect::engineOf(conn);
    db::Transaction tx(conn);
    // Read again under the write lock: another workstation may have made them meanwhile.
    const CatalogueGap gap = missingFromCatalogue(conn);
    for (const QString& name : gap.tables) {
        const db::TableDef* t = table(name);
        createTable(conn, *t);
        insertRows(conn, *t);
    }
    insertRowsWith(conn, gap.tables);
    // Columns before the indexes that may stand on them; the rows there get their values.
    for (const CatalogueGap::Column& c : gap.added) {
        db::execDirect(conn, db::addColumnSql(engine, c.table, c.column));
        if (!c.column.levelFill.isEmpty())
            db::execDirect(conn, QStringLiteral("UPDATE %1 SET %2=%3").arg(c.table, c.column.name, c.column.levelFill.arg(c.table)));
        for (const ReplacedIndex& r : kReplacedIndexes)
            if (c.table == QLatin1String(r.table) && c.column.name == QLatin1String(r.by))
                db::execDirect(conn, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(r.index)));
    }
    for (const CatalogueGap::Index& ix : gap.indexes) {
        db::execDirect(conn, ifNotExists(db::createIndexSql(engine, ix.table, ix.index)));
        for (const ReplacedIndex& r : kReplacedIndexes)
            if (ix.table == QLatin1String(r.table) && ix.index.name == QLatin1String(r.by))
                db::execDirect(conn, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(r.index)));
    }
    for (const Keeper& k : sqliteKeepers())
        if (gap.triggers.contains(k.name)) db::execDirect(conn, k.sql);
    // SQLite's planner takes an index without statistics for a better one than those it has
    // statistics of: in a database whose tables were analysed, the new indexes are analysed too.
    if (engine == Engine::Sqlite && db::dialect::tableExists(conn, QStringLiteral("sqlite_stat1")))
        for (const CatalogueGap::Index& ix : gap.indexes) db::execDirect(conn, QStringLiteral("ANALYZE ") + ix.index.name);
    for (const CatalogueGap::Column& c : gap.columns)
        alterColumnType(conn, c.table, c.column.name, db::dialect::columnType(engine, c.column), false);
    for (const CatalogueGap::Column& c : gap.added)
        for (const FillCode& f : kFillCode)
            if (c.table == QLatin1String(f.table) && c.column.name == QLatin1String(f.column)) f.fill(conn);
    // An older program kept no counters for the years it started (or none at all): every company
    // and year with rows gets them now, once, with what the program adds to the catalogue.
    fillCounters(conn);
    fillA5FormItems(conn);
    tx.commit();
}

int alignPaymentClients(QSqlDatabase conn)
{
    // The invoices a payment settles; the payment takes the client of the earliest that exists.
    const QString settled = QStringLiteral(
        "FROM RPlati_ref r JOIN RFacturi f ON f.societate=r.societate AND f.data_doc=r.fdata_doc "
        "AND f.serie_doc=r.fserie_doc AND f.nr_doc=r.fnr_doc "
        "WHERE r.societate=RPlati.societate AND r.ex_fin=RPlati.ex_fin AND r.tip=RPlati.tip "
        "AND r.data_doc=RPlati.data_doc AND r.serie_doc=RPlati.serie_doc AND r.nr_doc=RPlati.nr_doc");
    const QString client = QStringLiteral("(SELECT f.client ") + settled +
                           QStringLiteral(" ORDER BY f.data_doc, f.serie_doc, f.nr_doc, f.ex_fin LIMIT 1)");
    // Only the payments whose client differs are written: a second run rewrites nothing.
    db::Query q(conn, QStringLiteral("UPDATE RPlati SET client=") + client + QStringLiteral(" WHERE EXISTS (SELECT 1 ") +
                          settled + QStringLiteral(") AND COALESCE(client, '')<>COALESCE(") + client +
                          QStringLiteral(", '')"));
    q.exec();
    return q.rowsAffected();
}

void createBaseSchema(QSqlDatabase conn)
{
    createTables(conn, baseCatalogue());
}

void createCurrentSchema(QSqlDatabase conn)
{
    createTables(conn, catalogue());
}

void runStep(QSqlDatabase conn, const Step& step)
{
    db::Transaction tx(conn);
    applySchema(conn, step);
    if (step.data) {
        StepContext ctx(conn);
        step.data(ctx);
    }
    db::Query(conn, QStringLiteral("UPDATE RSocietati SET upg_nr=?, upg_data=? WHERE upg_nr<?"))
        .exec({step.number, QDate::currentDate(), step.number});
    tx.commit();
}

UpgradeResult upgrade(QSqlDatabase conn, int fromLevel,
                      const std::function<void(const Step&)>& beforeStep)
{
    UpgradeResult result;
    result.lastCompleted = fromLevel;
    try {
        ensureLevelColumns(conn);
    } catch (const db::DbError& e) {
        result.failedStep = -1;
        result.error = e.text();
        return result;
    }
    for (const Step& step : steps()) {
        if (step.number <= fromLevel) continue;
        if (beforeStep) beforeStep(step);
        try {
            runStep(conn, step);
        } catch (const db::DbError& e) {
            result.failedStep = step.number;
            result.error = e.text();
            return result;
        }
        result.lastCompleted = step.number;
    }
    return result;
}

}  // namespace schema
