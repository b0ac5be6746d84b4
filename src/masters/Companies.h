#pragma once
// Widget-free rules of the company register: a new company with its invoice-form coordinates and
// the program's schema level, and the deletion of a company with every row it keeps.

#include "platform/Db.h"
#include "values/Values.h"

#include <array>
#include <utility>
#include <vector>

namespace masters::companies {

// A company's three numbering positions of one kind of document (invoices, receipts): each a
// series text, the next number and the start number. The next numbers are moved by the documents
// that take them, whatever window shows the company meanwhile.
struct CounterPosition {
    const char* series;
    const char* counter;
    const char* start;
};
using CounterPositions = std::array<CounterPosition, 3>;

inline constexpr CounterPositions kInvoiceCounters = {{{"fact_serie", "fact_nr_crt", "fact_nr_inc"},
                                                        {"fact_serie2", "fact_nr_crt2", "fact_nr_inc2"},
                                                        {"fact_serie3", "fact_nr_crt3", "fact_nr_inc3"}}};
inline constexpr CounterPositions kReceiptCounters = {{{"plata_serie", "plata_nr_crt", "plata_nr_inc"},
                                                        {"plata_serie2", "plata_nr_crt2", "plata_nr_inc2"},
                                                        {"plata_serie3", "plata_nr_crt3", "plata_nr_inc3"}}};

inline const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");
inline const QString kNameTaken = QStringLiteral("Exista deja o inregistrare cu aceasta denumire!");

// Empty fields but the code become "0", the way every company column is read elsewhere.
void normalise(values::Record& company);

// Refuses a name that another row of the table already has: the other windows find companies,
// domains and contact types by their name. ownCode is the row being saved ("" for a new one).
void refuseSecondName(const QString& table, const QString& codeColumn, const QString& name,
                      const QString& ownCode);

// In one transaction: the company row at the program's schema level (dated today) and one
// Coord_FF_A4_soc and one Coord_FF_A5_soc row per row of the Coord_FF_A4 template. Refuses an empty code or name, a code
// that exists and a name that another company has.
void insertCompany(const values::Record& company);
// Changes the company loaded with `code` in place; the code itself stays. A next number left as
// it was loaded stays as it is stored now (the invoices and receipts move it meanwhile); one typed
// over is written, unless the stored one moved since it was loaded (values::ChangedMeanwhile).
void updateCompany(const QString& code, const values::Record& company, const values::Record& loaded = {});

struct Deletion {
    bool found = false;   // false: no company with that code, nothing was changed
    QString name;
    std::vector<std::pair<QString, int>> rows;  // table and rows deleted, tables with rows only
    int settingsCleared = 0;  // users whose working company it was
};

// A company with printed invoices, which are never deleted (%1: its code, %2: its name).
inline const QString kPrintedInvoices =
    QStringLiteral("Societatea %1 - %2 are facturi tiparite, care nu se pot sterge; societatea nu a fost stearsa.");

// In one transaction: every row the company keeps, in every table and year, then the company
// itself; the settings rows that worked on it are left without a company. A company with a
// printed invoice is refused (values::Refused, kPrintedInvoices): nothing is deleted.
Deletion deleteCompany(const QString& code);
// What the user is told once the deletion has gone through.
QString deletionReport(const QString& code, const Deletion& deletion);

}  // namespace masters::companies
