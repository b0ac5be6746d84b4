#pragma once
// Widget-free rules of the two contacts windows: the contacts one agent recorded with one client
// (RContacte) or one prospect (RContacte_prospecti). Every write addresses the contact by the key it
// was loaded with, never by a box the user can edit, and a new contact is numbered inside the
// transaction that stores it.

#include "platform/Db.h"
#include "platform/KeysetModel.h"
#include "platform/Mail.h"
#include "schema/ServerRules.h"
#include "values/Values.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace crm::contacts {

using values::Refused;

enum class Party { Client, Prospect };

QString contactTable(Party party);  // RContacte, RContacte_prospecti
QString partyTable(Party party);    // RClienti, RProspecti

inline const QString kNullFields =
    QStringLiteral("Informatii nule (data/tip contact/observatii), nu se poate face salvarea!");
inline const QString kSaveFailed =
    QStringLiteral("Informatii incorecte (eventual, inregistrari duble), nu se poate face actualizarea!");
inline const QString kSaveTitle = QStringLiteral("CRM Actualizare contacte");
inline const QString kBadDate = QStringLiteral("Data incorecta!");
inline const QString kDateTitle = QStringLiteral("Data calendaristica");
inline const QString kDeleteTitle = QStringLiteral("CRM    Stergere inregistrari");
inline const QString kNoAddress = QStringLiteral("Eroare: adresa email inexistenta!");
inline const QString kGone = QStringLiteral("Contactul nu mai exista (a fost sters intre timp).");
inline const QString kClientGone = schema::serverrules::kClientGone;
inline const QString kProspectGone =
    QStringLiteral("Prospectul nu mai exista (a fost sters sau transformat intre timp).");
inline const QString kBadOfferNumber = QStringLiteral("Numarul ofertei trebuie sa fie un numar intreg!");
inline const QString kBadOrderNumber = QStringLiteral("Numarul comenzii trebuie sa fie un numar intreg!");

// "Sigur doriti stergerea contactului nr. <nr> din <date>?:"
QString deleteQuestion(const QString& number, const QString& day);

// Whose contacts a window shows: the company and year, the user's agent code ("0" without a
// mark) and the client's or prospect's code.
struct Owner {
    QString company;
    QString year;
    QString agent;
    QString client;
};

// The stored key of one contact.
struct ContactKey {
    Owner owner;
    QDate day;
    int number = 0;
};

// A contact as its boxes show it: dates dd.MM.yyyy (empty: none), numbers as text. The offer and
// order boxes belong to client contacts only.
struct ContactTexts {
    QString day;
    QString number;
    QString type;
    QString notes;
    QString offerNr;
    QString offerDate;
    QString orderNr;
    QString orderDate;
    QString nextDay;
    QString nextType;
    QString nextNotes;
    bool operator==(const ContactTexts&) const = default;
};

using CodeName = std::pair<QString, QString>;
// Every contact type, code and name.
std::vector<CodeName> contactTypes(QSqlDatabase conn);

// The grid: its columns and captions, the owner's contacts by date and, within a date, newest
// number first; or by one of the columns shown, then by date and number. Read in pages.
QStringList gridColumns(Party party);
QStringList gridHeaders(Party party);
db::PagedStatement gridStatement(Party party, const Owner& owner, const QString& orderColumn = QString(),
                                 bool ascending = true);

// The boxes of a stored contact; nothing when it is gone. An unset date (none, or the old
// 01.01.1900) and an offer or order number of 0 show empty.
std::optional<ContactTexts> loadContact(QSqlDatabase conn, Party party, const ContactKey& key);

// A box that must hold a date when it is not empty.
bool dateBoxOk(const QString& text);

// The number an offer or order box holds: 0 when empty, nothing when it holds no whole number
// of its own (a leading number, as everywhere: "12 buc" is 12).
std::optional<qint64> documentNumber(const QString& text);

// Refuses, with the window's message and the box to put right, a contact whose date, type or
// notes are empty, whose date boxes hold no date or whose offer or order box holds no number.
void checkContact(Party party, const ContactTexts& texts);

// The number of a new contact: one above the highest of the party on that date, whatever agent
// recorded it.
int nextNumber(QSqlDatabase conn, Party party, const Owner& owner, const QDate& day);

// Stores a new contact under the next number, read in the same transaction; returns its key.
// Throws Refused (also when the client or prospect is no longer in the owner's company and year)
// or DbError, and then nothing is stored.
ContactKey insertContact(QSqlDatabase conn, Party party, const Owner& owner, const ContactTexts& texts);

// Changes the contact loaded under `key` in place; its date and number stay. Throws Refused (also
// when the contact or its client or prospect is gone) or DbError, and then nothing is changed.
// `loaded` is the contact as the window loaded it: when another workstation changed it since, the
// save is refused (values::ChangedMeanwhile) and nothing is written.
void updateContact(QSqlDatabase conn, Party party, const ContactKey& key, const ContactTexts& texts,
                   const std::optional<ContactTexts>& loaded = std::nullopt);

// False when there was no such contact.
bool deleteContact(QSqlDatabase conn, Party party, const ContactKey& key);

// The contact link: the offer or order saved from a client contact is written into that one
// contact. False when the contact is gone.
enum class Document { Offer, Order };
bool linkDocument(QSqlDatabase conn, const ContactKey& key, Document document, qint64 number, const QDate& date);

// The general offer for the party: nothing to do when the party is not there; a refusal when its
// address is missing (none, or one character like the "0" of a new record); otherwise the
// message to hand to the mail program, with the attachment from `folder`.
inline const QString kOfferSubject = QStringLiteral("Oferta generala");
inline const QString kOfferFile = QStringLiteral("oferta_generala.txt");
enum class OfferMail { NoParty, NoAddress, Ready };
struct GeneralOffer {
    OfferMail outcome = OfferMail::NoParty;
    mail::Message message;
};
GeneralOffer generalOffer(QSqlDatabase conn, Party party, const QString& company, const QString& year,
                          const QString& client, const QString& folder);

}  // namespace crm::contacts
