#pragma once
// Values as the windows type them and the tables keep them: a record of column values, the
// company and year it belongs to, and the conversion between a box's text and a stored value by
// the column's type. No widget: the rules and every window share it.

#include "core/Display.h"
#include "platform/MessageKinds.h"
#include "platform/TableDef.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace values {

// Where the rows live: a company and financial year, or nowhere in particular (global tables).
struct Scope {
    QString company;
    QString year;
};

using Record = QMap<QString, QVariant>;  // column -> value

// Why an operation did not go through, in the words the user reads; a member's own rule may
// give the box's icon and title too (empty: the window's save-error title, critical icon).
struct Refused : std::runtime_error {
    explicit Refused(const QString& text, const QString& title = QString(), ui::Icon icon = ui::Icon::Critical,
                     const QString& focus = QString())
        : std::runtime_error(text.toStdString()), message(text), title(title), icon(icon), focus(focus)
    {
    }
    QString message;
    QString title;
    ui::Icon icon;  // None: a plain notice under the application's title
    QString focus;  // the control to put right
};

// The words of a save or deletion whose record another workstation deleted meanwhile.
inline const QString kGoneMeanwhile = QStringLiteral("Inregistrarea nu mai exista (a fost stearsa intre timp).");

// The words of a save whose record another workstation changed after it was loaded.
inline const QString kChangedMeanwhile = QStringLiteral(
    "Inregistrarea a fost modificata de alt utilizator dupa ce a fost afisata; nu s-a salvat nimic.\n"
    "Selectati-o din nou din lista si refaceti modificarile.");

// A save refused because the stored record is no longer the one loaded.
struct ChangedMeanwhile : Refused {
    ChangedMeanwhile() : Refused(kChangedMeanwhile, QString(), ui::Icon::Exclamation) {}
};

// Box text to stored value by the column's type: text trimmed, numbers with "." decimals, dates
// dd.MM.yyyy (empty: no date). The one rule for every typed value: no NaN or infinity, no number
// below 0 unless the column may hold one, no more decimals than the column keeps (never rounded),
// no whole number past its column's integer type (smallint, integer, bigint), dates within
// 1900-2099. Throws Refused naming the field when the text does not fit.
QVariant toValue(const db::ColumnDef& column, const QString& text, const QString& fieldLabel);
// Whether the column keeps whole numbers (smallint, integer, bigint).
bool isWhole(const db::ColumnDef& column);
// Stored value to box text, by the kind of value the column holds.
core::ValueKind kindOf(const db::ColumnDef& column);
QString toText(const db::ColumnDef& column, const QVariant& value);

}  // namespace values
