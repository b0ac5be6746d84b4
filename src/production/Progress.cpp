#include "production/Progress.h"

#include "documents/DocumentRows.h"
#include "masters/Records.h"
#include "schema/Accounts.h"
#include "schema/Catalogue.h"
#include "schema/ServerRules.h"

namespace production {

namespace {

using documents::Side;

const QString kOrders = QStringLiteral("Comenzi");

masters::RecordStore orders()
{
    return masters::RecordStore({kOrders, true, {QStringLiteral("data_com"), QStringLiteral("nr_com")}});
}

// A typed box's stored value; a refusal names the box so the window brings the user there.
QVariant typedValue(const char* column, const QString& text, const QString& label, const char* box)
{
    try {
        return values::toValue(*schema::table(kOrders)->column(QLatin1String(column)), text, label);
    } catch (const values::Refused& r) {
        throw values::Refused(r.message, r.title, r.icon, QLatin1String(box));
    }
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

std::optional<LoadedOrder> loadOrder(QSqlDatabase conn, const DocumentKey& key)
{
    std::optional<Record> header = documents::loadDocument(conn, Side::Order, key);
    if (!header) return std::nullopt;
    LoadedOrder out;
    out.key = key;
    out.header = std::move(*header);
    // The order's own year: an order of an earlier year lists its technologies too.
    const QStringList found = documents::readTotals(conn, Side::Order, key, 0).technologies;
    for (const documents::Technology& t : documents::technologies())
        if (found.contains(t.name)) out.technologies << t.name;
    // The author's mark in the order's company and year; of two marks of one user, the first.
    db::Query mark(conn, QStringLiteral("SELECT agent, nume, prenume FROM RAgenti WHERE ex_fin=? AND utiliz=? AND societate=?"));
    mark.exec({key.year, out.header.value(QStringLiteral("utiliz")).toString().trimmed(), key.company});
    std::optional<qint64> first;
    while (mark.next()) {
        const qint64 agent = mark.value(0).toLongLong();
        if (first && *first <= agent) continue;
        first = agent;
        out.author = (mark.text(1).trimmed() + QLatin1Char(' ') + mark.text(2).trimmed()).trimmed();
    }
    return out;
}

QStringList progressColumns(Mode mode)
{
    switch (mode) {
    // The columns a server leaves to production's rights (the stages of an order).
    case Mode::Design:
        return schema::serverrules::designColumns();
    case Mode::Production:
        return schema::serverrules::productionColumns();
    case Mode::None:
        break;
    }
    return {};
}

Record progressValues(Mode mode, const TypedProgress& typed)
{
    Record v;
    if (mode == Mode::Design) {
        v["data_design_inc"] = typedValue("data_design_inc", typed.start, "Design - data inceput", "TxtDesignDataInc");
        v["data_design_sf"] = typedValue("data_design_sf", typed.end, "Design - data sfarsit", "TxtDesignDataSf");
        v["validare_des"] = flag(typed.done);
        // The column keeps "0" for no file, as a new order starts it.
        const QVariant file = typedValue("fisier_design", typed.designFile, "Fisier design", "TxtDesignFisDes");
        v["fisier_design"] = file.toString().isEmpty() ? QStringLiteral("0") : file;
    } else if (mode == Mode::Production) {
        v["data_prod_inc"] = typedValue("data_prod_inc", typed.start, "Productie - data inceput", "TxtProdDataInc");
        v["data_prod_sf"] = typedValue("data_prod_sf", typed.end, "Productie - data sfarsit", "TxtProdDataSf");
        v["validare_exe"] = flag(typed.done);
    }
    return v;
}

void saveProgress(QSqlDatabase conn, Mode mode, const DocumentKey& key, const Record& loaded, const TypedProgress& typed,
                  const QString& user)
{
    if (mode == Mode::None) return;
    const Record values = progressValues(mode, typed);
    const QStringList columns = progressColumns(mode);
    db::Transaction tx(conn);
    // The code as it stands now: a right taken away since the window opened counts.
    if (mode == Mode::Production && !frameAccess(accounts::accessCode(conn, user)).production)
        throw values::Refused(kNoProductionRight);
    const masters::RecordStore store = orders();
    Record compared;
    for (const QString& c : columns)
        if (loaded.contains(c)) compared.insert(c, loaded.value(c));
    store.lockUnchanged(conn, key.scope(), {key.date, key.number}, compared, columns);
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral("=?");
    db::Query upd(conn, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(kOrders, sets.join(QStringLiteral(", ")), documents::kKeyWhere));
    int at = 0;
    for (const QString& c : columns) upd.bind(at++, values.value(c));
    documents::bindKey(upd, at, key);
    upd.run();
    tx.commit();
}

}  // namespace production
