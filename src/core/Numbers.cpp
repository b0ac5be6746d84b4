/*
 * Reads, rounds and prints doubles by their decimal digits instead of by binary arithmetic.
 * roundHalfEven and numberToText both start from decompose, which gives 15 significant digits and
 * a power of ten. leadingNumber goes the other way, from text to double, and sameCents compares
 * two amounts after roundHalfEven. Conversions use to_chars and from_chars, which ignore the
 * locale, so the decimal point is "." everywhere.
 */
#include "core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace core {

namespace {

constexpr int kSignificant = 15;

// A finite value as 15 significant digits d0.d1...d14 x 10^exponent.
struct Decimal
{
    bool negative = false;
    char digits[kSignificant] = {};
    int exponent = 0;
};

// The value must be finite, so both callers deal with nan, infinity and zero first. 2.675 gives
// the digits 267500000000000 and exponent 0.
Decimal decompose(double value)
{
    // Layout is fixed: "d.ddddddddddddddde+XX" (exponent has 2 or 3 digits).
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, kSignificant - 1);
    Decimal d;
    d.negative = std::signbit(value);
    d.digits[0] = buf[0];
    // buf[1] is the point, so the fourteen decimals fill buf[2] to buf[15] and the 'e' is buf[16].
    std::copy(buf + 2, buf + 1 + kSignificant, d.digits + 1);
    const char *exp = buf + 2 + kSignificant; // just past the 'e'
    const bool expNegative = *exp == '-';
    // from_chars rejects a '+', so the sign is stepped over here and applied afterwards.
    std::from_chars(exp + 1, res.ptr, d.exponent);
    if (expNegative)
        d.exponent = -d.exponent;
    return d;
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double leadingNumber(QStringView text)
{
    const QChar *s = text.data();
    const qsizetype n = text.size();
    // Past the end this gives a NUL, which fails every test below, so the loops need no bounds
    // check of their own.
    auto at = [&](qsizetype i) -> char16_t { return i < n ? s[i].unicode() : u'\0'; };

    qsizetype i = 0;
    while (at(i) == u' ' || at(i) == u'\t')
        ++i;
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') {
        negative = at(i) == u'-';
        ++i;
    }
    const qsizetype mantissaStart = i;

    // Where the first significant digit sits decides overflow vs underflow below.
    qsizetype significantInt = 0;
    qsizetype fractionZeros = 0;
    bool seenNonZero = false;
    qsizetype digitCount = 0;
    for (; isAsciiDigit(at(i)); ++i, ++digitCount) {
        if (at(i) != u'0')
            seenNonZero = true;
        if (seenNonZero)
            ++significantInt;
    }
    if (at(i) == u'.') {
        ++i;
        for (; isAsciiDigit(at(i)); ++i, ++digitCount) {
            if (at(i) != u'0')
                seenNonZero = true;
            if (!seenNonZero)
                ++fractionZeros;
        }
    }
    if (digitCount == 0)
        return 0.0;

    long exponent = 0;
    {
        qsizetype j = i;
        if (at(j) == u'e' || at(j) == u'E') {
            ++j;
            bool expNegative = false;
            if (at(j) == u'+' || at(j) == u'-') {
                expNegative = at(j) == u'-';
                ++j;
            }
            // An 'e' without digits after it is not an exponent: i stays in front of it, so "12em"
            // reads as 12.
            if (isAsciiDigit(at(j))) {
                // The cap keeps a long run of exponent digits from overflowing a 32-bit long;
                // 100000 is already far beyond the range of a double.
                for (; isAsciiDigit(at(j)); ++j)
                    exponent = std::min(exponent * 10 + (at(j) - u'0'), 100000L);
                if (expNegative)
                    exponent = -exponent;
                i = j;
            }
        }
    }

    // Stack buffer for anything sane; only absurdly long numerals reach the heap.
    char local[128];
    std::string heap;
    char *buf = local;
    // One more than the characters copied, to leave room for the minus sign.
    const qsizetype length = i - mantissaStart + 1;
    if (length > qsizetype(sizeof local)) {
        heap.resize(size_t(length));
        buf = heap.data();
    }
    qsizetype k = 0;
    if (negative)
        buf[k++] = '-';
    // The leading '+' stays out: from_chars rejects it. Everything copied is ASCII.
    for (qsizetype j = mantissaStart; j < i; ++j)
        buf[k++] = char(at(j));

    double value = 0.0;
    const auto res = std::from_chars(buf, buf + k, value);
    // from_chars reports the same error for too large and too small and leaves value unchanged, so
    // the digits counted above have to tell which it was.
    if (res.ec == std::errc::result_out_of_range) {
        if (!seenNonZero)
            return 0.0;
        // The power of ten of the first significant digit: "1e400" gives 1 - 1 + 400 = 400, hence
        // infinity; "0.001e-400" gives -400 - 2 - 1 = -403, hence zero.
        const long magnitude = significantInt > 0 ? long(significantInt) - 1 + exponent
                                                  : exponent - long(fractionZeros) - 1;
        const double huge = magnitude > 0 ? HUGE_VAL : 0.0;
        return negative ? -huge : huge;
    }
    return value;
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (value == 0.0)
        return 0.0;
    decimals = std::clamp(decimals, 0, 10);

