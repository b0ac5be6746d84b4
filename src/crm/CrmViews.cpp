#include "crm/CrmViews.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "platform/Dialect.h"
#include "schema/ServerRules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace crm::views {

// ---- Rights ----

CrmRole crmRole(const QString& user, const std::optional<QString>& code)
{
    if (user == QLatin1String("ADMIN")) return CrmRole::Supervisor;
    if (!code) return CrmRole::Least;
    if (*code == QLatin1String("S")) return CrmRole::Supervisor;
    if (*code == QLatin1String("A")) return CrmRole::Agent;
    if (*code == QLatin1String("F")) return CrmRole::Invoicing;
    return CrmRole::Least;
}

QStringList disabledButtons(CrmRole role)
{
    static const QStringList agent = {"CmdProfitDetaliu", "CmdAgenti",    "CmdGeneral",
                                      "CmdComision",      "CmdFurnizori", "CmdUrmFacturi"};
    static const QStringList invoicing = {"CmdProfitDetaliu", "CmdAgenti",   "CmdGeneral",
                                          "CmdComision",      "CmdProspecti", "CmdClienti",
                                          "CmdContacte",      "CmdOferte",    "CmdComenzi"};
    switch (role) {
    case CrmRole::Supervisor: return {};
    case CrmRole::Agent: return agent;
    case CrmRole::Invoicing: return invoicing;
    case CrmRole::Least: {
        QStringList both = agent;
        for (const QString& b : invoicing)
            if (!both.contains(b)) both << b;
        return both;
    }
    }
    return {};
}

const QStringList& allButtons()
{
    static const QStringList buttons = {
        "CmdGeneral",       "CmdAgenti",    "CmdProspecti",   "CmdContacteProspecti",
        "CmdClienti",       "CmdContacte",  "CmdFurnizori",   "CmdOferte",
        "CmdComenzi",       "CmdUrmComenzi", "CmdFacturare",  "CmdUrmFacturi",
        "CmdComision",      "CmdRapClienti", "CmdIstoric",    "CmdActivitate",
        "CmdProfit",        "CmdProfitDetaliu", "CmdAlocare", "CmdTermCon",
        "CmdTermCom",       "CmdTermFact",  "CmdStadiuCom",   "CmdComenziTerminate",
        "CmdFactNeicasate", "CmdAlocareProspecti", "CmdProspectiNefinalizati",
        "CmdIntalniriNefinalizate", "CmdSituatieClient"};
    return buttons;
}

// ---- Working settings, deadline window, marks ----

WorkingSettings loadWorkingSettings(QSqlDatabase conn, const QString& user)
{
    WorkingSettings s;
    db::Query q(conn, QStringLiteral("SELECT societate, ex_fin, zile_term FROM RSetari WHERE utiliz=?"));
    if (!q.exec({user}).next()) return s;
    s.found = true;
    s.scope.company = q.text(0).trimmed();
    s.scope.year = q.text(1).trimmed();
    s.days = q.value(2).toInt();
    return s;
}

QString DateWindow::text() const
{
    return core::dateToText(first) + QStringLiteral(" - ") + core::dateToText(last);
}

DateWindow deadlineWindow(int days, const QDate& today)
{
    return {today.addDays(-days), today.addDays(days)};
}

MarkFilter loadMarks(QSqlDatabase conn, const Scope& scope, const QString& user)
{
    MarkFilter m;
    for (const AgentMark& mark : userMarks(conn, scope, user)) {
        m.any = true;
        if (mark.ownOnly()) {
            if (!m.agents.contains(mark.code)) m.agents << mark.code;
        } else {
            m.all = true;
        }
    }
    return m;
}

// ---- Views ----

