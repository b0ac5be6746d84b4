#include "values/Values.h"

#include "core/Dates.h"
#include "core/Numbers.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace values {

using db::ColType;

namespace {
const QString kNegative = QStringLiteral("numarul nu poate fi negativ");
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
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok) refuse(QStringLiteral("numar intreg incorect"));
        if (v < 0 && !c.mayBeNegative) refuse(kNegative);
        if (c.type == ColType::Int16 && (v < -32768 || v > 32767)) refuse(QStringLiteral("numar prea mare"));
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
        if (std::abs(v) >= limit) refuse(QStringLiteral("numar prea mare"));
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
