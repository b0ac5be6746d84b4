/*
 * Computes one phase of a month's profit figures and stores it in that month's row of
 * Profit_lunar. runMonth picks the phase from the user's selection, lets Run build a PhaseResult,
 * and writes its columns only when the phase was neither cancelled nor refused. The phases with
 * numbered slots first list their items and put them through checkSlots, and only then read the
 * orders. The free figure functions work on orders already read, so Run starts the reading and
 * storeMonth does the writing. Items, slot numbers and figures are matched by position, so none of
 * these lists may be filtered or reordered alone.
 */
#include "profit/MonthlyRun.h"

#include "profit/ReadOrders.h"
#include "profit/Valuation.h"

#include "platform/Db.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace profit {

namespace {

// The brokering technology's own modality ("06", "Intermediere").
QString brokeringModality()
{
    // Without a brokering technology the result is an empty string, so callers that compare
    // against it have to keep a blank code from matching.
    const core::Technology* t = core::brokering();
    return t ? t->profit.modality : QString();
}
// numeric(11,2): nine digits before the point.
constexpr double kLargestAmount = 999999999.99;

QString slotName(const QString& prefix, int number)
{
    // Pads to two digits with zeros: 7 with the prefix "agent_val_" gives "agent_val_07", and an
    // empty prefix gives the bare code "07".
    return prefix + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Accepts only the characters 0 to 9, so a sign is rejected here although toInt would take it.
// Empty text passes, which is why slotCode deals with blank codes first.
bool plainDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The longest name checkSlots lets through for a slot's name column; a longer one is refused, not
// cut.
int nameWidth(SlotKind kind)
{
    return kind == SlotKind::Modality ? 25 : 40;
}

// How an item is named in a message: its name, its code beside it.
QString itemText(SlotKind kind, const ListedItem& item)
{
    // An item that is not on file, or has no name there, is named as the user's selection listed
    // it, so a refusal can still say which one is meant.
    const QString name = item.found && !item.name.isEmpty() ? item.name : item.listedName.trimmed();
    const QString code = item.code.trimmed();
    switch (kind) {
    case SlotKind::Agent: return QStringLiteral("%1 (marca %2)").arg(name, code);
    case SlotKind::Supplier: return QStringLiteral("%1 (cod %2)").arg(name, code);
    case SlotKind::Modality: break;
    }
    return QStringLiteral("%1 (cod %2)").arg(name, code);
}

// The singular noun that opens a refusal about one item; kindPlural serves the message about two
// items sharing a code.
QString kindText(SlotKind kind)
{
    switch (kind) {
    case SlotKind::Agent: return QStringLiteral("Agentul");
    case SlotKind::Supplier: return QStringLiteral("Furnizorul");
    case SlotKind::Modality: break;
    }
    return QStringLiteral("Modalitatea");
}

QString kindPlural(SlotKind kind)
{
    switch (kind) {
    case SlotKind::Agent: return QStringLiteral("Agentii");
    case SlotKind::Supplier: return QStringLiteral("Furnizorii");
    case SlotKind::Modality: break;
    }
    return QStringLiteral("Modalitatile");
}

struct KeyHash {
    // Must hash only fields that take part in OrderKey's equality: two equal keys with different
    // hashes would both enter the set and the order would be counted twice.
    size_t operator()(const OrderKey& k) const noexcept
    {
        return qHashMulti(0, k.company, k.year, k.date.toJulianDay(), k.number);
    }
};

// The orders of the set, each key once, those with at least one technology row.
std::vector<const OrderRows*> distinctOrders(const std::vector<OrderRows>& orders)
{
    // The pointers lead into the caller's vector, so they hold only while that vector lives and is
    // not changed.
    std::vector<const OrderRows*> out;
    std::unordered_set<OrderKey, KeyHash> seen;
    seen.reserve(orders.size());
    for (const OrderRows& o : orders) {
        // The order of the two tests matters: an entry without rows is skipped before its key is
        // recorded, so a later entry with the same key and with rows still counts. Among entries
        // with rows the first one wins.
        if (o.rows.empty() || !seen.insert(o.header.key).second) continue;
        out.push_back(&o);
    }
    return out;
}

// Gives the first row whose technology is marked as brokering, or null when the order has none;
// rows without a technology are passed over. The pointer leads into the given order.
const TechnologyRow* brokeringRow(const OrderRows& order)
{
    for (const TechnologyRow& r : order.rows)
        if (r.technology && r.technology->profit.brokering) return &r;
    return nullptr;
}

QVariant amountValue(const Decimal& amount)
{
    // The double is what marks a column as an amount: beyondColumns checks columns of that type
    // only, and names go past it as strings.
    return QVariant(cents(amount).toDouble());
}

// The chosen items in their order, each as found on file by its code (as listed when it is not);
// with none chosen, every item on file by name.
std::vector<ListedItem> chosenOrAll(std::vector<ListedItem> all, const QVector<PickedItem>& chosen)
{
    // An empty choice means everything, not nothing. The code breaks ties between equal names, so
    // the order stays the same from run to run.
    if (chosen.isEmpty()) {
        std::sort(all.begin(), all.end(), [](const ListedItem& a, const ListedItem& b) {
            return std::tie(a.name, a.code) < std::tie(b.name, b.code);
        });
        return all;
    }
    std::vector<ListedItem> out;
    for (const PickedItem& picked : chosen) {
        const QString code = picked.code.trimmed();
        // Only the picked code is trimmed here; the lists passed in must already hold trimmed
        // codes, as both callers see to.
        const auto found = std::find_if(all.begin(), all.end(), [&](const ListedItem& a) { return a.code == code; });
        ListedItem item = found != all.end() ? *found : ListedItem{};
        // The picked code and name are set whether or not the item was found, since itemText needs
        // them for the message about an item that is not on file.
        item.code = code;
        item.listedName = picked.name;
        out.push_back(item);
    }
    return out;
}

}  // namespace

// The tests run from the narrower to the wider, and the first match decides. A selection that fits
// none gives no phase, and runMonth then stores nothing.
std::optional<MonthlyPhase> monthlyPhase(const ProfitSelection& s)
{
    using S = ProfitSelection;
    if (s.level == S::Level::Company && s.modalities == S::Modalities::All && s.clients == S::Clients::All)
        return MonthlyPhase::Company;
    if (s.level == S::Level::Agents) return MonthlyPhase::Agents;
    // Must stand before the test for chosen modalities: brokering alone, with suppliers chosen,
    // would otherwise be taken as a modality phase. With a second modality chosen, or without
    // chosen suppliers, the selection goes on to the tests below.
    if (s.chosenModalities.size() == 1 && s.chosenModalities.front().code.trimmed() == brokeringModality() &&
        s.suppliers == S::Suppliers::Chosen)
        return MonthlyPhase::Suppliers;
    if (s.modalities == S::Modalities::Chosen) return MonthlyPhase::Modalities;
    if (s.clients == S::Clients::Agencies || s.clients == S::Clients::FinalClients) return MonthlyPhase::ClientTypes;
    return std::nullopt;
}

QString phaseCaption(MonthlyPhase phase)
{
    // The last phase leaves the switch for the return below it. With no default label, a compiler
    // that warns about unhandled enumerators can point out a new phase here.
    switch (phase) {
    case MonthlyPhase::Company: return QStringLiteral("Societate");
    case MonthlyPhase::Agents: return QStringLiteral("Agenti");
    case MonthlyPhase::Suppliers: return QStringLiteral("Furnizori");
    case MonthlyPhase::Modalities: return QStringLiteral("Modalitati");
    case MonthlyPhase::ClientTypes: break;
    }
    return QStringLiteral("Clienti A/F");
}

// These counts have to agree with the numbered columns of Profit_lunar, because the column names
// are built from the slot numbers that slotCode accepts.
int slotCount(SlotKind kind)
{
    switch (kind) {
    case SlotKind::Agent: return 30;
    case SlotKind::Supplier: return 25;
    case SlotKind::Modality: break;
    }
    return 15;
}

// Reads a register's code as a slot number. For an agent "7" and " 07 " both give 7, a blank, "0"
// or "00" counts as missing, and "31", "007" or "A1" is out of range.
SlotCode slotCode(const QString& code, SlotKind kind)
{
    const QString c = code.trimmed();
    if (c.isEmpty() || c == QLatin1String("0") || c == QLatin1String("00")) return {};
    // The length test comes before the conversion, so at most two digits ever reach toInt.
    if (c.size() > 2 || !plainDigits(c)) return {SlotCode::State::OutOfRange, 0};
    const int n = c.toInt();
    if (n < 1 || n > slotCount(kind)) return {SlotCode::State::OutOfRange, 0};
    return {SlotCode::State::Valid, n};
}

// Decides whether each item can have a slot of its own, and stops at the first obstacle. On
// success numbers[i] is the slot of items[i]; on refusal the list of numbers is empty.
SlotCheck checkSlots(SlotKind kind, const std::vector<ListedItem>& items, const QString& year)
{
    SlotCheck out;
    auto refuse = [&](const QString& message) {
        // Drops the numbers gathered before the obstacle, so a refused check never carries half a
        // list.
        out.numbers.clear();
        out.refusal = message;
        return out;
    };
    // Comes first, so that an item absent from the register is reported as such and not as one
    // whose code was left blank.
    for (const ListedItem& item : items)
        if (!item.found)
            return refuse(kind == SlotKind::Modality
                              ? QStringLiteral("%1 %2 nu exista in nomenclatorul de modalitati.")
                                    .arg(kindText(kind), itemText(kind, item))
                              : QStringLiteral("%1 %2 nu exista in %3.").arg(kindText(kind), itemText(kind, item), year));
    // One message for every agent or supplier without a code, as their registers ask for one.
    if (kind != SlotKind::Modality)
        for (const ListedItem& item : items)
            if (slotCode(item.slot, kind).state == SlotCode::State::Missing)
                return refuse(kind == SlotKind::Agent
                                  ? QStringLiteral("Eroare: nu ati completat codul necesar in Utilizatori")
                                  : QStringLiteral("Eroare: nu ati completat codul necesar in Furnizori"));
    // The maps remember which item took a slot or a login, so that the message can name both
    // parties. They point into the caller's items and live only for this check.
    QHash<int, const ListedItem*> bySlot;
    QHash<QString, const ListedItem*> byLogin;
    for (const ListedItem& item : items) {
        const SlotCode code = slotCode(item.slot, kind);
        // For agents and suppliers only a code out of range can arrive here. A modality skips the
        // check for missing codes above, so its "0" or "00" is refused by this message.
        if (code.state != SlotCode::State::Valid)
            return refuse(QStringLiteral("%1 %2 are codul '%3', in afara valorilor admise '01'... '%4'.")
                              .arg(kindText(kind), itemText(kind, item), item.slot.trimmed(),
                                   slotName(QString(), slotCount(kind))));
        // Two items in one slot would write the same column names twice in storeMonth's statement.
        // "6" and "06" collide as well, since the numbers are compared and not the texts. An item
        // picked twice is refused here too.
        if (const ListedItem* other = bySlot.value(code.number))
            return refuse(QStringLiteral("%1 %2 si %3 au acelasi cod '%4'.")
                              .arg(kindPlural(kind), itemText(kind, *other), itemText(kind, item),
                                   slotName(QString(), code.number)));
        bySlot.insert(code.number, &item);
        // Orders are credited by login, so two agents with one login would both receive the same
        // orders and the agents' total would count them twice. Agents without a login are let
        // through and get zero figures.
        if (kind == SlotKind::Agent && !item.login.isEmpty()) {
            if (const ListedItem* other = byLogin.value(item.login))
                return refuse(QStringLiteral("Agentii %1 si %2 au acelasi utilizator '%3'.")
                                  .arg(itemText(kind, *other), itemText(kind, item), item.login));
            byLogin.insert(item.login, &item);
        }
        if (item.name.size() > nameWidth(kind))
            return refuse(QStringLiteral("%1 %2 are numele mai lung de %3 de caractere.")
                              .arg(kindText(kind), itemText(kind, item))
                              .arg(nameWidth(kind)));
        // Reached only after every test on the item has passed, which keeps the numbers in step
        // with the items.
        out.numbers.push_back(code.number);
    }
    return out;
}

Figures& Figures::operator+=(const Figures& other)
{
    value += other.value;
    labour += other.labour;
    return *this;
}

// Each distinct order gives its header price once, however many technology rows it has, and the
// total of its valuation as labour.
Figures companyFigures(const std::vector<OrderRows>& orders)
{
    Figures f;
    for (const OrderRows* o : distinctOrders(orders)) {
        f.value += o->header.price;
        f.labour += valueOrder(*o).total();
    }
    return f;
}

Figures authorFigures(const std::vector<OrderRows>& orders, const QString& login)
{
    // Taking the front is sound because the list version returns one entry for each login, a zero
    // one for a blank login.
    return authorsFigures(orders, {login}).front();
}

// The result has one entry for each login, in the order given. For the logins "a", "" and "a", the
// places of "a" are 0 and 2: an order of 100 by "a" adds 100 to both, and entry 1 stays zero.
std::vector<Figures> authorsFigures(const std::vector<OrderRows>& orders, const QStringList& logins)
{
    std::vector<Figures> out(size_t(logins.size()));
    QHash<QString, std::vector<size_t>> slotsOf;  // a login's places in the list
    for (qsizetype i = 0; i < logins.size(); ++i)
        if (!logins[i].trimmed().isEmpty()) slotsOf[logins[i].trimmed()].push_back(size_t(i));
    // With only blank logins there is nobody to credit, so the zero figures go back without a look
    // at the orders.
    if (slotsOf.isEmpty()) return out;
    for (const OrderRows* o : distinctOrders(orders)) {
        const auto found = slotsOf.constFind(o->header.author.trimmed());
        // Skipping here, before valueOrder, spares the valuation of orders whose author is not
        // listed.
        if (found == slotsOf.constEnd()) continue;
        const Figures f{o->header.price, valueOrder(*o).total()};
        for (size_t i : *found) out[i] += f;
    }
    return out;
}

Figures supplierFigures(const std::vector<OrderRows>& orders, const QString& supplier)
{
    return suppliersFigures(orders, {supplier}).front();
}

// Credits the suppliers named on an order's brokering row; orders without such a row add nothing.
// Results follow the given list by position, as in authorsFigures.
std::vector<Figures> suppliersFigures(const std::vector<OrderRows>& orders, const QStringList& suppliers)
{
    std::vector<Figures> out(size_t(suppliers.size()));
    QHash<QString, std::vector<size_t>> slotsOf;  // a supplier's places in the list
    for (qsizetype i = 0; i < suppliers.size(); ++i)
        if (!suppliers[i].trimmed().isEmpty()) slotsOf[suppliers[i].trimmed()].push_back(size_t(i));
    if (slotsOf.isEmpty()) return out;
    for (const OrderRows* o : distinctOrders(orders)) {
        const TechnologyRow* broker = brokeringRow(*o);
        if (!broker) continue;
        // Each supplier the row names, once however many of its slots name him.
        QStringList named;
        for (const QString& code : broker->supplierCodes) {
            const QString c = code.trimmed();
            // Blank codes drop out here, because slotsOf never holds a blank key.
            if (!named.contains(c) && slotsOf.contains(c)) named << c;
        }
        for (const QString& code : named) {
            // The value is the whole order price for each named supplier, while the labour is that
            // supplier's share alone. An order of 500 naming two listed suppliers adds 500 to the
            // value of both.
            const Figures f{o->header.price, supplierShare(o->header, *broker, code)};
            for (size_t i : slotsOf.value(code)) out[i] += f;
        }
    }
    return out;
}

// Adds up the labour of the valuation's lines by modality code. A modality without a line has no
// entry, so a lookup has to fall back on a default, as QHash::value does.
QHash<QString, Decimal> modalityLabour(const std::vector<OrderRows>& orders)
{
    QHash<QString, Decimal> out;
    for (const OrderRows* o : distinctOrders(orders))
        for (const OrderLine& line : valueOrder(*o).lines) out[line.modality] += line.labour;
    return out;
}

bool isSalesModality(const QString& code)
{
    const QString c = code.trimmed();
    // The test for a blank code matters when there is no brokering technology: brokeringModality
    // is then empty, and a blank code would otherwise count as sales.
    return c == core::kModalityCommission || (!c.isEmpty() && c == brokeringModality());
}

// Splits orders row by row, not as a whole, so one order can add to several groups. The value is
// therefore the row's own amount in its technology's final price column and not the header price.
ClientTypeFigures clientTypeFigures(const std::vector<OrderRows>& orders)
{
    ClientTypeFigures out;
    for (const OrderRows* o : distinctOrders(orders)) {
        const OrderValuation valuation = valueOrder(*o);
        for (const ValuedRow& v : valuation.rows) {
            // Brokering is tested first, so a brokering row goes to its own group whatever its
            // client type. Among the others, "F" means a final client and any other type falls to
            // the agencies.
            Figures* into = v.technology->profit.brokering      ? &out.brokering
                            : v.clientType == QLatin1String("F") ? &out.finalClients
                                                                 : &out.agency;
            // The valued rows follow the technology order; the row's own amounts are found by it.
            const TechnologyRow* row = nullptr;
            // Rows are matched by the technology's address, so both sides must point at the same
            // technology object. Without a match the row adds zero value, but its labour still
            // counts.
            for (const TechnologyRow& r : o->rows)
                if (r.technology == v.technology) row = &r;
            into->value += row ? row->amount(v.technology->finalPrice) : Decimal();
            into->labour += v.labour + v.own.total() + v.supplierDiscount;
        }
    }
    return out;
}

Decimal cents(const Decimal& amount)
{
    return amount.rounded(2);
}

std::optional<QString> beyondColumns(const std::vector<MonthColumn>& columns)
{
    for (const MonthColumn& c : columns) {
        if (c.value.typeId() != QMetaType::Double) continue;
        const double v = c.value.toDouble();
        if (!std::isfinite(v) || std::abs(v) > kLargestAmount)
            return QStringLiteral("Suma %1 din coloana %2 depaseste %3: luna nu a fost salvata.")
                .arg(QString::number(v, 'f', 2), c.name, QString::number(kLargestAmount, 'f', 2));
    }
    return std::nullopt;
}

namespace {

// A phase's result: the columns it stores, or why nothing is stored.
struct PhaseResult {
    std::vector<MonthColumn> columns;
    std::optional<QString> refusal;
    bool cancelled = false;
};

// Holds the context, selection and progress by reference, so it must not outlive them; runMonth
// uses it as a temporary within one statement.
class Run {
public:
    Run(QSqlDatabase conn, const MonthlyRunContext& context, const ProfitSelection& selection,
        const MonthlyRunProgress& progress)
        : conn_(conn), context_(context), selection_(selection), progress_(progress)
    {
    }