namespace {

// The marks' condition on an agent column; the codes are appended to the values.
QString markCondition(const MarkFilter& marks, const QString& agentColumn, QVariantList& values)
{
    if (!marks.any) return QStringLiteral(" AND 1=0");
    if (marks.all) return QString();
    QStringList places;
    for (const QString& a : marks.agents) {
        places << QStringLiteral("?");
        values << a;
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(agentColumn, places.join(QStringLiteral(", ")));
}

const QString kOrdersJoin = QStringLiteral(
    "Comenzi INNER JOIN RClienti ON Comenzi.societate=RClienti.societate AND "
    "Comenzi.ex_fin=RClienti.ex_fin AND Comenzi.client=RClienti.client");

// Later keys ordered against the first.
db::OrderKey down(const QString& expr)
{
    return {expr, false, true};
}

const QStringList kOrderKey = {"Comenzi.societate", "Comenzi.ex_fin", "Comenzi.data_com", "Comenzi.nr_com"};

QString flag(const QString& column)
{
    return QStringLiteral("CASE WHEN %1='1' THEN 'D' ELSE 'N' END").arg(column);
}

}  // namespace

ViewQuery allocation(Kind kind, const Scope& scope, db::Engine engine)
{
    ViewQuery v;
    // A server's row policies hide another agent's firm from a limited agent; the owner's view
    // shows him of it the columns listed here and nothing else.
    const QString table =
        engine == db::Engine::Postgres ? schema::serverrules::allocationView(tableOf(kind)) : tableOf(kind);
    v.columns = {
        {QStringLiteral("Firma"), QStringLiteral("c.denumire")},
        {QStringLiteral("Stare/Tip"),
         QStringLiteral("CASE c.tip_client WHEN 'A' THEN 'Agentie' WHEN 'F' THEN 'Client final' "
                        "WHEN 'P' THEN 'Prospect' ELSE '' END"),
         Format::Text, {{QStringLiteral("c.tip_client"), true}}},
        {QStringLiteral("Agent"),
         QStringLiteral("CASE WHEN a.agent IS NULL THEN c.agent ELSE "
                        "TRIM(COALESCE(a.nume, '')) || ' ' || TRIM(COALESCE(a.prenume, '')) END")},
        {QStringLiteral("Marca"), QStringLiteral("CASE WHEN a.agent IS NULL THEN '' ELSE CAST(a.agent AS VARCHAR(5)) END")},
        // Codes are kept trimmed: the key orders as the text shown.
        {kind == Kind::Client ? QStringLiteral("Cod client") : QStringLiteral("Cod prospect"),
         QStringLiteral("TRIM(c.client)"), Format::Text, {{QStringLiteral("c.client")}}},
    };
    // An agent code matches its mark as text; "liber" and codes without a mark find none.
    v.from = QStringLiteral("%1 c LEFT JOIN RAgenti a ON a.societate=c.societate AND a.ex_fin=c.ex_fin "
                            "AND CAST(a.agent AS VARCHAR(5))=TRIM(c.agent)")
                 .arg(table);
    v.where = QStringLiteral("c.societate=? AND c.ex_fin=?");
    v.values = {scope.company, scope.year};
    v.order = {{QStringLiteral("c.denumire"), true}, {QStringLiteral("length(c.client)")}, {QStringLiteral("c.client")}};
    v.key = {QStringLiteral("c.client")};
    return v;
}

ViewQuery orderDeadlines(const Scope& scope, const MarkFilter& marks, const DateWindow& window)
{
    ViewQuery v;
    v.columns = {
        {QStringLiteral("Termen"), QStringLiteral("Comenzi.termen"), Format::Date},
        {QStringLiteral("Firma"), QStringLiteral("RClienti.denumire")},
        {QStringLiteral("Data com."), QStringLiteral("Comenzi.data_com"), Format::Date},
        {QStringLiteral("Nr. com."), QStringLiteral("Comenzi.nr_com")},
        {QStringLiteral("Comanda"), QStringLiteral("Comenzi.denumire")},
        {QStringLiteral("Pret com."), QStringLiteral("Comenzi.pret_com"), Format::Amount},
        {QStringLiteral("Agent"), QStringLiteral("RClienti.agent")},
    };
    v.values = {scope.company};
    v.from = kOrdersJoin;
    v.where = QStringLiteral("Comenzi.societate=?") + markCondition(marks, QStringLiteral("RClienti.agent"), v.values) +
              QStringLiteral(" AND Comenzi.termen>=? AND Comenzi.termen<=?");
    v.values << window.first << window.last;
    v.order = {down(QStringLiteral("Comenzi.termen")), down(QStringLiteral("Comenzi.data_com")),
               down(QStringLiteral("Comenzi.nr_com"))};
    v.tick = TickRule::DateIsToday;
    v.tickExpr = QStringLiteral("Comenzi.termen");
    v.key = kOrderKey;
    return v;
}

ViewQuery contactDeadlines(const Scope& scope, const MarkFilter& marks, const DateWindow& window)
{
    ViewQuery v;
    v.columns = {
        {QStringLiteral("Data"), QStringLiteral("RContacte.data_urm"), Format::Date},
        {QStringLiteral("Firma"), QStringLiteral("RClienti.denumire")},
        {QStringLiteral("Obs.curente"), QStringLiteral("RContacte.obs2")},
        {QStringLiteral("Data ant."), QStringLiteral("RContacte.data_crt"), Format::Date},
        {QStringLiteral("Obs. anterioare"), QStringLiteral("RContacte.obs1")},
        {QStringLiteral("Agent"), QStringLiteral("RContacte.agent")},
    };
    v.values = {scope.company, scope.year};
    // The list runs by client name across clients, and no index of one table orders a join by a
    // column of the other: walking the clients by name and seeking each one's contacts of the
    // window cost a seek per client, several clients for each row shown, more as the year filled.
    // The contact keeps its client's name (dencli, written with the contact and with every rename
    // of the client), so a page is one range of IX_RContacte_termene in the list's order: the
    // year's contacts by name, each entry's next date checked in the index against the window,
    // stopping at the page's last row. A page reads about the year's contacts over the window's
    // share of them, whatever the number of clients; the name shown and the join that keeps only
    // the contacts of the year's clients stay as they were, a seek by key for each row shown.
    v.from = QStringLiteral("RContacte, RClienti");
    // SQLite keeps the tables of a CROSS JOIN in the order written, PostgreSQL reads it as the
    // join it is. SQLite would rather read the window's days (IX_RContacte_urm) and sort them all.
    v.fromInOwnOrder = QStringLiteral("RContacte CROSS JOIN RClienti");
    // An agent of one mark reads his own range of the contacts by name (IX_RContacte_termene_agent)
    // instead of walking everyone's names for his.
    const bool oneAgent = marks.any && !marks.all && marks.agents.size() == 1;
    v.ownOrderIndex = oneAgent ? QStringLiteral("IX_RContacte_termene_agent") : QStringLiteral("IX_RContacte_termene");
    v.where = QStringLiteral("RContacte.societate=? AND RContacte.ex_fin=? AND RClienti.societate=RContacte.societate "
                             "AND RClienti.ex_fin=RContacte.ex_fin AND RClienti.client=RContacte.client") +
              markCondition(marks, QStringLiteral("RContacte.agent"), v.values) +
              QStringLiteral(" AND RContacte.data_urm>=? AND RContacte.data_urm<=?");
    v.values << window.first << window.last;
    v.order = {{QStringLiteral("RContacte.dencli"), true}, down(QStringLiteral("RContacte.data_urm")),
               {QStringLiteral("RContacte.client")}, {QStringLiteral("RContacte.nr_crt")}};
    v.tick = TickRule::DateIsToday;
    v.tickExpr = QStringLiteral("RContacte.data_urm");
    v.key = {"RContacte.societate", "RContacte.ex_fin", "RContacte.agent",
             "RContacte.client",    "RContacte.data_crt", "RContacte.nr_crt"};
    return v;
}

ViewQuery invoiceDeadlines(const Scope& scope, const MarkFilter& marks, const DateWindow& window)
{
    ViewQuery v;
    v.columns = {
        {QStringLiteral("Termen"), QStringLiteral("RFacturi.data_scad"), Format::Date},
        {QStringLiteral("Firma"), QStringLiteral("RClienti.denumire")},
        {QStringLiteral("Data doc."), QStringLiteral("RFacturi.data_doc"), Format::Date},
        {QStringLiteral("Serie doc."), QStringLiteral("RFacturi.serie_doc")},
        {QStringLiteral("Nr. doc."), QStringLiteral("RFacturi.nr_doc")},
        {QStringLiteral("Valoare"), QStringLiteral("RFacturi.total"), Format::Amount},
        {QStringLiteral("Agent"), QStringLiteral("RFacturi.agent")},
    };
    v.values = {scope.company};
    // Each invoice's client sought: an agent's invoices of the window are a few of the company's,
    // and the server, which expects more, hashed his clients of every year (half his time at
    // 50,000 clients).
    v.from = QStringLiteral("RFacturi");
    v.oneRowTable = QStringLiteral("RClienti");
    v.oneRowOn = QStringLiteral("RFacturi.societate=RClienti.societate AND RFacturi.ex_fin=RClienti.ex_fin AND "
                                "RFacturi.client=RClienti.client");
    v.where = QStringLiteral("RFacturi.societate=?") + markCondition(marks, QStringLiteral("RClienti.agent"), v.values) +
              QStringLiteral(" AND RFacturi.data_scad>=? AND RFacturi.data_scad<=?");
    v.values << window.first << window.last;
    v.order = {down(QStringLiteral("RFacturi.data_scad")), down(QStringLiteral("RFacturi.data_doc")),
               down(QStringLiteral("RFacturi.nr_doc"))};
    v.tick = TickRule::DateIsToday;
    v.tickExpr = QStringLiteral("RFacturi.data_scad");
    v.key = {"RFacturi.societate", "RFacturi.ex_fin", "RFacturi.data_doc", "RFacturi.serie_doc", "RFacturi.nr_doc"};
    return v;
}

ViewQuery orderStages(const Scope& scope, const MarkFilter& marks, const DateWindow& window)
{
    ViewQuery v;
    v.columns = {
        {QStringLiteral("Nr.com"), QStringLiteral("Comenzi.nr_com")},
        {QStringLiteral("Data com."), QStringLiteral("Comenzi.data_com"), Format::Date},
        {QStringLiteral("Comanda"), QStringLiteral("Comenzi.denumire")},
        {QStringLiteral("Termen"), QStringLiteral("Comenzi.termen"), Format::Date},
        {QStringLiteral("Cda_ok"), flag(QStringLiteral("Comenzi.validare_com"))},
        {QStringLiteral("Des_inc"), QStringLiteral("Comenzi.data_design_inc"), Format::Date},
        {QStringLiteral("Des_sf"), QStringLiteral("Comenzi.data_design_sf"), Format::Date},
        {QStringLiteral("Des_ok"), flag(QStringLiteral("Comenzi.validare_des"))},
        {QStringLiteral("Exe_inc"), QStringLiteral("Comenzi.data_prod_inc"), Format::Date},
        {QStringLiteral("Exe_sf"), QStringLiteral("Comenzi.data_prod_sf"), Format::Date},
        {QStringLiteral("Exe_ok"), flag(QStringLiteral("Comenzi.validare_exe"))},
        {QStringLiteral("Agent"), QStringLiteral("RClienti.agent")},
        {QStringLiteral("Client"), QStringLiteral("RClienti.denumire")},
    };
    v.values = {scope.company};
    v.from = kOrdersJoin;
    v.where = QStringLiteral("Comenzi.societate=?") + markCondition(marks, QStringLiteral("RClienti.agent"), v.values) +
              QStringLiteral(" AND Comenzi.data_com>=? AND Comenzi.data_com<=?");
    v.values << window.first << window.last;
    v.order = {down(QStringLiteral("Comenzi.validare_exe")), down(QStringLiteral("Comenzi.data_com")),
               down(QStringLiteral("Comenzi.nr_com"))};
    v.tick = TickRule::EqualsText;
    v.tickExpr = QStringLiteral("Comenzi.validare_exe");
    v.tickText = QStringLiteral("1");
    v.key = kOrderKey;
    // Finished or not, then the days of the window: each state's orders of the window are one
    // range of IX_Comenzi_stadiu, the next state found by a seek of it.
    v.firstKeyValues = {QStringLiteral("Comenzi"), QStringLiteral("Comenzi.societate=?"), {scope.company}};
    return v;
}

ViewQuery finishedOrders(const Scope& scope, const MarkFilter& marks, InvoiceFilter filter)
{
    ViewQuery v;
    v.columns = {
        {QStringLiteral("Nr.com."), QStringLiteral("Comenzi.nr_com")},
        {QStringLiteral("Data com."), QStringLiteral("Comenzi.data_com"), Format::Date},
        {QStringLiteral("Comanda"), QStringLiteral("Comenzi.denumire")},
        {QStringLiteral("Termen"), QStringLiteral("Comenzi.termen"), Format::Date},
        {QStringLiteral("Firma"), QStringLiteral("RClienti.denumire")},
        {QStringLiteral("Data exec."), QStringLiteral("Comenzi.data_prod_sf"), Format::Date},
        {QStringLiteral("Data livrare"), QStringLiteral("Comenzi.data_livrare"), Format::Date},
        {QStringLiteral("Agent"), QStringLiteral("RClienti.agent")},
    };
    v.values = {scope.company};
    v.from = QStringLiteral("Comenzi, RClienti");
    // The orders newest first, each one's client sought by key: SQLite would rather start from an
    // agent's client rows (IX_RClienti_comisionare_nume) and sort every order it found.
    v.fromInOwnOrder = QStringLiteral("Comenzi CROSS JOIN RClienti");
    v.where = QStringLiteral("Comenzi.societate=? AND Comenzi.validare_exe='1' AND Comenzi.factura='N' AND "
                             "RClienti.societate=Comenzi.societate AND RClienti.ex_fin=Comenzi.ex_fin AND "
                             "RClienti.client=Comenzi.client") +
              markCondition(marks, QStringLiteral("RClienti.agent"), v.values);
    if (filter == InvoiceFilter::Unmarked) v.where += QStringLiteral(" AND Comenzi.de_facturat='N'");
    if (filter == InvoiceFilter::Marked) v.where += QStringLiteral(" AND Comenzi.de_facturat='D'");
    v.order = {down(QStringLiteral("Comenzi.data_com")), down(QStringLiteral("Comenzi.ex_fin")),
               down(QStringLiteral("Comenzi.nr_com"))};
    v.tick = TickRule::EqualsText;
    v.tickExpr = QStringLiteral("Comenzi.de_facturat");
    v.tickText = QStringLiteral("D");
    v.key = kOrderKey;
    return v;
}

db::PagedStatement statement(const ViewQuery& query, const SortState& sort, db::Engine engine)
{
    db::PagedStatement s;
    for (const Column& c : query.columns) s.columns << c.expr;
    if (query.tick != TickRule::None) s.columns << query.tickExpr;
    s.columns += query.key;
    const bool clicked = sort.column >= 0 && sort.column < int(query.columns.size());
    s.from = clicked || query.fromInOwnOrder.isEmpty() ? query.from : query.fromInOwnOrder;
    if (!clicked && !query.ownOrderIndex.isEmpty() && engine == db::Engine::Sqlite)
        s.from = s.from.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" INDEXED BY ") + query.ownOrderIndex +
                 QLatin1Char(' ') + s.from.section(QLatin1Char(' '), 1);
    if (!query.oneRowTable.isEmpty())
        s.from += QLatin1Char(' ') + db::dialect::joinOneRow(engine, query.oneRowTable, query.oneRowTable, query.oneRowOn);
    s.where = query.where;
    s.values = query.values;
    if (!clicked) s.firstKeyValues = query.firstKeyValues;
    if (clicked) {
        const Column& c = query.columns[size_t(sort.column)];
        if (c.sortBy.empty()) s.order.push_back({c.expr, true, !sort.ascending});
        s.firstKeyValues = c.sortSteps;
        for (db::OrderKey k : c.sortBy) {
            k.reversed = !sort.ascending;
            s.order.push_back(k);
        }
    }
    QStringList placed;
    for (const db::OrderKey& k : query.order) {
        s.order.push_back(k);
        placed << k.expr;
    }
    // The key last, so that every row has its own place.
    for (const QString& k : query.key)
        if (!placed.contains(k)) s.order.push_back({k});
    return s;
}

