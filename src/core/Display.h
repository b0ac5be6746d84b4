#pragma once
// How a stored value reads on screen, in every grid and box: one rule per kind of value.

#include <QDate>
#include <QString>
#include <QVariant>

namespace core {

enum class ValueKind {
    Text,    // trimmed
    Number,  // "." decimals, no thousands separators, no trailing zeros
    Date,    // dd.MM.yyyy; empty for no date (storedDate)
    Flag,    // the stored one-character text ("1"/"0", "D"/"N"), trimmed
};

// A stored date, whatever form the engine hands it back in (a date, a timestamp or ISO text);
// null when there is none.
QDate dateOf(const QVariant& value);

// A stored date as shown and compared: null also for an older database's "no date"
// (core::isNoDate). A key's date is dateOf: it is whatever was stored.
QDate storedDate(const QVariant& value);

// Empty for no value.
QString displayText(ValueKind kind, const QVariant& value);

// A stored text as a document handed out prints it: trimmed, and empty when it holds the empty
// default "0" that a box left empty is stored as.
QString printedText(const QString& stored);

}  // namespace core