    PhaseResult run(MonthlyPhase phase)
    {
        switch (phase) {
        case MonthlyPhase::Company: return company();
        case MonthlyPhase::Agents: return agents();
        case MonthlyPhase::Suppliers: return suppliers();
        case MonthlyPhase::Modalities: return modalities();
        case MonthlyPhase::ClientTypes: break;
        }
        return clientTypes();
    }

private:
    // Reports `done` of the phase's `total` steps; false when the user stopped the run.
    bool step(int done, int total) const { return !progress_.step || progress_.step(done, total); }

    // Sets only the company and the dates. The agent and supplier phases narrow their own copy
    // further, while the others read the period as it is.
    PeriodSelection period() const
    {
        PeriodSelection s;
        s.company = context_.company;
        s.from = context_.start;
        s.to = context_.end;
        return s;
    }

    static PhaseResult cancelled()
    {
        PhaseResult r;
        r.cancelled = true;
        return r;
    }

    static PhaseResult refused(const QString& message)
    {
        PhaseResult r;
        r.refusal = message;
        return r;
    }

    PhaseResult company()
    {
        if (!step(0, 2)) return cancelled();
        const std::vector<OrderRows> orders = readOrders(conn_, period());
        if (!step(1, 2)) return cancelled();
        const Figures f = companyFigures(orders);
        // Asked once more after the last computation, so the user can still stop the run before
        // anything is stored.
        if (!step(2, 2)) return cancelled();
        return {{{QStringLiteral("firma_val"), amountValue(f.value)}, {QStringLiteral("firma_man"), amountValue(f.labour)}},
                {},
                false};
    }

