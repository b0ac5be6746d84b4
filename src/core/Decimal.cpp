/*
 * Does exact decimal arithmetic on a 64-bit count of hundred-millionths. Intermediate results are
 * held in 128 bits, rounded half to even where digits must go, and brought back through narrow,
 * which throws instead of wrapping round.
 */
#include "core/Decimal.h"

#include <QMetaType>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace core {

namespace {

using Wide = __int128;

constexpr qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

qint64 narrow(Wide v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw std::overflow_error("decimal amount out of range");
    return static_cast<qint64>(v);
}

// num / den rounded to the nearest whole number, halves to even; den > 0.
Wide divideHalfEven(Wide num, Wide den)
{
    // C++ division cuts towards zero, so a negative remainder is moved to floor form first. For
    // -25 / 10, q goes from -2 to -3 and r from -5 to 5; that is an exact half and -3 is odd, so
    // the result is -2.
    Wide q = num / den;
    Wide r = num % den;
    if (r < 0) {  // floor division
        q -= 1;
        r += den;
    }
    const Wide twice = r * 2;
    if (twice > den || (twice == den && (q % 2 != 0))) q += 1;
    return q;
}

// Units kept at `decimals` (0..8): rounded half to even to a multiple of 10^(8 - decimals).
Wide roundUnits(Wide units, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals >= Decimal::kDecimals) return units;
    // With two decimals the step is 1000000: 1.225 is 122.5 steps and becomes 1.22, while 1.235 is
    // 123.5 steps and becomes 1.24.
    const Wide step = power10(Decimal::kDecimals - decimals);
    return divideHalfEven(units, step) * step;
}

}  // namespace

std::optional<Decimal> Decimal::parse(QStringView text)
{
    // Accepts an optional sign, digits with at most one point, and an optional exponent; a comma
    // or trailing text gives nullopt. An amount too large for the type throws instead.
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    int at = 0;
    bool negative = false;
    if (text[at] == u'+' || text[at] == u'-') {
        negative = text[at] == u'-';
        ++at;
    }
    // The digits as a whole number and the power of ten that scales it.
    Wide digits = 0;
    int scale = 0;  // the value is digits x 10^-scale
    int count = 0;
    bool point = false;
    int dropped = 0;  // digits past what a 128-bit number holds (only ever far past the range)
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (!c.isDigit()) break;
        ++count;
        // Below 10^36 one more digit still fits in 128 bits. Past that, whole digits are only
        // counted, to be restored as powers of ten, and further decimals are ignored.
        if (digits < power10(18) * Wide(power10(18))) {
            digits = digits * 10 + (c.unicode() - u'0');
            if (point) ++scale;
        } else if (!point) {
            ++dropped;
        }
    }
    if (count == 0) return std::nullopt;
    int exponent = 0;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        bool negExp = false;
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
            negExp = text[at] == u'-';
            ++at;
        }
        int expDigits = 0;
        for (; at < text.size() && text[at].isDigit(); ++at, ++expDigits) {
            exponent = exponent * 10 + (text[at].unicode() - u'0');
            if (exponent > 100) return std::nullopt;
        }
        if (expDigits == 0) return std::nullopt;
        if (negExp) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;
    // units = digits x 10^(8 - scale + exponent + dropped)
    int shift = kDecimals - scale + exponent + dropped;
    Wide units = digits;
    if (shift >= 0) {
        for (; shift > 0; --shift) {
            // Tested before each multiplication, so the 128-bit number cannot overflow; narrow
            // makes the final range check.
            if (units > Wide(std::numeric_limits<qint64>::max())) throw std::overflow_error("decimal amount out of range");
            units *= 10;
        }
    } else {
        if (-shift > 36) units = 0;
        else {
            Wide den = 1;
            for (int i = 0; i < -shift; ++i) den *= 10;
            units = divideHalfEven(units, den);
        }
    }
    if (negative) units = -units;
    return fromUnits(narrow(units));
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value)) throw std::invalid_argument("amount is not a finite number");
    // Fifteen significant digits drop the binary noise: 0.1 + 0.2 arrives as 0.3.
    return *parse(QString::number(value, 'g', 15));
}

Decimal Decimal::fromStored(const QVariant& value)
{
    // A null value counts as zero, and so does blank text further down; other text that is not a
    // number throws.
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const Wide units = Wide(value.toLongLong()) * kScale;
        return fromUnits(narrow(units));
    }
    default:
        break;
    }
    const QString text = value.toString();
    if (text.trimmed().isEmpty()) return {};
    if (const auto d = parse(text)) return *d;
    throw std::invalid_argument("not a number: " + text.toStdString());
}

double Decimal::toDouble() const
{
    return toText().toDouble();
}

QString Decimal::toText() const
{
    // Trailing zeros go, then a bare point: 12.50000000 becomes 12.5 and 12.00000000 becomes 12.
    QString s = toText(kDecimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

QString Decimal::toText(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > kDecimals) decimals = kDecimals;
    const Wide units = roundUnits(units_, decimals);
    // The sign is taken after rounding, so -0.004 at two decimals gives 0.00 without a minus.
    const bool negative = units < 0;
    const Wide magnitude = negative ? -units : units;
    const qint64 whole = static_cast<qint64>(magnitude / kScale);
    // Padded to eight digits before being cut, so the fraction of 1.05, 5000000 units, becomes
    // 05000000 and then 05.
    const qint64 fraction = static_cast<qint64>(magnitude % kScale);
    QString s = QString::number(whole);
    if (decimals > 0)
        s += u'.' + QStringLiteral("%1").arg(fraction, kDecimals, 10, QLatin1Char('0')).left(decimals);
    if (negative) s.prepend(u'-');
    return s;
}

Decimal Decimal::rounded(int decimals) const
{
    return fromUnits(narrow(roundUnits(units_, decimals)));
}

Decimal Decimal::percentOf(const Decimal& percent, int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > kDecimals) decimals = kDecimals;
    // x x p / 100 in units: x.units x p.units / (100 x 10^8), rounded once at `decimals`.
    const Wide product = Wide(units_) * Wide(percent.units_);
    const Wide den = Wide(100) * kScale * power10(kDecimals - decimals);
    return fromUnits(narrow(divideHalfEven(product, den) * power10(kDecimals - decimals)));
}

qint64 Decimal::roundedWhole() const
{
    return static_cast<qint64>(divideHalfEven(units_, kScale));
}

Decimal Decimal::operator-() const
{
    // Widened before negating, because the lowest 64-bit value has no positive counterpart; narrow
    // then throws.
    return fromUnits(narrow(-Wide(units_)));
}

Decimal& Decimal::operator+=(const Decimal& other)
{
    // If the sum is out of range, narrow throws before the assignment and the amount keeps its old
    // value.
    units_ = narrow(Wide(units_) + other.units_);
    return *this;
}

Decimal& Decimal::operator-=(const Decimal& other)
{
    units_ = narrow(Wide(units_) - other.units_);
    return *this;
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    // The product of two unit counts carries the scale twice; one division takes it out, so
    // rounding happens once.
    return Decimal::fromUnits(narrow(divideHalfEven(Wide(a.units_) * Wide(b.units_), Decimal::kScale)));
}

}  // namespace core