    const Decimal d = decompose(value);
    // How many digits stay. For 2.675 at two decimals it is 0 + 1 + 2 = 3: 267 stays and
    // digits[3], the 5, decides.
    const int keep = d.exponent + 1 + decimals;
    if (keep >= kSignificant)
        return value; // already at or below the wanted precision
    // A keep of exactly 0 must go on, as it can still round up: 0.006 at two decimals keeps no
    // digit, but its 6 carries into the leading '0' and gives 0.01.
    if (keep < 0)
        return 0.0; // below half a unit of the last place

    bool up;
    const char first = d.digits[keep];
    if (first != '5') {
        up = first > '5';
    } else {
        // Only an exact half looks at the last kept digit: 2.675 has the odd 7 and becomes 2.68,
        // 2.665 has the even 6 and becomes 2.66. With no digit kept, the half goes down to zero.
        const bool tail = std::any_of(d.digits + keep + 1, d.digits + kSignificant,
                                      [](char c) { return c != '0'; });
        const bool lastOdd = keep > 0 && (d.digits[keep - 1] - '0') % 2 == 1;
        up = tail || lastOdd;
    }

    // Built as "<digits>e-<decimals>" so from_chars yields the double nearest the decimal.
    char out[40];
    int n = 0;
    if (d.negative)
        out[n++] = '-';
    out[n++] = '0'; // room for a carry out of the top digit
    std::copy(d.digits, d.digits + keep, out + n);
    n += keep;
    if (up) {
        int j = n - 1;
        // The leading '0' always stops this loop. 9.999 at two decimals turns 0999 into 1000, read
        // as 1000e-2, which is 10.
        while (out[j] == '9') {
            out[j] = '0';
            --j;
        }
        ++out[j];
    }
    out[n++] = 'e';
    out[n++] = '-';
    if (decimals >= 10) {
        out[n++] = '1';
        out[n++] = char('0' + decimals - 10);
    } else {
        out[n++] = char('0' + decimals);
    }

    double result = 0.0;
    std::from_chars(out, out + n, result);
    // Drops the sign of a negative zero, which -0.004 at two decimals would otherwise give.
    return result == 0.0 ? 0.0 : result;
}

QString numberToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Minus zero compares equal too, so "-0" is never printed.
    if (value == 0.0)
        return QStringLiteral("0");

    const Decimal d = decompose(value);
    int count = kSignificant;
    while (count > 1 && d.digits[count - 1] == '0')
        --count;

    char out[64];
    int n = 0;
    if (d.negative)
        out[n++] = '-';

    // Positional text in this range fits the buffer: at the longest a sign, "0.", nine zeros and
    // fifteen digits, 27 characters.
    if (d.exponent >= -10 && d.exponent <= 20) {
        if (d.exponent >= 0) {
            const int intDigits = d.exponent + 1;
            // Zeros stand in for the digits trimmed above: 1500 has a count of 2 but four integer
            // digits.
            for (int j = 0; j < intDigits; ++j)
                out[n++] = j < count ? d.digits[j] : '0';
            if (count > intDigits) {
                out[n++] = '.';
                for (int j = intDigits; j < count; ++j)
                    out[n++] = d.digits[j];
            }
        } else {
            out[n++] = '0';
            out[n++] = '.';
            for (int j = 1; j < -d.exponent; ++j)
                out[n++] = '0';
            for (int j = 0; j < count; ++j)
                out[n++] = d.digits[j];
        }
    } else {
        // Far outside money and quantities: positional text would only be a wall of zeros.
        out[n++] = d.digits[0];
        if (count > 1) {
            out[n++] = '.';
            for (int j = 1; j < count; ++j)
                out[n++] = d.digits[j];
        }
        out[n++] = 'e';
        out[n++] = d.exponent < 0 ? '-' : '+';
        const auto res = std::to_chars(out + n, out + sizeof out, std::abs(d.exponent));
        n = int(res.ptr - out);
    }
    return QString::fromLatin1(out, n);
}

bool sameCents(double a, double b)
{
    const double ra = roundHalfEven(a, 2);
    const double rb = roundHalfEven(b, 2);
    // llround would overflow past this; such amounts have no cents left to compare anyway.
    constexpr double kLimit = 9.0e16;
    // Infinities of the same sign compare equal here, and a nan equals nothing, not even another
    // nan.
    if (!std::isfinite(ra) || !std::isfinite(rb) || std::fabs(ra) >= kLimit
        || std::fabs(rb) >= kLimit)
        return ra == rb;
    // ra * 100.0 can land just beside the whole number, so both sides are brought to integers
    // before they are compared.
    return std::llround(ra * 100.0) == std::llround(rb * 100.0);
}

} // namespace core
