/*
 * Turns stored QVariant values into dates and into the text shown or printed. dateOf reads the
 * date, storedDate drops the ones isNoDate names, and displayText goes through storedDate, so such
 * a date is shown like a missing one.
 */
#include "core/Display.h"

#include "core/Dates.h"
#include "core/Numbers.h"

#include <QDateTime>

namespace core {

QDate dateOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    // The first ten characters hold yyyy-MM-dd, so a time after them is ignored; text that is no
    // date gives a null QDate.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

QDate storedDate(const QVariant& value)
{
    const QDate d = dateOf(value);
    return isNoDate(d) ? QDate() : d;
}

QString displayText(ValueKind kind, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return {};
    switch (kind) {
    case ValueKind::Number: return numberToText(value.toDouble());
    case ValueKind::Date: return dateToText(storedDate(value));
    case ValueKind::Text:
    case ValueKind::Flag: break;
    }
    return value.toString().trimmed();
}

QString printedText(const QString& stored)
{
    const QString t = stored.trimmed();
    return t == QLatin1String("0") ? QString() : t;
}

}  // namespace core
