#include "schema/KeptColumns.h"

#include "platform/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/ServerRules.h"

#include <stdexcept>

namespace schema {

namespace {

// The client row's agent read for an order row named `row` ("%1" of the column's fill).
QString agentOf(const QString& row)
{
    const db::TableDef* orders = table(QStringLiteral("Comenzi"));
    const db::ColumnDef* kept = orders ? orders->column(QStringLiteral("agent_client")) : nullptr;
    if (!kept || !kept->keptByDatabase) throw std::logic_error("Comenzi.agent_client is not kept by the database");
    return kept->levelFill.arg(row);
}

// The transaction lock of a company and year (`row`: NEW), which an order of a client with no row
// holds shared and a client row made or moved there takes alone. One lock for the register, not
// one per client: the server's lock table is shared and bounded, and a year's copy writes tens of
// thousands of clients in one transaction. Client rows are made one at a time (their numbering
// serialises them), so what this holds up is an order of a client not on file, for as long as a
// client is being made in its register.
QString keyLock(const QString& row)
{
    return QStringLiteral("hashtext('kavro_agent_client'), hashtext(concat_ws('|', %1.societate, %1.ex_fin))").arg(row);
}

// The orders of a client row's key (`row`: NEW or OLD).
QString ordersOfClient(const QString& row)
{
    return QStringLiteral("societate=%1.societate AND ex_fin=%1.ex_fin AND client=%1.client").arg(row);
}

}  // namespace

std::vector<Keeper> sqliteKeepers()
{
    const QString own = agentOf(QStringLiteral("Comenzi"));
    // An order written: its own row set from its client row, when it differs (a write that names
    // the column and leaves it right, as the updates below do, costs one look). A client row
    // written: the orders of its old key and of its new one, those not right yet.
    const QString followClient =
        QStringLiteral("UPDATE Comenzi SET agent_client=%1 WHERE %2 AND agent_client IS NOT %1;").arg(own);
    return {
        {QStringLiteral("tr_comenzi_agent_client_nou"),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_Comenzi_agent_client_nou AFTER INSERT ON Comenzi "
                        "WHEN NEW.agent_client IS NOT %1 BEGIN UPDATE Comenzi SET agent_client=%2 "
                        "WHERE rowid=NEW.rowid; END")
             .arg(agentOf(QStringLiteral("NEW")), own)},
        {QStringLiteral("tr_comenzi_agent_client"),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_Comenzi_agent_client AFTER UPDATE OF societate, ex_fin, "
                        "client, agent_client ON Comenzi WHEN NEW.agent_client IS NOT %1 BEGIN UPDATE Comenzi "
                        "SET agent_client=%2 WHERE rowid=NEW.rowid; END")
             .arg(agentOf(QStringLiteral("NEW")), own)},
        {QStringLiteral("tr_rclienti_agent_comenzi_nou"),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_RClienti_agent_comenzi_nou AFTER INSERT ON RClienti "
                        "BEGIN %1 END")
             .arg(followClient.arg(ordersOfClient(QStringLiteral("NEW"))))},
        {QStringLiteral("tr_rclienti_agent_comenzi_sters"),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_RClienti_agent_comenzi_sters AFTER DELETE ON RClienti "
                        "BEGIN %1 END")
             .arg(followClient.arg(ordersOfClient(QStringLiteral("OLD"))))},
        {QStringLiteral("tr_rclienti_agent_comenzi"),
         QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_RClienti_agent_comenzi AFTER UPDATE OF societate, ex_fin, "
                        "client, agent ON RClienti WHEN OLD.agent IS NOT NEW.agent OR OLD.societate IS NOT "
                        "NEW.societate OR OLD.ex_fin IS NOT NEW.ex_fin OR OLD.client IS NOT NEW.client "
                        "BEGIN %1 %2 END")
             .arg(followClient.arg(ordersOfClient(QStringLiteral("OLD"))),
                  followClient.arg(ordersOfClient(QStringLiteral("NEW"))))},
    };
}

QStringList serverKeeperFunctions()
{
    return {QStringLiteral("public.kavro_agent_client()"), QStringLiteral("public.kavro_agent_comenzi()")};
}

