#pragma once
// Widget-free rules of the offer and order registers: the header a register keeps, its numbering,
// saving and deletion, the totals summed from the technology rows, the grid's statement, the
// client's terms the sheets start from and the offer document's text. Every write runs in one
// transaction on the connection it is given and addresses the document by the key it was loaded
// with, so a second workstation is simply a second connection.

#include "documents/DocumentRows.h"
#include "documents/Technologies.h"
#include "platform/Db.h"
#include "platform/KeysetModel.h"
#include "platform/OdtDocument.h"
#include "values/Values.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

namespace documents {

using values::Record;
using values::Scope;

// The header columns the register's boxes write, in the order of the window. Orders add their
// own (complaints, delivery, to be invoiced); the run dates and validations are production's,
// the commission columns the commissions', `factura` the invoicing's, `utiliz` the author's:
// a save of a stored document leaves them as they are.
QStringList typedColumns(Side side);
// The columns of an order's second row (Comenzi_supliment) the register writes.
QStringList supplementColumns();

// What a register hands to a save: its boxes as stored values by column. A new order also gives
// its design and production marks (validare_des, validare_exe) in `fields`.
struct Header {
    Record fields;
    Record supplement;  // orders only
};

struct Totals {
    double price = 0;       // pret: the technologies' prices
    double correction = 0;  // cor_pret
    double final = 0;       // pret_com
    double unit = 0;        // pret_unitar
    QStringList technologies;  // the names of those with a row, in alphabetical order
};

// The final price per piece, to 4 decimals with halves to even; 0 without a quantity.
double unitPrice(double final, double quantity);

// The saved technology rows of a document, summed. Throws DbError when one of the tables cannot
// be read: a total that leaves a technology out is never shown or saved.
Totals readTotals(QSqlDatabase conn, Side side, const DocumentKey& key, double quantity);

// The numbering clash the unique key still guards against.
struct CodingConflict : std::runtime_error {
    CodingConflict() : std::runtime_error("coding conflict") {}
};

// The number a new document of the side would get in the company and year, read and not taken
// (a colleague's save may take it first). Throws DbError.
qint64 proposedNumber(QSqlDatabase conn, Side side, const Scope& scope);
// The next number of the side's series, taken inside the caller's transaction (db::takeNumber).
// Throws DbError.
qint64 takeNumber(QSqlDatabase conn, Side side, const Scope& scope);

// A new document of the client, numbered in the saving transaction (one above the last number the
// register handed out in the company and year, whatever the date), with the totals of its rows.
// Refused when the client is gone; CodingConflict when the key is taken after all (nothing kept).
// Throws DbError.
struct Saved {
    DocumentKey key;
    Totals totals;
};
Saved insertDocument(QSqlDatabase conn, Side side, const Scope& scope, const QDate& date, const QString& client,
                     const QString& user, const Header& header);

// The stored document updated in place, by the key it was loaded with: its date, number, client,
// author and every column the register does not write keep their values; the totals are summed
// again. Refused when another workstation changed one of the typed columns since `loaded` or
// deleted the document. Throws DbError.
// A validated document is refused (validatedMessage), an order's not for a login `user` whose
// access code, read in the transaction, is "S"; the stored validation decides, not the one typed.
Saved updateDocument(QSqlDatabase conn, Side side, const DocumentKey& key, const Record& loaded,
                     const Header& header, const QString& user = {});

// One technology's row as the header's totals take it.
struct RowTotals {
    const Technology* technology = nullptr;
    double price = 0;       // pret
    double correction = 0;  // cor_pret
    double final = 0;       // the technology's final price column
};
// The rows summed as the header keeps them: the sums rounded as readTotals rounds them.
Totals sumTotals(const std::vector<RowTotals>& rows, double quantity);

// The stored document as a write inside its transaction finds it, read and held in one
// statement: the header's typed columns with `validare_com` and `termen`, an order's second row
// (its columns among the header's when it has one), every technology's row as the totals take
// it, and, for `own`, its whole row and its further rows (digital finishing). The header is held
// until the transaction ends; every writer of a document's rows holds it first and writes it
// before it lets go, so what is read with it stays as read. Nothing when the header is gone.
// Throws DbError (also when one of the tables cannot be read).
struct HeldDocument {
    Record header;
    bool hasSupplement = false;
    std::vector<RowTotals> rows;  // in the descriptions' order
    std::optional<Record> row;    // `own`'s row
    std::vector<Record> further;  // `own`'s further rows
};
std::optional<HeldDocument> holdDocument(QSqlDatabase conn, Side side, const DocumentKey& key,
                                         const Technology* own = nullptr);
// What holdDocument refuses, in the order a write says it: the header gone
// (values::kGoneMeanwhile), validated (unless it is an order and `user` is a login whose access code, read then, is "S"; an empty
// `user` passes nobody), one of the typed
// columns or of an order's second row changed since `loaded` (values::ChangedMeanwhile; an
// empty `loaded` compares nothing).
void refuseHeld(QSqlDatabase conn, Side side, const std::optional<HeldDocument>& held, const Record& loaded,
                const QString& user = {});
// Inside the caller's transaction, after holdDocument: an order's second row where it differs
// from what is held or is missing, then the header's typed columns written from `header` with
// `totals`, in place (a save that validates the order has written its second row before).
// Returns the typed columns as stored now. Throws DbError.
Record writeHeld(QSqlDatabase conn, Side side, const DocumentKey& key, const HeldDocument& held, const Header& header,
                 const Totals& totals);

// The header, every technology row (finishing operations included) and, for an order, its
// second row, in one transaction; held and refused as updateDocument refuses it (gone, validated,
// changed since `loaded`). The header goes first, then the rest (one statement where the engine
// writes several tables in one). Throws DbError.
void deleteDocument(QSqlDatabase conn, Side side, const DocumentKey& key, const Record& loaded = {},
                    const QString& user = {});

// What a validated document's refusal says.
QString validatedMessage(Side side);

// Whether a stored header is validated: "1", and for an order a term too. An order validated
// without one is not (the register unticks it as it shows it), so nothing locks it.
bool storedValidated(Side side, const QVariant& flag, const QVariant& term);

// Who may change a loaded document. A validated one (storedValidated) keeps every sheet's "Salvare" and
// "Stergere" disabled, with or without its row, for everyone, and the register's too, except an
// order's for an access code exactly "S". `access` is the login's code: nothing without a rights
// row or when it cannot be read, which locks.
struct EditRights {
    bool registerSave = false;  // the register's "Salvare" and "Stergere"
    bool sheetSave = false;     // every sheet's "Salvare" and "Stergere"
    bool operator==(const EditRights&) const = default;
};
EditRights editRights(Side side, bool validated, const std::optional<QString>& access);

// A stored document brought back to be changed: the header as loadDocument gives it, the
// technologies with a row (in the descriptions' order, offset printing first), the client's type and the rights of the login `user`
// (read only for a validated order, the one case it decides). Nothing when the document is gone.
// Throws DbError on the first read that fails.
struct LoadedDocument {
    Record header;
    QStringList technologies;
    QString clientType;  // "A" for an agency
    bool validated = false;
    EditRights rights;
    std::optional<QString> access;  // the user's access code, read for a validated order
};
std::optional<LoadedDocument> loadForEditing(QSqlDatabase conn, Side side, const DocumentKey& key,
                                             const QString& user);

// A stored document as the register shows it: the header's columns (`dencli`, the client's name,
// among them), the second row's (orders) and `soc_fact_den` (the invoicing company's name).
std::optional<Record> loadDocument(QSqlDatabase conn, Side side, const DocumentKey& key);

// The technologies the company uses in the year, by name, as its technology list spells them.
QStringList usedTechnologies(QSqlDatabase conn, const Scope& scope);

// The companies an order may be invoiced by: code and name, in the order they are kept.
struct Company {
    QString code;
    QString name;
};
std::vector<Company> companies(QSqlDatabase conn);

// What a technology sheet starts a document's client with: agency or final client and, for an
// agency only, the discount of the technology's own price table (0 without one). A final client
// has no discount.
struct ClientTerms {
    bool agency = false;
    double discount = 0;
};
// The client's type letter: "A" for an agency; "F" for a client not found.
QString clientType(QSqlDatabase conn, const Scope& scope, const QString& client);
ClientTerms clientTerms(QSqlDatabase conn, const Scope& scope, const QString& clientType, const Technology& t);
// The agency discount of the technology's own price table; nothing without its row (or table).
std::optional<double> agencyDiscount(QSqlDatabase conn, const Scope& scope, const Technology& t);

// The grid: the documents of the scope with the client's name they keep; one client's only when
// `client` is given; an agent's own only when `user` is given.
struct GridFilter {
    Scope scope;
    QString client;
    QString user;
};
struct GridColumn {
    QString caption;
    QString field;  // the column of the header
};
const std::vector<GridColumn>& gridColumns();
// Ordered by the grid column `sortColumn` (-1: newest first) and the key.
db::PagedStatement gridStatement(Side side, const GridFilter& filter, int sortColumn, bool ascending);
// The key of a grid row, from the statement's first two columns (number, date).
DocumentKey keyOfRow(const Scope& scope, const QVariant& number, const QVariant& date);

// The offer document: the lines written into the template after its first colon, read from the
// stored offer, and its file name.
QStringList offerLines(QSqlDatabase conn, const DocumentKey& key);
QString offerFileName(const DocumentKey& key);  // documentFileName + ".odt"
// A document's files in the CRM tree are named "oferta" or "comanda", its number and date
// (dd.mm.yyyy), then its company and year (paths::fileNamePart), joined by '_' and without an
// extension: the shop's companies number their documents each from 1 every year, and a year
// may begin before its first day.
QString documentFileName(Side side, const DocumentKey& key);
// The fields of the company that sends the offer, as its record holds them (odt::offerTemplateFields,
// "societate.<column>"): trimmed, and empty where the record keeps "0" for none or has no row.
odt::Fields companyFields(QSqlDatabase conn, const QString& company);
// The client's e-mail address as stored: nullopt without the client's row.
std::optional<QString> clientAddress(QSqlDatabase conn, const Scope& scope, const QString& client);
// Whether a stored address is one: the client form keeps "0" (or one character) for none.
bool isAddress(const QString& stored);

}  // namespace documents
