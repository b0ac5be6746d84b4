#pragma once
// The numbered upgrade steps that bring a database from the base schema to the program's level.
// A step's schema changes are data (tables it creates, columns and indexes it adds, shapes it
// changes); its row changes are code. The catalogue at the program's level is the base schema
// with every step applied.

#include "platform/Db.h"
#include "platform/TableDef.h"

#include <functional>
#include <initializer_list>

namespace schema {

struct Alteration {
    enum class Kind { AddColumn, ChangeColumn, AddIndex };
    Kind kind = Kind::AddColumn;
    QString table;
    db::ColumnDef column;  // AddColumn: the new column; ChangeColumn: the column's new shape
    db::IndexDef index;    // AddIndex
};

Alteration addColumn(const QString& table, const db::ColumnDef& column);
// The column keeps its name and place; type, length, nullability and default become those given.
Alteration changeColumn(const QString& table, const db::ColumnDef& column);
Alteration addIndex(const QString& table, const db::IndexDef& index);

// What a step's row changes work with: the runner's connection, inside the step's transaction.
// Every value is bound.
class StepContext {
public:
    explicit StepContext(QSqlDatabase conn);

    QSqlDatabase conn;
    db::Engine engine;

    int exec(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});
    bool exists(const QString& sql, std::initializer_list<QVariant> values = {});
    // Codes of every company, in code order.
    QStringList companies();
    // Inserts the row unless a row with the same values in the first keyColumns columns exists,
    // so that running a step again adds nothing twice.
    void insertIfMissing(const QString& table, const QStringList& columns, const QVariantList& values,
                         int keyColumns = 1);
};

struct Step {
    int number = 0;
    QString what;                           // one line: what the step brings
    std::vector<db::TableDef> creates;      // tables as the step creates them
    std::vector<Alteration> alters;         // changes to tables that exist
    std::function<void(StepContext&)> data; // row changes; safe to run again
};

// Every step, in the order they run.
const std::vector<Step>& steps();

std::vector<Step> steps1to8();
std::vector<Step> steps9to18();
std::vector<Step> steps19to210();

}  // namespace schema
