#pragma once
// The columns a database keeps from another table's row (db::ColumnDef::keptByDatabase): an
// order's agent_client is its client row's agent. Triggers on both tables keep it from every
// write of either (a window's, the allocation's, a year's copy, a statement typed on the server)
// and overrule a write of the column itself. On the embedded database they come with the
// catalogue (schema::ensureCatalogue makes any missing); on the server with its rules, which the
// installer makes (the functions run as the tables' owner, so a row the writer's policies hide
// is kept too).

#include <QString>
#include <QStringList>

#include <vector>

namespace schema {

struct Keeper {
    QString name;  // the trigger's name (lower case), as the engine lists it
    QString sql;   // what makes it
};

// The embedded database's triggers.
std::vector<Keeper> sqliteKeepers();

// The server's: its functions and triggers, each statement made again as it stands.
QStringList serverKeepers();
// The server's functions of them, as their signatures ("public.f()").
QStringList serverKeeperFunctions();

}  // namespace schema
