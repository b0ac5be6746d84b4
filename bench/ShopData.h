#pragma once
// A print shop's data over ten financial years, for the benchmarks: two companies with their
// agents, technologies, equipment and suppliers; clients and prospects carried from year to year
// under the same codes; contacts; offers and orders with their technology rows; invoices and
// payments. The same size, seed and day give the same rows.

#include "platform/Db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace shopdata {

// The shop at which the proportions below were chosen.
inline constexpr int kFullClients = 50000;
inline constexpr int kYears = 10;
inline constexpr quint64 kSeed = 20240101;

// Rows of the main tables, summed over both companies and every year.
struct Size {
    int clients = 0;           // RClienti
    int prospects = 0;         // RProspecti
    int contacts = 0;          // RContacte
    int prospectContacts = 0;  // RContacte_prospecti
    int offers = 0;            // Oferte
    int orders = 0;            // Comenzi

    // The registers follow the number of clients; contacts and documents keep the full shop's
    // proportions up to its size and stay at its counts beyond it.
    static Size forClients(int clients);
};

struct Options {
    int clients = kFullClients;
    // The last day with documents. The ten financial years end with its year; deadlines, next
    // contacts and due dates lie around it, so the program's lists of "today" find rows.
    QDate today = QDate::currentDate();
    quint64 seed = kSeed;
    std::function<void(const QString&)> progress;  // told one line per step
};

// Rows written, per table, in the order the tables were first written.
using TableCounts = std::vector<std::pair<QString, qint64>>;

// Fills a database at the program's level that holds no company yet, on a connection that may
// write every table (on a server the installer's, working as the tables' owner). One transaction
// for the companies and nomenclatures, then one per financial year; ANALYZE at the end.
// Throws db::DbError.
TableCounts fillShop(QSqlDatabase conn, const Options& options);

enum class Register { Clients, Prospects };

// One register of a company and year: `count` parties coded "1".."count", created in the
// year, inserted through the catalogue's statement inside the caller's transaction.
void insertRegister(QSqlDatabase conn, Register which, const QString& company, const QString& year,
                    int count, quint64 seed = kSeed);

// An offer register of a company and year: `count` offers numbered 1..count in the order of their
// days over the year, each for one of the clients "1".."clients" (the register insertRegister
// makes), headers only, inserted through the catalogue's statement inside the caller's
// transaction.
void insertOffers(QSqlDatabase conn, const QString& company, const QString& year, int count, int clients,
                  quint64 seed = kSeed);

// `count` rows of a price table of a company and year, inside the caller's transaction: the key
// columns after the company and year (`key`) run through codes that fit their widths (an amount
// key's: its digits before the point), those given in `fixed` keep their value (a kind); every
// other number column gets a price. Returns the rows written: fewer than `count` when the key's
// widths hold fewer codes.
int insertPriceRows(QSqlDatabase conn, const QString& table, const QStringList& key, const QVariantMap& fixed,
                    const QString& company, const QString& year, int count, quint64 seed = kSeed);

// The PostgreSQL server of a "host=... port=... user=... password=..." text (the --pg option of
// the programs here). Throws std::invalid_argument naming what is wrong.
db::ConnectionSpec serverSpec(const QString& text);

}  // namespace shopdata
