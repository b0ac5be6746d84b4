#include "schema/Catalogue.h"
#include "schema/AddedTables.h"
#include "schema/TechnologyTables.h"

#include "core/Technologies.h"
#include "platform/Db.h"
#include "schema/BaseTables.h"
#include "schema/Steps.h"

#include <algorithm>
#include <stdexcept>

using namespace db;

namespace schema {

namespace {

TableDef* find(std::vector<TableDef>& tables, const QString& name)
{
    for (TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

TableDef& mustFind(std::vector<TableDef>& tables, const QString& name, int step)
{
    if (TableDef* t = find(tables, name)) return *t;
    throw std::logic_error(QStringLiteral("step %1 alters the unknown table %2")
                               .arg(step)
                               .arg(name)
                               .toStdString());
}

// Applies one step's schema changes to the described tables, keeping each column's history.
void apply(std::vector<TableDef>& tables, const Step& step)
{
    for (TableDef t : step.creates) {
        t.createdAt = step.number;
        for (ColumnDef& c : t.columns) c.addedAt = step.number;
        for (IndexDef& ix : t.indexes) ix.createdAt = step.number;
        if (find(tables, t.name))
            throw std::logic_error(("step creates an existing table " + t.name).toStdString());
        tables.push_back(std::move(t));
    }
    for (const Alteration& a : step.alters) {
        TableDef& t = mustFind(tables, a.table, step.number);
        switch (a.kind) {
        case Alteration::Kind::AddColumn: {
            ColumnDef c = a.column;
            c.addedAt = step.number;
            t.columns.push_back(c);
            break;
        }
        case Alteration::Kind::ChangeColumn: {
            ColumnDef* c = nullptr;
            for (ColumnDef& col : t.columns)
                if (col.name.compare(a.column.name, Qt::CaseInsensitive) == 0) c = &col;
            if (!c)
                throw std::logic_error(("step changes an unknown column " + a.table + '.' +
                                        a.column.name).toStdString());
            if (!c->before) c->before = c->shape();
            const bool chosen = c->chosen;
            *c = c->withShape(a.column.shape());
            c->chosen = chosen || a.column.chosen;
            c->changedAt = step.number;
            break;
        }
        case Alteration::Kind::AddIndex: {
            IndexDef ix = a.index;
            ix.createdAt = step.number;
            t.indexes.push_back(ix);
            break;
        }
        }
    }
}

// Before the program's level a table has only the columns and indexes of the steps.
void dropLevelAdditions(std::vector<TableDef>& tables)
{
    for (TableDef& t : tables) t = withoutLevelAdditions(t);
}

void widen(ColumnDef& c, int precision, int scale)
{
    if (c.type != ColType::Amount) return;
    // Only ever wider: a stored value keeps every digit it has.
    const int whole = std::max(c.precision - c.scale, precision - scale);
    c.scale = std::max(c.scale, scale);
    c.precision = whole + c.scale;
    c.widenedAtLevel = true;
}

bool startsWith(const QString& name, const char* prefix)
{
    return name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// A technology's final price, as its description names it (digital's is pret_TIP).
bool isFinalPrice(const QString& column)
{
    for (const core::Technology& t : core::technologies())
        if (t.finalPrice == column) return true;
    return false;
}

// What the sheets compute and the shop types needs room the older shapes lack: the computed
// price and the correction keep 4 decimals (the final price, to the cent, is what is summed),
// the finishing labour is not rounded, and whole-run labour prices reach thousands. The computed
// price, the correction and the final price keep as many whole digits on every technology's rows
// as the header's totals, so a correction a sheet takes on one technology it takes on all.
void widenAtLevel(std::vector<TableDef>& tables)
{
    for (TableDef& t : tables) {
        const bool document = startsWith(t.name, "Oferte") || startsWith(t.name, "Comenzi");
        const bool finishing = t.name.endsWith(QLatin1String("_TIP_fin"), Qt::CaseInsensitive);
        const bool digital = t.name.endsWith(QLatin1String("_TIP_dig"), Qt::CaseInsensitive);
        const bool labourGrid = QStringList{"PMan_tip", "PMan_tip_cul_dig", "PMan_tam", "PMan_ser"}.contains(
            t.name, Qt::CaseInsensitive);
        for (ColumnDef& c : t.columns) {
            if (c.type != ColType::Amount) continue;
            const QString& n = c.name;
            if (document && (n == QLatin1String("pret") || n == QLatin1String("cor_pret"))) widen(c, 17, 4);
            if (document && isFinalPrice(n)) widen(c, 15, 2);
            if (document && (n == QLatin1String("pret") || n == QLatin1String("cor_pret") ||
                             n == QLatin1String("pret_com") || isFinalPrice(n)))
                c.mayBeNegative = true;
            if (document && n == QLatin1String("man_fin")) widen(c, 15, 4);
            if (finishing && startsWith(n, "pret")) widen(c, 15, 4);
            if (digital && (n == QLatin1String("manopera") || n == QLatin1String("pret_film") ||
                            n == QLatin1String("pret_taiere")))
                widen(c, 15, 4);
            if (labourGrid && startsWith(n, "cul")) widen(c, 15, 4);
        }
    }
}

std::vector<TableDef> stepsApplied(int last)
{
    std::vector<TableDef> tables = base::allTables();
    for (const Step& s : steps()) {
        if (s.number > last) break;
        apply(tables, s);
    }
    return tables;
}

std::vector<TableDef> afterStep(int last)
{
    std::vector<TableDef> tables = stepsApplied(last);
    if (last < kLevel) {
        dropLevelAdditions(tables);
        return tables;
    }
    widenAtLevel(tables);
    // A column added at the program's level comes after every step's, where a database that
    // reached the level before gets it.
    for (TableDef& t : tables)
        std::stable_partition(t.columns.begin(), t.columns.end(), [](const ColumnDef& c) { return !c.addedAtLevel; });
    return tables;
}

}  // namespace

std::vector<TableDef> base::allTables()
{
    std::vector<TableDef> t;
    shellAndMasters(t);
    clientsAndDocuments(t);
    technologyRows(t);
    priceTables(t);
    invoicingAndReports(t);
    return t;
}

namespace {

// Room for the tables a test adds, so that a table's address never changes.
constexpr size_t kRoomForAdded = 32;

// The technologies that declared their tables, built-in ones first.
std::vector<TechnologyTables>& declared()
{
    static std::vector<TechnologyTables> d;
    return d;
}

std::vector<TableDef>& tablesAtLevel()
{
    static std::vector<TableDef> tables = [] {
        std::vector<TableDef> t = afterStep(kLevel);
        for (const TechnologyTables& d : builtInTechnologies()) {
            for (TableDef& own : tablesOf(d)) {
                if (find(t, own.name))
                    throw std::logic_error(("a technology declares an existing table " + own.name).toStdString());
                t.push_back(std::move(own));
            }
            declared().push_back(d);
        }
        t.reserve(t.size() + kRoomForAdded);
        return t;
    }();
    return tables;
}

}  // namespace

std::vector<TableDef> tablesOf(const TechnologyTables& d)
{
    const core::Technology* t = core::technologyCoded(d.code);
    if (!t) throw std::logic_error(("tables of a technology without a description: " + d.code).toStdString());
    // Its rows are held to what the level gives every technology's rows.
    std::vector<TableDef> tables = twinTables(t->suffix, d.columns);
    widenAtLevel(tables);
    for (TableDef p : d.prices) {
        p.yearly = p.carried = true;
        tables.push_back(std::move(p));
    }
    for (TableDef& own : tables) own.atLevel = true;
    return tables;
}

void declareTechnology(const TechnologyTables& d)
{
    for (TableDef& t : tablesOf(d)) addTable(std::move(t));
    declared().push_back(d);
}

std::vector<DefaultRow> rowsWith(const QString& table)
{
    catalogue();  // the built-in declarations come with it
    auto same = [&table](const QString& name) { return name.compare(table, Qt::CaseInsensitive) == 0; };
    auto flag = [](bool on) { return on ? QStringLiteral("D") : QStringLiteral("N"); };
    std::vector<DefaultRow> rows;
    for (const TechnologyTables& d : declared()) {
        const core::Technology& t = *core::technologyCoded(d.code);
        if (same(QStringLiteral("Oferte_") + t.suffix)) {
            rows.push_back({QStringLiteral("Tehnologii"), {"tehnologie", "manopera", "materiale"},
                            {t.name, flag(t.labourEditor), flag(t.materialEditor)}});
            rows.insert(rows.end(), d.defaultRows.begin(), d.defaultRows.end());
        }
        for (const TableDef& p : d.prices)
            if (same(p.name)) rows.push_back({QStringLiteral("CTabele"), {"tabel"}, {p.name}});
    }
    return rows;
}

const std::vector<TableDef>& catalogue()
{
    return tablesAtLevel();
}

const TableDef& addTable(TableDef table)
{
    std::vector<TableDef>& tables = tablesAtLevel();
    Q_ASSERT(tables.size() < tables.capacity() && !schema::table(table.name));
    tables.push_back(std::move(table));
    return tables.back();
}

const std::vector<TableDef>& baseCatalogue()
{
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> t = base::allTables();
        dropLevelAdditions(t);
        // The list of carried tables names every table the year change copies, also those that
        // later steps create: a name stands for a table once it exists.
        if (TableDef* carried = find(t, QStringLiteral("CTabele")))
            for (const TableDef& c : catalogue())
                if (c.carried) carried->baseRows.push_back({c.name});
        return t;
    }();
    return tables;
}

const TableDef* table(const QString& name)
{
    for (const TableDef& t : catalogue())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

TableDef withoutLevelAdditions(TableDef table)
{
    std::erase_if(table.indexes, [](const IndexDef& ix) { return ix.atLevel; });
    std::erase_if(table.columns, [](const ColumnDef& c) { return c.addedAtLevel; });
    return table;
}

std::vector<TableDef> tablesOfTheSteps(int step)
{
    std::vector<TableDef> tables = stepsApplied(step);
    dropLevelAdditions(tables);
    return tables;
}

TableDef tableAfterStep(const QString& name, int step)
{
    std::vector<TableDef> tables = afterStep(step);
    if (TableDef* t = find(tables, name)) return *t;
    throw std::logic_error(("no table " + name + " after the step").toStdString());
}

std::vector<CompanyTable> companyTables(db::Engine engine)
{
    std::vector<CompanyTable> kept;
    for (const db::TableDef& t : catalogue()) {
        if (t.sqliteOnly && engine != db::Engine::Sqlite) continue;
        if (companySettingsTables().contains(t.name, Qt::CaseInsensitive)) continue;
        // Invoices and order side rows also name a billing company in soc_fact; they belong to
        // the company in their societate.
        if (t.column(QStringLiteral("societate"))) kept.push_back({t.name, QStringLiteral("societate")});
        else if (t.column(QStringLiteral("soc_fact"))) kept.push_back({t.name, QStringLiteral("soc_fact")});
    }
    return kept;
}

const QStringList& companySettingsTables()
{
    static const QStringList tables{QStringLiteral("RSetari"), QStringLiteral("PSetari")};
    return tables;
}

}  // namespace schema