    // The listed items' slot columns (value, labour, name for each), then the two totals of
    // the slots as stored.
    static std::vector<MonthColumn> slotColumns(const QString& valuePrefix, const QString& labourPrefix,
                                                const QString& namePrefix, const std::vector<ListedItem>& items,
                                                const std::vector<int>& numbers, const std::vector<Figures>& figures,
                                                const QString& valueTotal, const QString& labourTotal)
    {
        // Items, numbers and figures must have the same length and order, as index i is read from
        // all three.
        std::vector<MonthColumn> out;
        Decimal value, labour;
        for (size_t i = 0; i < items.size(); ++i) {
            out.push_back({slotName(valuePrefix, numbers[i]), amountValue(figures[i].value)});
            out.push_back({slotName(labourPrefix, numbers[i]), amountValue(figures[i].labour)});
            out.push_back({slotName(namePrefix, numbers[i]), items[i].name});
            // The totals add amounts already rounded, so that they equal the sum of the stored
            // slots. Two slots of 10.004 are stored as 10.00 each and total 20.00, where rounding
            // the exact sum 20.008 would give 20.01.
            value += cents(figures[i].value);
            labour += cents(figures[i].labour);
        }
        out.push_back({valueTotal, amountValue(value)});
        out.push_back({labourTotal, amountValue(labour)});
        return out;
    }