// ---- The model ----

namespace {

QString display(Format format, const QVariant& v)
{
    switch (format) {
    case Format::Text: return core::displayText(core::ValueKind::Text, v);
    case Format::Date: return core::displayText(core::ValueKind::Date, v);
    case Format::Amount: return core::displayText(core::ValueKind::Number, v);
    case Format::Cents: return core::numberToText(core::roundHalfEven(v.toDouble(), 2));
    }
    return {};
}

QString keyText(const QVariantList& key)
{
    QStringList parts;
    for (const QVariant& v : key) parts << v.toString().trimmed();
    return parts.join(QChar(0x1f));
}

}  // namespace

ViewModel::ViewModel(QObject* parent) : db::KeysetModel(parent) {}

void ViewModel::load(QSqlDatabase conn, const ViewQuery& query, const SortState& sort, const QDate& today,
                     bool keepTicks)
{
    if (!keepTicks) changed_.clear();
    query_ = query;
    today_ = today;
    loaded_ = false;
    try {
        setStatement(views::statement(query, sort, db::dialect::engineOf(conn)), conn);
    } catch (const db::DbError&) {
        db::KeysetModel::clear();
        throw;
    }
    loaded_ = true;
    for (size_t i = 0; i < query.columns.size(); ++i)
        setHeaderData(int(i), Qt::Horizontal, query.columns[i].header);
}

