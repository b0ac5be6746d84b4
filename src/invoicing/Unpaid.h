#pragma once
// The invoices of a company not yet fully collected (frmFactNeincasate): each with what its
// payments settled of it and the rest, read a page at a time, their count and totals summed in one
// statement; and their printed listing, a plain text in a fixed-pitch font laid out in lines and
// pages, put on the report engine's page model.

#include "core/SortState.h"
#include "platform/KeysetReader.h"
#include "reportengine/PageModel.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace invoicing {

struct UnpaidInvoice {
    QDate due;        // data_scad; invalid for none
    QString client;   // the client's name in the invoice's year; its code when it has no row there
    QDate date;
    QString series;
    QString number;
    qint64 totalCents = 0;
    qint64 collectedCents = 0;  // the parts of the payments that settle it
    QString agent;              // the invoice's agent by name, its code when he has no mark
    QString year;               // the invoice's own year

    qint64 restCents() const { return totalCents - collectedCents; }
};

struct UnpaidList {
    QList<UnpaidInvoice> invoices;  // by due date
    qint64 totalCents = 0;
    qint64 restCents = 0;
};

// Whose unpaid invoices a user sees: the company's, of every year; with a mark of type "A" in the
// company and year only those of his clients (their agent in the invoice's year).
struct UnpaidScope {
    QString company;
    std::optional<QString> ownAgent;
};
// None without a mark in the company and year. Throws DbError.
std::optional<UnpaidScope> unpaidScope(QSqlDatabase conn, const QString& company, const QString& year,
                                       const QString& user);

// The view's columns in its order; the statement reads the invoice's year after them. "Rest" is
// worked out from the row.
enum UnpaidColumn {
    kUnDue, kUnClient, kUnDate, kUnSeries, kUnNumber, kUnTotal, kUnCollected, kUnRest, kUnAgent, kUnYear
};
const QStringList& unpaidHeaders();

// The unpaid invoices in pages of IX_RFacturi_neincasate: by due date (none first on SQLite, last
// on PostgreSQL, as each engine orders them), one day's by date, series, number and year. An
// invoice is listed while what its payments settled of it is short of its total by at least a
// cent. A click on "Firma" or "Agent" (sort.column) orders by that column's text, one way or the
// other, and by due date under each.
db::PagedStatement unpaidStatement(const UnpaidScope& scope, const core::SortState& sort, db::Engine engine);
// A row of that statement.
UnpaidInvoice unpaidInvoiceOf(const QVariantList& row);

struct UnpaidTotals {
    int count = 0;
    qint64 totalCents = 0;
    qint64 restCents = 0;
};
// The count and totals of the listed invoices, each invoice in whole cents, in one statement that
// sums each unpaid invoice's payment parts.
UnpaidTotals unpaidTotals(QSqlDatabase conn, const UnpaidScope& scope);

// The whole view, page after page, with its totals: none without a mark. Throws DbError.
UnpaidList unpaidInvoices(QSqlDatabase conn, const QString& company, const QString& year, const QString& user);
// Every row of the statement, in its order, page after page, in one reading of the database (no
// payment saved meanwhile moves a row between pages). Throws DbError.
QList<UnpaidInvoice> allUnpaid(QSqlDatabase conn, const db::PagedStatement& statement);
// The count and totals of those rows, each invoice in whole cents: what a listing of them sums.
UnpaidTotals totalsOf(const QList<UnpaidInvoice>& invoices);

// An amount as the view shows it: plain "." decimals, no trailing zeros.
QString centsText(qint64 cents);

// ---- The printed listing.
// One invoice as the view shows it, in its columns' order.
struct ListingRow {
    QString due;
    QString client;
    QString date;
    QString series;
    QString number;
    QString value;
    QString collected;
    QString rest;
    QString agent;
};

inline constexpr int kFirstPageRows = 43;
inline constexpr int kNextPageRows = 49;

// The text lines of each page: the heading once on the first page, then the rows in the order
// given, 43 on the first page and an empty line and 49 on every further page, then the totals
// and "Sfarsit listare". No page for an empty list.
std::vector<QStringList> listingPages(const QList<ListingRow>& rows, const QDate& today, const QString& total,
                                      const QString& rest);
// One row's line: number, due date, client cut or padded to 30, date, series, number, the three
// amounts right-aligned in 13 and the agent, two blanks apart.
QString listingLine(int position, const ListingRow& row);

// The pages as the engine prints them: Courier New 9 bold, A4 landscape, a line under another;
// "Salvare PDF" proposes facturi_neincasate_<today> in CRM/Rapoarte.
report::Document listingDocument(const std::vector<QStringList>& pages, const QDate& today);

}  // namespace invoicing