    // The company's agents of the run's year: the chosen ones in their order, else the agents and
    // supervisors by name.
    std::vector<ListedItem> listedAgents()
    {
        struct Agent {
            int mark;
            QString surname, forename, login, slot, type;
        };
        db::Query q(conn_, QStringLiteral("SELECT agent, nume, prenume, utiliz, cod_profit, tip_agent FROM RAgenti "
                                          "WHERE societate = ? AND ex_fin = ?"));
        q.exec({context_.company, context_.year()});
        std::vector<Agent> all;
        while (q.next())
            all.push_back({q.value(0).toInt(), q.text(1).trimmed(), q.text(2).trimmed(), q.text(3).trimmed(),
                           q.text(4), q.text(5).trimmed()});
        auto itemOf = [](const Agent& a) {
            ListedItem item;
            item.code = QString::number(a.mark);
            item.found = true;
            item.name = (a.surname + QLatin1Char(' ') + a.forename).trimmed();
            // Kept as read, since slotCode trims it when the slot is checked.
            item.slot = a.slot;
            item.login = a.login;
            return item;
        };
        std::vector<ListedItem> out;
        if (selection_.agents.isEmpty()) {
            std::sort(all.begin(), all.end(), [](const Agent& a, const Agent& b) {
                return std::tie(a.surname, a.forename, a.mark) < std::tie(b.surname, b.forename, b.mark);
            });
            // The agent type matters only when nobody was chosen; an agent picked by the user is
            // taken whatever the type.
            for (const Agent& a : all)
                if (a.type == QLatin1String("A") || a.type == QLatin1String("S")) out.push_back(itemOf(a));
            return out;
        }
        for (const PickedItem& picked : selection_.agents) {
            bool isNumber = false;
            const int mark = picked.code.trimmed().toInt(&isNumber);
            // A failed conversion leaves mark at 0, so without the isNumber test an unreadable
            // code would match an agent whose number is 0.
            const auto found = std::find_if(all.begin(), all.end(), [&](const Agent& a) { return isNumber && a.mark == mark; });
            ListedItem item = found != all.end() ? itemOf(*found) : ListedItem{};
            item.code = picked.code.trimmed();
            item.listedName = picked.name;
            out.push_back(item);
        }
        return out;
    }