void ViewModel::reorder(QSqlDatabase conn, const SortState& sort)
{
    if (!loaded_) return;
    const ViewQuery query = query_;
    load(conn, query, sort, today_, true);
}

void ViewModel::clearRows()
{
    changed_.clear();
    loaded_ = false;
    db::KeysetModel::clear();
}

int ViewModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !loaded_) return 0;
    return int(query_.columns.size());
}

QVariant ViewModel::hidden(int row, int offset) const
{
    return value(row, int(query_.columns.size()) + offset);
}

bool ViewModel::storedTick(int row) const
{
    switch (query_.tick) {
    case TickRule::None: return false;
    case TickRule::DateIsToday: return core::storedDate(hidden(row, 0)) == today_;
    case TickRule::EqualsText: return hidden(row, 0).toString().trimmed() == query_.tickText;
    }
    return false;
}

QVariantList ViewModel::keyOf(int row) const
{
    QVariantList key;
    const int first = query_.tick == TickRule::None ? 0 : 1;
    for (int i = 0; i < query_.key.size(); ++i) key << hidden(row, first + i);
    return key;
}

bool ViewModel::isTicked(int row) const
{
    if (!changed_.isEmpty()) {
        const auto it = changed_.constFind(keyText(keyOf(row)));
        if (it != changed_.constEnd()) return it->ticked;
    }
    return storedTick(row);
}

