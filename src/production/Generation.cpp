#include "production/Generation.h"

#include "crm/ClientRules.h"
#include "documents/DocumentRows.h"
#include "platform/Db.h"

namespace production {

const QStringList& notTakenFromAnOrder()
{
    static const QStringList columns = {"termen",         "inregistrat",   "validare_com",  "reclam",
                                        "data_design_inc", "data_design_sf", "validare_des",  "data_prod_inc",
                                        "data_prod_sf",    "validare_exe",   "data_livrare",  "factura",
                                        "comis",           "comision_final", "val_comision",  "de_facturat"};
    return columns;
}

qint64 proposedNumber(QSqlDatabase conn, const Scope& scope)
{
    return documents::proposedNumber(conn, Side::Order, scope);
}

DocumentKey generateOrder(QSqlDatabase conn, Side from, const DocumentKey& source, const QDate& date)
{
    db::Transaction tx(conn);
    // The client's row first, as every save of its rows takes it (the order's insert holds it too):
    // a rename of the client writing its name into the source waits for this, or this for it.
    crm::holdClientOf(conn, source.company, source.year, documents::headerTable(from),
                      documents::kKeyWhere,
                      {source.company, source.year, source.date, source.number});
    // Held until the commit: a deletion or a sheet's save of the source waits, so what is copied
    // is one state of it. The same statement names the technologies it has rows of.
    const std::optional<documents::HeldDocument> held = documents::holdDocument(conn, from, source);
    if (!held) throw values::Refused(values::kGoneMeanwhile);
    const DocumentKey target{source.company, source.year, date, documents::takeNumber(conn, Side::Order, source.scope())};

    documents::CopyRule header;
    if (from == Side::Offer)
        header.set.insert(QStringLiteral("validare_com"), QStringLiteral("0"));
    else
        header.leftOut = notTakenFromAnOrder();
    try {
        if (documents::copyRow(conn, documents::headerTable(from), source, documents::headerTable(Side::Order), target,
                               header) == 0)
            throw values::Refused(values::kGoneMeanwhile);
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey) throw OrderExists(target.number);
        throw;
    }
    std::vector<const documents::Technology*> technologies;
    for (const documents::RowTotals& r : held->rows) technologies.push_back(r.technology);
    documents::copyRows(conn, from, source, Side::Order, target, technologies);
    tx.commit();
    return target;
}

QString generatedMessage(Side from, qint64 number, const QString& dateText, const QString& client)
{
    QString text = QStringLiteral("S-a generat comanda nr. %1 / %2 pentru clientul %3").arg(number).arg(dateText, client);
    if (from == Side::Order) text += QStringLiteral(".\n(Pentru vizualizare, ordonati lista de comenzi.)");
    return text;
}

QString existsMessage(qint64 number)
{
    return QStringLiteral("Exista comanda nr. %1!").arg(number);
}

}  // namespace production