    PhaseResult agents()
    {
        const std::vector<ListedItem> items = listedAgents();
        // Checked before the orders are read, so a missing or doubled code is reported without
        // waiting for that reading.
        const SlotCheck check = checkSlots(SlotKind::Agent, items, context_.year());
        if (check.refusal) return refused(*check.refusal);
        // Read, then every listed item summed in one pass over the orders.
        const int total = 2;
        if (!step(0, total)) return cancelled();
        PeriodSelection s = period();
        QStringList logins;
        for (const ListedItem& item : items)
            if (!item.login.isEmpty()) logins << item.login;
        s.authors = logins;
        const std::vector<OrderRows> orders = readOrders(conn_, s);
        if (!step(1, total)) return cancelled();
        // Unlike the list used for reading, this one keeps the blank logins, because the figures
        // must line up with items and check.numbers.
        QStringList listed;
        for (const ListedItem& item : items) listed << item.login;
        const std::vector<Figures> figures = authorsFigures(orders, listed);
        if (!step(total, total)) return cancelled();
        return {slotColumns(QStringLiteral("agent_val_"), QStringLiteral("agent_man_"), QStringLiteral("agent_nume_"),
                            items, check.numbers, figures, QStringLiteral("agenti_val"), QStringLiteral("agenti_man")),
                {},
                false};
    }