QVariant ViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount()) return {};
    if (role == Qt::CheckStateRole) {
        if (index.column() != 0 || query_.tick == TickRule::None) return {};
        return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return display(query_.columns[size_t(index.column())].format, value(index.row(), index.column()));
    return {};
}

bool ViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || query_.tick == TickRule::None)
        return false;
    const QVariantList key = keyOf(index.row());
    const bool ticked = value.toInt() == Qt::Checked;
    // Set back as it is stored: nothing of it to store.
    if (ticked == storedTick(index.row()))
        changed_.remove(keyText(key));
    else
        changed_.insert(keyText(key), {key, ticked});
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ViewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = db::KeysetModel::flags(index);
    if (index.isValid() && index.column() == 0 && query_.tick != TickRule::None) f |= Qt::ItemIsUserCheckable;
    return f;
}

QStringList ViewModel::columnTexts(int column)
{
    while (canFetchMore()) fetchMore();
    QStringList out;
    for (int r = 0; r < rowCount(); ++r) out << data(index(r, column)).toString();
    return out;
}

std::vector<ViewModel::ChangedTick> ViewModel::changedTicks() const
{
    return {changed_.cbegin(), changed_.cend()};
}

// ---- "To invoice" marks ----

OrderKey orderKeyOf(const QVariantList& key)
{
    OrderKey k;
    if (key.size() < 4) return k;
    k.company = key[0].toString().trimmed();
    k.year = key[1].toString().trimmed();
    k.date = dateOf(key[2]);
    k.number = key[3].toLongLong();
    return k;
}

