#include "values/Values.h"

#include "core/Dates.h"
#include "core/Numbers.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace values {

using db::ColType;

namespace {
const QString kNegative = QStringLiteral("numarul nu poate fi negativ");
const QString kTooLarge = QStringLiteral("numar prea mare");

// The whole numbers a column of that type keeps on PostgreSQL (smallint, integer, bigint); SQLite
// would keep any of them, and is held to the same range so both engines take the same values.
template <typename T>
std::pair<qlonglong, qlonglong> rangeOf()
{
    return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

std::pair<qlonglong, qlonglong> wholeRange(ColType type)
{
    switch (type) {
    case ColType::Int16: return rangeOf<qint16>();
    case ColType::Int32: return rangeOf<qint32>();
    default: return rangeOf<qint64>();
    }
}
}  // namespace

QVariant toValue(const db::ColumnDef& c, const QString& text, const QString& fieldLabel)
{
    const QString t = text.trimmed();
    auto refuse = [&](const QString& what) {
        throw Refused(QStringLiteral("%1: %2").arg(fieldLabel, what));
    };
    switch (c.type) {
    case ColType::Text:
        if (c.length > 0 && t.size() > c.length)
            refuse(QStringLiteral("cel mult %1 caractere").arg(c.length));
        return t;
    case ColType::Int16:
    case ColType::Int32:
    case ColType::Int64: {
        if (t.isEmpty()) return c.notNull ? QVariant(0) : QVariant();
        // Digits only: no decimals, no exponent ("1e15" is no whole number as typed).
        static const QRegularExpression kWhole(QStringLiteral("^[+-]?[0-9]+$"));
        if (!kWhole.match(t).hasMatch()) refuse(QStringLiteral("numar intreg incorect"));
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);  // not ok: past even a bigint
        if ((ok ? v < 0 : t.startsWith(QLatin1Char('-'))) && !c.mayBeNegative) refuse(kNegative);
        const auto [low, high] = wholeRange(c.type);
        if (!ok || v < low || v > high) refuse(kTooLarge);
        return v;
    }
    case ColType::Amount: {
        if (t.isEmpty()) return c.notNull ? QVariant(0.0) : QVariant();
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        // The C locale also reads "nan" and "inf": no amount is either.
        if (!ok || !std::isfinite(v)) refuse(QStringLiteral("numar incorect (zecimale cu punct)"));
        if (v < 0 && !c.mayBeNegative) refuse(kNegative);
        double limit = 1;
        for (int i = 0; i < c.precision - c.scale; ++i) limit *= 10;
        if (std::abs(v) >= limit) refuse(kTooLarge);
        // Kept as typed: a digit the column cannot hold is the user's to drop, never ours.
        if (core::roundHalfEven(v, c.scale) != v) refuse(QStringLiteral("cel mult %1 zecimale").arg(c.scale));
        return v == 0 ? 0.0 : v;
    }
    case ColType::Date:
    case ColType::DateTime: {
        if (t.isEmpty()) return QVariant(QMetaType(QMetaType::QDate));
        const auto d = core::parseDate(t);
        if (!d) refuse(QStringLiteral("Data incorecta!"));
        return *d;
    }
    }
    return t;
}

bool isWhole(const db::ColumnDef& c)
{
    return c.type == ColType::Int16 || c.type == ColType::Int32 || c.type == ColType::Int64;
}

core::ValueKind kindOf(const db::ColumnDef& c)
{
    switch (c.type) {
    case ColType::Date:
    case ColType::DateTime: return core::ValueKind::Date;
    case ColType::Amount:
    case ColType::Int16:
    case ColType::Int32:
    case ColType::Int64: return core::ValueKind::Number;
    case ColType::Text: break;
    }
    return core::ValueKind::Text;
}

QString toText(const db::ColumnDef& c, const QVariant& v)
{
    return core::displayText(kindOf(c), v);
}

}  // namespace values
