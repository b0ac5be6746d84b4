#pragma once
// An order brought into the production window by its own key, and its design or production
// progress stored: one transaction, by that key, the mode's columns only, refused when another
// workstation changed them since the order was loaded.

#include "documents/DocumentRules.h"
#include "production/Queues.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace production {

using values::Record;

// What a save records: nothing before an order is loaded, else the queue it was loaded from.
enum class Mode { None, Design, Production };

// The order as the window shows it: its header (with its second row's columns when it has one),
// the technologies it has a row of (in the descriptions' order, as the registers list them) and
// its author's name ("nume prenume" of his mark in the order's company and year; empty without
// one).
struct LoadedOrder {
    DocumentKey key;
    Record header;
    QStringList technologies;
    QString author;
};
// Nothing when the order is gone. Throws DbError.
std::optional<LoadedOrder> loadOrder(QSqlDatabase conn, const DocumentKey& key);

// The columns a save of the mode writes.
QStringList progressColumns(Mode mode);

// What the mode's boxes hold, as typed.
struct TypedProgress {
    QString start;       // dd.MM.yyyy, empty for no date
    QString end;
    bool done = false;
    QString designFile;  // design only
};

// The stored values of the typed boxes. Refused (values::Refused) naming the box: a date that
// is not one ("Data incorecta!"), a design file longer than its column.
Record progressValues(Mode mode, const TypedProgress& typed);

// Refused when the login may not record production.
inline const QString kNoProductionRight =
    QStringLiteral("Nu aveti dreptul de a inregistra productia comenzilor (drept de acces necorespunzator).");

// Stores the typed progress of the order loaded as `loaded` (its header), in one transaction:
// the typed values checked first, then the login's right read (production only), the order held
// and compared in the mode's columns, then written. Refused when the order is gone
// (values::kGoneMeanwhile), changed in those columns since (values::ChangedMeanwhile) or for the
// right. Mode::None writes nothing. Throws DbError.
void saveProgress(QSqlDatabase conn, Mode mode, const DocumentKey& key, const Record& loaded, const TypedProgress& typed,
                  const QString& user);

}  // namespace production