void storeInvoiceMarks(QSqlDatabase conn, const std::vector<std::pair<OrderKey, bool>>& marks)
{
    if (marks.empty()) return;
    // Prepared before the transaction, so it is released after the rollback of a failed one.
    db::Query up(conn, QStringLiteral("UPDATE Comenzi SET de_facturat=? "
                                      "WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?"));
    db::Transaction tx(conn);
    // The orders' client rows first, in one statement and in their key's order, as every save of a
    // client's rows takes its client first: the ticks come in no particular order, and a rename
    // writing the same orders in its own would wait in a ring with them.
    QStringList orders;
    QVariantList keys;
    for (const auto& [key, mark] : marks) {
        orders << QStringLiteral("(o.societate=? AND o.ex_fin=? AND o.data_com=? AND o.nr_com=?)");
        keys << key.company << key.year << key.date << key.number;
    }
    db::lockRows(conn, QStringLiteral("RClienti"),
                 QStringLiteral("(societate, ex_fin, client) IN (SELECT o.societate, o.ex_fin, o.client FROM Comenzi o WHERE %1)")
                     .arg(orders.join(QStringLiteral(" OR "))),
                 keys, QStringLiteral("societate, ex_fin, client"));
    for (const auto& [key, mark] : marks)
        up.exec({mark ? QStringLiteral("D") : QStringLiteral("N"), key.company, key.year, key.date, key.number});
    tx.commit();
}

}  // namespace crm::views
