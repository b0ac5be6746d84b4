#pragma once
// What the invoice printing list (frmFacturare) reads and writes: its list of invoices in pages,
// the issuers, the billing companies with their delegate and text, the billing company's print
// coordinates, the copies a user prints, and the printed mark. An invoice is named by its own key,
// its year included, whatever year the window shows.

#include "invoicing/Invoices.h"
#include "core/Display.h"
#include "platform/KeysetReader.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace invoicing {

// ---- Messages, in the window's words.
inline const QString kPrintTitle = QStringLiteral("CRM    Tiparire factura");
inline const QString kSelectInvoice = QStringLiteral("Selectati o factura!");
inline const QString kClientDataQuestion =
    QStringLiteral("Datele clientului nu sunt completate (localitate/banca/cont banca/Reg.Com./CUI)!\n"
                   "Doriti totusi tiparirea facturii?");
// A printed invoice is reprinted, never changed: not even its mark goes back.
inline const QString kStaysPrinted =
    QStringLiteral("Factura a fost tiparita: poate fi doar retiparita, nu se mai poate marca netiparita.");
// "Tiparire exemplarul:  N", said before each copy.
QString copyMessage(int copy);

// ---- The list of invoices ("Netiparite", "Tiparite", "Toate").
enum class PrintFilter { NotPrinted = 0, Printed = 1, All = 2 };

struct PrintListColumn {
    QString caption;
    QString expr;          // our own SQL over RFacturi f and RClienti k
    core::ValueKind kind;  // how its value is shown
    bool nullable;
};
// The twelve columns of LVFacturi in the window's order; the statement reads one more after them,
// the invoice's year (printListYearColumn), which the list does not show.
const std::vector<PrintListColumn>& printListColumns();
int printListYearColumn();

// The company's invoices of the filter, newest first (then series and number, and year where every
// year is listed): the unprinted of every year, the printed or all of `year`; only the invoices
// of `ownAgent` when given (a user whose mark is of type "A"). The client's name comes from the
// client's row of the invoice's own year, its code when it has none there. A header click sorts
// by that column (sortColumn >= 0) by its value, then by the same keys. The unprinted keep to their
// index on SQLite, sorted too (see db::dialect::heldToIndex).
db::PagedStatement printListStatement(const QString& company, const QString& year, PrintFilter filter,
                                      const std::optional<QString>& ownAgent, int sortColumn, bool ascending,
                                      db::Engine engine);

// ---- What the window reads when a company is chosen.
struct UserMark {
    QString agent;  // the agent code, trimmed
    QString type;   // tip_agent, trimmed
};
// The user's own mark in the company and year; none without a row. Throws DbError.
std::optional<UserMark> userMark(QSqlDatabase conn, const QString& company, const QString& year, const QString& user);

// Who may draw an invoice up: every mark of the company and year, by name and first name.
struct Issuer {
    QString name;
    QString firstName;
    QString cnp;
    QString ci;
};
QList<Issuer> issuers(QSqlDatabase conn, const QString& company, const QString& year);

// A billing company with what it prints under its name.
struct BillingCompany {
    QString code;
    QString name;
    QString text;  // expl_fact
    QString delegateName;
    QString delegateFirstName;
    QString delegateCi;
    QString delegateTransport;
};
// None for an unknown code (an invoice without a billing company holds "0"). Throws DbError.
std::optional<BillingCompany> billingCompany(QSqlDatabase conn, const QString& code);

// ---- The billing company's coordinates on the pre-printed invoice form of the user's size
// (Coord_FF_A4_soc or Coord_FF_A5_soc), edited in place, each row by its key (billing company,
// item name).
enum class FormSize { A4, A5 };
// The user's form: A4 when his a4a5 is "4", A5 otherwise (and without a settings row). Throws DbError.
FormSize userFormSize(QSqlDatabase conn, const QString& user);
// The coordinate table of a form size: one of two names, never one made of a typed text.
QString coordinateTable(FormSize size);
struct Coordinate {
    QString item;     // denumire: the key, never changed here
    QString content;  // continut
    double y = 0;     // centimetres
    double x = 0;
    QString detail;   // "D" a column of the invoice rows, "N" a header item
    bool operator==(const Coordinate&) const = default;
};
inline const QStringList kCoordinateCaptions = {QStringLiteral("Denumire"), QStringLiteral("Continut"),
                                                QStringLiteral("Vertical"), QStringLiteral("Orizontal"),
                                                QStringLiteral("Detaliu")};
// The company's items by name. Throws DbError.
QList<Coordinate> coordinates(QSqlDatabase conn, FormSize size, const QString& billingCompany);
// The value typed into a column (1 "Continut" to 4 "Detaliu") of the loaded row, checked as the
// column keeps it: a text up to its width, centimetres not below 0 with at most two decimals,
// "D" or "N". Throws values::Refused naming the column.
Coordinate typedCoordinate(const Coordinate& loaded, int column, const QString& typed);
// Writes the row loaded as `loaded` with `changed`, one transaction: refused when the row is gone
// or another workstation changed it since it was loaded. Throws values::Refused, DbError.
void saveCoordinate(QSqlDatabase conn, FormSize size, const QString& billingCompany, const Coordinate& loaded,
                    const Coordinate& changed);

// ---- Printing.
// The copies the user prints: nr_ex4 on A4 forms ("4"), nr_ex5 otherwise; 0 without a settings
// row. Throws DbError.
int copiesToPrint(QSqlDatabase conn, const QString& user);

enum class ClientData {
    NoRow,       // no client row in the invoice's year: nothing asked
    Complete,
    Incomplete,  // a town, bank, account, registry number or fiscal code shorter than two characters
};
ClientData clientData(QSqlDatabase conn, const InvoiceKey& invoice, const QString& client);

// Whether the invoice may be printed, and marked, under `billing`: an invoice that names its
// billing company only under that one (its number is of that series); one that holds "0" under
// any, unless that company's series already has its number in the invoice's year. Throws
// values::Refused (gone, another billing company, the number taken), DbError.
void checkBillingCompany(QSqlDatabase conn, const InvoiceKey& invoice, const QString& billing);

enum class Marked {
    Now,      // the invoice is marked printed now
    Already,  // it was printed before (a reprint): nothing changed
};
// After every copy printed: one transaction on the invoice's own key, its stored mark read under
// lock; "D", and the billing company stored on an invoice holding "0" (checked again as above).
// Throws values::Refused, DbError.
Marked markPrinted(QSqlDatabase conn, const InvoiceKey& invoice, const QString& billing);
// "Factura tiparita" ticked by hand on an invoice not printed: "D", nothing else. Throws
// values::Refused (gone), DbError.
Marked markPrintedByHand(QSqlDatabase conn, const InvoiceKey& invoice);

}  // namespace invoicing