    // The company's suppliers of the run's year: the chosen ones in their order, else all by name.
    std::vector<ListedItem> listedSuppliers()
    {
        db::Query q(conn_, QStringLiteral("SELECT furnizor, denumire, cod_profit FROM RFurnizori "
                                          "WHERE societate = ? AND ex_fin = ?"));
        q.exec({context_.company, context_.year()});
        std::vector<ListedItem> all;
        while (q.next()) {
            ListedItem item;
            item.code = q.text(0).trimmed();
            item.found = true;
            item.name = q.text(1).trimmed();
            item.slot = q.text(2);
            all.push_back(item);
        }
        return chosenOrAll(std::move(all), selection_.chosenSuppliers);
    }

    PhaseResult suppliers()
    {
        const std::vector<ListedItem> items = listedSuppliers();
        const SlotCheck check = checkSlots(SlotKind::Supplier, items, context_.year());
        if (check.refusal) return refused(*check.refusal);
        // Read, then every listed item summed in one pass over the orders.
        const int total = 2;
        if (!step(0, total)) return cancelled();
        PeriodSelection s = period();
        QStringList codes;
        for (const ListedItem& item : items) codes << item.code;
        // The same list narrows the reading and orders the figures, so each supplier's figures
        // come back at his position in items.
        s.suppliers = codes;
        const std::vector<OrderRows> orders = readOrders(conn_, s);
        if (!step(1, total)) return cancelled();
        const std::vector<Figures> figures = suppliersFigures(orders, codes);
        if (!step(total, total)) return cancelled();
        return {slotColumns(QStringLiteral("furnizor_val_"), QStringLiteral("furnizor_man_"),
                            QStringLiteral("furnizor_nume_"), items, check.numbers, figures,
                            QStringLiteral("furnizori_val"), QStringLiteral("furnizori_man")),
                {},
                false};
    }

