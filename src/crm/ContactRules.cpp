/*
 * Stores, reads and lists the contacts of a client or prospect, with Party choosing the tables,
 * the columns and the agent's type. Box texts pass checkContact first, and only then do
 * insertContact and updateContact convert them, since the converters turn bad text quietly into
 * NULL or 0. Both writers open a transaction, lock the party's row and then touch the contact,
 * which keeps numbering and change detection sound. loadContact makes the reverse trip from row to
 * box texts, and updateContact uses it again to detect a change made meanwhile. Single contacts
 * are addressed through kKeyWhere and bindKey, which must stay in step.
 */
#include "crm/ContactRules.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "platform/Dialect.h"

#include <QDir>
#include <QSqlError>
#include <QVariant>

#include <cmath>

namespace crm::contacts {

namespace {

// Six placeholders in the order bindKey fills them. updateContact also lists the same six values
// by hand for its row lock, so a change here has to reach both places.
const QString kKeyWhere = QStringLiteral("societate=? AND ex_fin=? AND agent=? AND client=? AND data_crt=? AND nr_crt=?");

// Agent "7" is bound as the number 7 for a prospect and as the text "7" for a client. For a
// prospect, text that is not wholly a number becomes 0, because toInt gives 0 on failure.
QVariant agentValue(Party party, const QString& agent)
{
    // The prospect table keeps the agent as a number, the client table as text.
    if (party == Party::Prospect) return agent.trimmed().toInt();
    return agent.trimmed();
}

QVariant dateValue(const QString& text)
{
    const auto d = core::parseDate(text);
    // A null of date type is bound for an empty box. Unreadable text would end here as well, so
    // the writers run checkContact beforehand.
    return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
}

QString dateText(const QVariant& v)
{
    return core::displayText(core::ValueKind::Date, v);
}

QString numberText(const QVariant& v)
{
    // NULL and 0 both show as an empty box. Saving that box stores 0 through numberValue, so a
    // NULL number turns into 0 without any visible change.
    if (v.isNull()) return QString();
    const qint64 n = v.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

qint64 numberValue(const QString& text)
{
    // A refused number would be stored as 0 here; checkContact has to reject it before this point.
    return documentNumber(text).value_or(0);
}

// `at` is the index of the first key placeholder: 0 where the key comes first, higher in an UPDATE
// whose SET values precede it.
void bindKey(db::Query& q, int at, Party party, const ContactKey& key)
{
    q.bind(at++, key.owner.company);
    q.bind(at++, key.owner.year);
    q.bind(at++, agentValue(party, key.owner.agent));
    q.bind(at++, key.owner.client);
    q.bind(at++, key.day);
    q.bind(at, key.number);
}

// Whether the text starts with a number at all: leadingNumber reads "abc" as 0 too.
bool startsWithNumber(QStringView t)
{
    // The bounds test lets the caller step past a sign or point without checking the length: for
    // "+" alone, index 1 is outside the text and the answer is false. "-5" and ".5" count as
    // numbers here, and documentNumber refuses them afterwards.
    auto digit = [&t](qsizetype i) { return i < t.size() && t[i] >= u'0' && t[i] <= u'9'; };
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    if (i < t.size() && t[i] == u'.') ++i;
    return digit(i);
}

// Holds the party's row until the contact is stored: a deletion or conversion running now either
// has finished (and the party is not found) or waits for this save, and two saves for one party
// take their numbers one after the other.
void lockParty(QSqlDatabase conn, Party party, const Owner& owner)
{
    // The agent is left out of the condition, so agents recording contacts for the same party
    // queue on one row. nextNumber counts across agents too and depends on that.
    if (!db::lockRows(conn, partyTable(party), QStringLiteral("societate=? AND ex_fin=? AND client=?"),
                      {owner.company, owner.year, owner.client}))
        throw Refused(party == Party::Client ? kClientGone : kProspectGone);
}

}  // namespace

QString contactTable(Party party)
{
    // The name is put straight into SQL text, where a bound value cannot stand, so it is one of
    // two literals and never input.
    return party == Party::Client ? QStringLiteral("RContacte") : QStringLiteral("RContacte_prospecti");
}

QString partyTable(Party party)
{
    return party == Party::Client ? QStringLiteral("RClienti") : QStringLiteral("RProspecti");
}

QString deleteQuestion(const QString& number, const QString& day)
{
    return QStringLiteral("Sigur doriti stergerea contactului nr. ") + number.trimmed() + QStringLiteral(" din ") + day +
           QStringLiteral("?:");
}

std::vector<CodeName> contactTypes(QSqlDatabase conn)
{
    db::Query q(conn, QStringLiteral("SELECT contact, denumire FROM RTipContact ORDER BY contact"));
    q.exec();
    std::vector<CodeName> out;
    while (q.next()) out.emplace_back(q.text(0).trimmed(), q.text(1).trimmed());
    return out;
}

QStringList gridColumns(Party party)
{
    // gridHeaders pairs with this list by position: eleven entries for a client, seven for a
    // prospect. A column added here needs its caption at the same place there. gridStatement also
    // uses the list to decide which sort columns it accepts.
    if (party == Party::Client)
        return {"data_crt", "nr_crt",   "contact_crt", "obs1",        "of_nr", "of_data",
                "com_nr",   "com_data", "data_urm",    "contact_urm", "obs2"};
    return {"data_crt", "nr_crt", "contact_crt", "obs1", "data_urm", "contact_urm", "obs2"};
}

QStringList gridHeaders(Party party)
{
    if (party == Party::Client)
        return {"Data curenta",   "Numar curent",   "Contact curent",  "Observatii contact curent",
                "Oferta - nr.",   "Oferta - data",  "Comanda - nr.",   "Comanda - data",
                "Data urmatoare", "Contact urmator", "Observatii contact urmator"};
    return {"Data curenta",   "Numar curent",    "Contact curent", "Observatii contact curent",
            "Data urmatoare", "Contact urmator", "Observatii contact urmator"};
}

db::PagedStatement gridStatement(Party party, const Owner& owner, const QString& orderColumn, bool ascending)
{
    db::PagedStatement s;
    s.columns = gridColumns(party);
    s.from = contactTable(party);
    s.where = QStringLiteral("societate=? AND ex_fin=? AND agent=? AND client=?");
    s.values = {owner.company, owner.year, agentValue(party, owner.agent), owner.client};
    // The order column is one of ours, never typed text; date and number follow it upwards.
    s.ascending = ascending;
    // A descending statement reverses its keys, so date and number carry !ascending to be turned
    // back upwards. Sorting by obs1 downwards thus still shows the oldest date first among equal
    // notes.
    if (s.columns.contains(orderColumn) && orderColumn != QLatin1String("data_crt")) {
        s.order = {{orderColumn, true}, {QStringLiteral("data_crt"), false, !ascending},
                   {QStringLiteral("nr_crt"), false, !ascending}};
    } else if (orderColumn == QLatin1String("data_crt")) {
        // The date follows the requested direction, while numbers within one date go upwards
        // either way.
        s.order = {{QStringLiteral("data_crt")}, {QStringLiteral("nr_crt"), false, !ascending}};
    } else {
        // Reached for an empty or unknown column. The requested direction is dropped, since a
        // false left in place would reverse this default of dates upwards with the newest number
        // first.
        s.ascending = true;
        s.order = {{QStringLiteral("data_crt")}, {QStringLiteral("nr_crt"), false, true}};
    }
    return s;
}

std::optional<ContactTexts> loadContact(QSqlDatabase conn, Party party, const ContactKey& key)
{
    const bool client = party == Party::Client;
    // The client's extra columns are appended last, so indexes 0 to 6 mean the same for both
    // parties and 7 to 10 are read only for a client.
    db::Query q(conn, QStringLiteral("SELECT data_crt, nr_crt, contact_crt, obs1, data_urm, contact_urm, obs2%1 "
                                     "FROM %2 WHERE ")
                              .arg(client ? QStringLiteral(", of_nr, of_data, com_nr, com_data") : QString(),
                                   contactTable(party)) +
                          kKeyWhere);
    bindKey(q, 0, party, key);
    if (!q.run().next()) return std::nullopt;
    // updateContact compares two such sets of texts, so the formatting here also defines what
    // counts as a change. Trailing blanks, or NULL in place of 0 in an offer number, do not.
    ContactTexts t;
    t.day = dateText(q.value(0));
    t.number = QString::number(q.value(1).toInt());
    t.type = q.text(2).trimmed();
    t.notes = q.text(3).trimmed();
    t.nextDay = dateText(q.value(4));
    t.nextType = q.text(5).trimmed();
    t.nextNotes = q.text(6).trimmed();
    if (client) {
        t.offerNr = numberText(q.value(7));
        t.offerDate = dateText(q.value(8));
        t.orderNr = numberText(q.value(9));
        t.orderDate = dateText(q.value(10));
    }
    return t;
}

std::optional<qint64> documentNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    if (!startsWithNumber(t)) return std::nullopt;
    const double n = core::leadingNumber(t);
    // Refuses "-3" and "2.5". The upper limit keeps the value within the range where a double
    // holds every whole number exactly, and makes the cast below well defined.
    if (n < 0 || n != std::floor(n) || n > 9.0e15) return std::nullopt;
    return static_cast<qint64>(n);
}

bool dateBoxOk(const QString& text)
{
    return text.trimmed().isEmpty() || core::isDate(text);
}

void checkContact(Party party, const ContactTexts& texts)
{
    // A box of blanks is as empty as an empty one: the text is stored trimmed.
    if (texts.day.trimmed().isEmpty() || texts.type.trimmed().isEmpty() || texts.notes.trimmed().isEmpty())
        throw Refused(kNullFields, QString(), ui::Icon::None,
                      texts.day.trimmed().isEmpty()    ? QStringLiteral("TxtData_crt")
                      : texts.type.trimmed().isEmpty() ? QStringLiteral("TxtContact_crt")
                                                       : QStringLiteral("TxtObs1"));
    // Holds pointers into `texts`, valid for the length of this call. The order decides which bad
    // date is reported first, as the first failure throws.
    std::vector<std::pair<const QString*, const char*>> dates = {{&texts.day, "TxtData_crt"},
                                                                  {&texts.nextDay, "TxtData_urm"}};
    if (party == Party::Client) {
        dates.emplace_back(&texts.offerDate, "TxtOfData");
        dates.emplace_back(&texts.orderDate, "TxtComData");
    }
    for (const auto& [text, box] : dates)
        if (!dateBoxOk(*text)) throw Refused(kBadDate, kDateTitle, ui::Icon::Critical, QLatin1String(box));
    if (party == Party::Client) {
        // Tests whether a number is present, not its value: an empty box yields 0 and passes.
        if (!documentNumber(texts.offerNr)) throw Refused(kBadOfferNumber, kSaveTitle, ui::Icon::Critical, QStringLiteral("TxtOfNr"));
        if (!documentNumber(texts.orderNr)) throw Refused(kBadOrderNumber, kSaveTitle, ui::Icon::Critical, QStringLiteral("TxtComNr"));
    }
}

int nextNumber(QSqlDatabase conn, Party party, const Owner& owner, const QDate& day)
{
    // The agent is not a condition: if agent 1 has stored numbers 1 and 2 for the day, agent 2
    // gets 3.
    db::Query q(conn, QStringLiteral("SELECT MAX(nr_crt) FROM %1 WHERE societate=? AND ex_fin=? AND client=? AND data_crt=?")
                          .arg(contactTable(party)));
    q.exec({owner.company, owner.year, owner.client, day});
    // MAX over no rows returns one row holding NULL, hence the null test and a first number of 1.
    // Numbers are not reserved: after 1, 2, 3, deleting 3 makes the next one 3 again.
    return q.next() && !q.value(0).isNull() ? q.value(0).toInt() + 1 : 1;
}

ContactKey insertContact(QSqlDatabase conn, Party party, const Owner& owner, const ContactTexts& texts)
{
    checkContact(party, texts);
    // The date is dereferenced unchecked because checkContact has just refused an empty or invalid
    // day. The number stays 0 until the lock is held.
    ContactKey key{owner, *core::parseDate(texts.day), 0};
    const bool client = party == Party::Client;
    db::Transaction tx(conn);
    // Must come after the transaction opens, as row locks last until it ends, and before
    // nextNumber, or two saves could read the same highest number.
    lockParty(conn, party, owner);
    key.number = nextNumber(conn, party, owner, key.day);
    // A client contact keeps its client's name for the contact deadlines, read here under the
    // client's lock, so a rename waits for this save or comes after it and renames this contact too.
    db::Query ins(conn, QStringLiteral("INSERT INTO %1 (societate, ex_fin, agent, client, data_crt, nr_crt, contact_crt, "
                                       "obs1, data_urm, contact_urm, obs2%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3)")
                            .arg(contactTable(party),
                                 client ? QStringLiteral(", of_nr, of_data, com_nr, com_data, dencli") : QString(),
                                 client ? QStringLiteral(", ?, ?, ?, ?, (SELECT r.denumire FROM RClienti r WHERE "
                                                         "r.societate=? AND r.ex_fin=? AND r.client=?)")
                                        : QString()));
    // Placeholders 0 to 5 are the key, 6 to 10 the common texts, 11 to 14 the offer and order, and
    // 15 to 17 the subquery that fetches the client's name.
    bindKey(ins, 0, party, key);
    ins.bind(6, texts.type.trimmed());
    ins.bind(7, texts.notes.trimmed());
    ins.bind(8, dateValue(texts.nextDay));
    ins.bind(9, texts.nextType.trimmed());
    ins.bind(10, texts.nextNotes.trimmed());
    if (client) {
        ins.bind(11, numberValue(texts.offerNr));
        ins.bind(12, dateValue(texts.offerDate));
        ins.bind(13, numberValue(texts.orderNr));
        ins.bind(14, dateValue(texts.orderDate));
        ins.bind(15, owner.company);
        ins.bind(16, owner.year);
        ins.bind(17, owner.client);
    }
    ins.run();
    tx.commit();
    return key;
}

void updateContact(QSqlDatabase conn, Party party, const ContactKey& key, const ContactTexts& texts,
                   const std::optional<ContactTexts>& loaded)
{
    // The day in `texts` must still be a valid date, although the UPDATE never writes it.
    checkContact(party, texts);
    const bool client = party == Party::Client;
    db::Query upd(conn, QStringLiteral("UPDATE %1 SET contact_crt=?, obs1=?, data_urm=?, contact_urm=?, obs2=?%2 WHERE ")
                                .arg(contactTable(party),
                                     client ? QStringLiteral(", of_nr=?, of_data=?, com_nr=?, com_data=?") : QString()) +
                            kKeyWhere);
    // A running index, because the key starts at 5 for a prospect but at 9 for a client, after the
    // four offer and order values.
    int at = 0;
    upd.bind(at++, texts.type.trimmed());
    upd.bind(at++, texts.notes.trimmed());
    upd.bind(at++, dateValue(texts.nextDay));
    upd.bind(at++, texts.nextType.trimmed());
    upd.bind(at++, texts.nextNotes.trimmed());
    if (client) {
        upd.bind(at++, numberValue(texts.offerNr));
        upd.bind(at++, dateValue(texts.offerDate));
        upd.bind(at++, numberValue(texts.orderNr));
        upd.bind(at++, dateValue(texts.orderDate));
    }
    bindKey(upd, at, party, key);
    db::Transaction tx(conn);
    // Party first, contact second: keep this order, since insertContact also begins with the party
    // and a reversed order could deadlock.
    lockParty(conn, party, key.owner);
    // The contact's own row is locked too (a link to an offer or order writes it without the
    // party), then compared with what was loaded.
    if (!db::lockRows(conn, contactTable(party), kKeyWhere,
                      {key.owner.company, key.owner.year, agentValue(party, key.owner.agent), key.owner.client, key.day,
                       key.number}))
        throw Refused(kGone);
    // Compared only once the row is locked, so nothing can slip in between this check and the
    // write. Without `loaded` the check is skipped and the save overwrites whatever is stored.
    if (loaded && loadContact(conn, party, key) != loaded) throw values::ChangedMeanwhile();
    upd.run();
    tx.commit();
}

bool deleteContact(QSqlDatabase conn, Party party, const ContactKey& key)
{
    db::Query del(conn, QStringLiteral("DELETE FROM %1 WHERE ").arg(contactTable(party)) + kKeyWhere);
    bindKey(del, 0, party, key);
    // A single statement without a party lock. No affected row means the contact was already gone,
    // which is reported as false, not as an error.
    return del.run().rowsAffected() > 0;
}

bool linkDocument(QSqlDatabase conn, const ContactKey& key, Document document, qint64 number, const QDate& date)
{
    // Only RContacte has these columns, so the key is bound as a client's, with the agent as text.
    db::Query upd(conn, (document == Document::Offer ? QStringLiteral("UPDATE RContacte SET of_nr=?, of_data=? WHERE ")
                                                     : QStringLiteral("UPDATE RContacte SET com_nr=?, com_data=? WHERE ")) +
                            kKeyWhere);
    upd.bind(0, number);
    // An invalid date is stored as NULL, which loadContact shows as an empty box.
    upd.bind(1, date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)));
    bindKey(upd, 2, Party::Client, key);
    return upd.run().rowsAffected() > 0;
}

GeneralOffer generalOffer(QSqlDatabase conn, Party party, const QString& company, const QString& year,
                          const QString& client, const QString& folder)
{
    // Starts as NoParty and is returned that way when no row is found. The message is filled in
    // only for Ready, so callers must look at the outcome first.
    GeneralOffer out;
    db::Query q(conn, QStringLiteral("SELECT email FROM %1 WHERE societate=? AND ex_fin=? AND client=?").arg(partyTable(party)));
    if (!q.exec({company, year, client}).next()) return out;
    const QVariant email = q.value(0);
    const QString address = email.toString().trimmed();
    if (email.isNull() || address.size() == 1) {
        out.outcome = OfferMail::NoAddress;
        return out;
    }
    out.outcome = OfferMail::Ready;
    out.message.to = address;
    out.message.subject = kOfferSubject;
    // filePath only joins folder and name; it does not check that the file exists.
    out.message.attachment = QDir(folder).filePath(kOfferFile);
    return out;
}

}  // namespace crm::contacts