QStringList serverKeepers()
{
    // The functions name every table by its schema (their search_path holds none of ours).
    const auto agent = [](const QString& row) {
        return agentOf(row).replace(QLatin1String("FROM RClienti "), QLatin1String("FROM public.rclienti "));
    };
    // The client row read locked (FOR SHARE): a move or deletion of the client waits for the
    // order's transaction, or the order for the move's and reads the row as it left it. With no
    // client row the order holds its register's lock, shared, and reads again after: a client row
    // made at that key meanwhile waits for the order, or the order for it.
    QString locked = agent(QStringLiteral("NEW"));
    locked.insert(locked.size() - 1, QLatin1String(" FOR SHARE"));
    QStringList out;
    // An order written: its own row set from its client row, whatever the statement said. It
    // takes a snapshot for each read (VOLATILE), so a read after a wait sees what it waited for.
    // An order written for a client (new, or given another) whose row was there when it began
    // and is gone once the order may lock it was deleted meanwhile: the order is refused, as the
    // deletion would have been had the order come first.
    out << db::dialect::withFunctionSettings(QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_agent_client() RETURNS trigger
LANGUAGE plpgsql VOLATILE SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  client_scris boolean := TG_OP = 'INSERT';
  vazut boolean := EXISTS %ROW%;
BEGIN
  IF NOT client_scris THEN
    client_scris := (OLD.societate, OLD.ex_fin, OLD.client) IS DISTINCT FROM (NEW.societate, NEW.ex_fin, NEW.client);
  END IF;
  NEW.agent_client := %LOCKED%;
  IF NEW.agent_client IS NULL AND NOT EXISTS %ROW% THEN
    IF vazut AND client_scris THEN
      RAISE EXCEPTION '%', %CLIENTGONE% USING ERRCODE = 'KV012';
    END IF;
    PERFORM pg_advisory_xact_lock_shared(%KEYLOCK%);
    NEW.agent_client := %LOCKED%;
  END IF;
  RETURN NEW;
END
$body$)SQL"))
               .replace(QLatin1String("%LOCKED%"), locked)
               .replace(QLatin1String("%ROW%"), agent(QStringLiteral("NEW")))
               .replace(QLatin1String("%CLIENTGONE%"), serverrules::quoted(serverrules::kClientGone))
               .replace(QLatin1String("%KEYLOCK%"), keyLock(QStringLiteral("NEW")));
    // A client row written: the orders of its new key take its agent; those of a key it left
    // (deleted, or its key changed) what a client row of that key holds now. A row made at a key,
    // or moved to one, first waits for the orders being written there (the key's lock).
    out << db::dialect::withFunctionSettings(QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION public.kavro_agent_comenzi() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER %SETTINGS% AS $body$
DECLARE
  mutat boolean := TG_OP = 'UPDATE' AND (OLD.societate, OLD.ex_fin, OLD.client)
                                        IS DISTINCT FROM (NEW.societate, NEW.ex_fin, NEW.client);
BEGIN
  IF TG_OP = 'DELETE' OR mutat THEN
    UPDATE public.comenzi o SET agent_client = %AGENT%
     WHERE o.societate = OLD.societate AND o.ex_fin = OLD.ex_fin AND o.client = OLD.client
       AND o.agent_client IS DISTINCT FROM %AGENT%;
  END IF;
  IF TG_OP = 'INSERT' OR mutat THEN
    PERFORM pg_advisory_xact_lock(%KEYLOCK%);
  END IF;
  IF TG_OP <> 'DELETE' THEN
    UPDATE public.comenzi o SET agent_client = NEW.agent
     WHERE o.societate = NEW.societate AND o.ex_fin = NEW.ex_fin AND o.client = NEW.client
       AND o.agent_client IS DISTINCT FROM NEW.agent;
  END IF;
  RETURN NULL;
END
$body$)SQL"))
               .replace(QLatin1String("%AGENT%"), agent(QStringLiteral("o")))
               .replace(QLatin1String("%KEYLOCK%"), keyLock(QStringLiteral("NEW")));
    const auto trigger = [](const QString& name, const QString& when, const QString& table, const QString& function,
                            const QString& condition) {
        return QStringLiteral("CREATE OR REPLACE TRIGGER %1 %2 ON public.%3 FOR EACH ROW %4EXECUTE FUNCTION public.%5()")
            .arg(name, when, table, condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(condition),
                 function);
    };
    const QString keyOrAgent = QStringLiteral(
        "OLD.societate IS DISTINCT FROM NEW.societate OR OLD.ex_fin IS DISTINCT FROM NEW.ex_fin "
        "OR OLD.client IS DISTINCT FROM NEW.client OR OLD.%1 IS DISTINCT FROM NEW.%1");
    out << trigger(QStringLiteral("kavro_agent_client"), QStringLiteral("BEFORE INSERT"), QStringLiteral("comenzi"),
                   QStringLiteral("kavro_agent_client"), {});
    out << trigger(QStringLiteral("kavro_agent_client_mutat"),
                   QStringLiteral("BEFORE UPDATE OF societate, ex_fin, client, agent_client"), QStringLiteral("comenzi"),
                   QStringLiteral("kavro_agent_client"), keyOrAgent.arg(QStringLiteral("agent_client")));
    out << trigger(QStringLiteral("kavro_agent_comenzi"), QStringLiteral("AFTER INSERT OR DELETE"),
                   QStringLiteral("rclienti"), QStringLiteral("kavro_agent_comenzi"), {});
    out << trigger(QStringLiteral("kavro_agent_comenzi_mutat"), QStringLiteral("AFTER UPDATE OF societate, ex_fin, client, agent"),
                   QStringLiteral("rclienti"), QStringLiteral("kavro_agent_comenzi"), keyOrAgent.arg(QStringLiteral("agent")));
    return out;
}

}  // namespace schema