    // The catalogue's modalities: the chosen ones in their order, else all by name.
    std::vector<ListedItem> listedModalities()
    {
        // The catalogue is read without company or year, unlike the agents and suppliers.
        db::Query q(conn_, QStringLiteral("SELECT cod, denumire FROM Modalitati"));
        q.exec();
        std::vector<ListedItem> all;
        while (q.next()) {
            ListedItem item;
            item.code = q.text(0).trimmed();
            item.found = true;
            item.name = q.text(1).trimmed();
            // A modality has no separate profit code: its catalogue code is its slot, so a code
            // above 15 cannot be stored and is refused.
            item.slot = item.code;
            all.push_back(item);
        }
        return chosenOrAll(std::move(all), selection_.chosenModalities);
    }

    PhaseResult modalities()
    {
        const std::vector<ListedItem> items = listedModalities();
        const SlotCheck check = checkSlots(SlotKind::Modality, items, context_.year());
        if (check.refusal) return refused(*check.refusal);
        // One step for the reading and one for each modality: 15 items make 16 steps, and the last
        // item, at index 14, reports step 16.
        const int total = int(items.size()) + 1;
        if (!step(0, total)) return cancelled();
        const std::vector<OrderRows> orders = readOrders(conn_, period());
        if (!step(1, total)) return cancelled();
        const QHash<QString, Decimal> labour = modalityLabour(orders);
        std::vector<MonthColumn> out;
        Decimal sales, production;
        for (size_t i = 0; i < items.size(); ++i) {
            // A slot's labour whatever way its code is written ("6" or "06").
            const QString code = slotName(QString(), check.numbers[i]);
            // A modality without labour in the period gives zero and is still written, so an
            // earlier run's amount in that slot is replaced.
            const Decimal own = cents(labour.value(code));
            out.push_back({slotName(QStringLiteral("mod_man_"), check.numbers[i]), amountValue(own)});
            out.push_back({slotName(QStringLiteral("mod_nume_"), check.numbers[i]), items[i].name});
            (isSalesModality(code) ? sales : production) += own;
            if (!step(int(i) + 2, total)) return cancelled();
        }
        out.push_back({QStringLiteral("vanzari_man"), amountValue(sales)});
        out.push_back({QStringLiteral("productie_man"), amountValue(production)});
        out.push_back({QStringLiteral("mod_man"), amountValue(sales + production)});
        return {out, {}, false};
    }

    PhaseResult clientTypes()
    {
        if (!step(0, 3)) return cancelled();
        const std::vector<OrderRows> orders = readOrders(conn_, period());
        if (!step(1, 3)) return cancelled();
        const ClientTypeFigures f = clientTypeFigures(orders);
        if (!step(3, 3)) return cancelled();
        // Rounded before the totals are formed, for the same reason as in slotColumns: the stored
        // totals have to match the stored parts.
        const Decimal agencyValue = cents(f.agency.value), agencyLabour = cents(f.agency.labour);
        const Decimal finalValue = cents(f.finalClients.value), finalLabour = cents(f.finalClients.labour);
        // The brokering group has no column here, so clienti_val and clienti_man cover agencies
        // and final clients only.
        return {{{QStringLiteral("agentie_val"), amountValue(agencyValue)},
                 {QStringLiteral("agentie_man"), amountValue(agencyLabour)},
                 {QStringLiteral("client_final_val"), amountValue(finalValue)},
                 {QStringLiteral("client_final_man"), amountValue(finalLabour)},
                 {QStringLiteral("clienti_val"), amountValue(agencyValue + finalValue)},
                 {QStringLiteral("clienti_man"), amountValue(agencyLabour + finalLabour)}},
                {},
                false};
    }

    QSqlDatabase conn_;
    const MonthlyRunContext& context_;
    const ProfitSelection& selection_;
    const MonthlyRunProgress& progress_;
};

// The month's row: inserted with the phase's columns, the others at their defaults, or only the
// phase's columns updated. One statement in one transaction: two workstations storing one month
// meet at the unique key, and the later one's columns stand.
void storeMonth(QSqlDatabase conn, const MonthlyRunContext& context, const std::vector<MonthColumn>& columns)
{
    // Names and values grow together and the question marks are counted from the names, so a
    // column added to one list must be added to the other at the same place.
    QStringList names{QStringLiteral("societate"), QStringLiteral("ex_fin"), QStringLiteral("luna")};
    QVariantList values{context.company, context.year(), context.month()};
    QStringList updates;
    for (const MonthColumn& c : columns) {
        names << c.name;
        values << c.value;
        // In the update, excluded stands for the row the insert proposed. For the company phase
        // the clause reads "firma_val = excluded.firma_val, firma_man = excluded.firma_man", and
        // the other columns of an existing row keep their values. It needs at least one column,
        // which each phase supplies.
        updates << QStringLiteral("%1 = excluded.%1").arg(c.name);
    }
    const QStringList marks(names.size(), QStringLiteral("?"));
    db::Transaction tx(conn);
    // Column names cannot be bound, so they are put into the text; they come from this file's
    // literals and checked slot numbers. Names and amounts from the data are bound as values.
    db::Query q(conn, QStringLiteral("INSERT INTO Profit_lunar (%1) VALUES (%2) ON CONFLICT (societate, ex_fin, luna) "
                                     "DO UPDATE SET %3")
                          .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                               updates.join(QStringLiteral(", "))));
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
    tx.commit();
}

}  // namespace

// Ends in one of four ways: no phase for the selection, a refusal with its message, a
// cancellation, or the month stored. Only the last one writes to the table.
MonthlyRunOutcome runMonth(QSqlDatabase conn, const MonthlyRunContext& context, const ProfitSelection& selection,
                           const MonthlyRunProgress& progress)
{
    MonthlyRunOutcome out;
    out.phase = monthlyPhase(selection);
    if (!out.phase) return out;
    // Checked only once a phase is known, so a selection without a phase comes back without a
    // refusal.
    if (!context.start.isValid() || !context.end.isValid() || context.company.trimmed().isEmpty()) {
        out.refusal = QStringLiteral("Perioada raportului nu este completata in setarile utilizatorului.");
        return out;
    }
    if (progress.phase) progress.phase(phaseCaption(*out.phase));
    PhaseResult result;
    try {
        // An overflow while the phase computes becomes a refusal; other exceptions, such as those
        // of a failed query, pass on to the caller.
        result = Run(conn, context, selection, progress).run(*out.phase);
    } catch (const std::overflow_error&) {
        result = {};
        result.refusal = QStringLiteral("Sumele lunii depasesc valoarea maxima: luna nu a fost salvata.");
    }
    if (result.cancelled) {
        out.cancelled = true;
        return out;
    }
    // The columns are tested only when the phase has not refused already, so its own message is
    // kept. Doing this before storeMonth leaves the stored month as it was when an amount does not
    // fit.
    if (!result.refusal) result.refusal = beyondColumns(result.columns);
    if (result.refusal) {
        out.refusal = result.refusal;
        return out;
    }
    storeMonth(conn, context, result.columns);
    return out;
}

}  // namespace profit
