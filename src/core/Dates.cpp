/*
 * Turns dates into text and typed text back into dates, and recognises the stored values that
 * stand for no date. Parsing walks once through the trimmed text with a shared position and gives
 * up at the first part that does not fit.
 */
#include "core/Dates.h"

namespace core {

namespace {

// Reads minDigits..maxDigits ASCII digits at pos; QChar::isDigit would also let other scripts' digits in.
bool readNumber(QStringView text, qsizetype &pos, int minDigits, int maxDigits, int &out)
{
    // The position moves on and the value is stored even when too few digits were found, so
    // callers must test the result before using either.
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        ++digits;
        ++pos;
    }
    out = value;
    return digits >= minDigits;
}

bool isSeparator(char16_t c)
{
    return c == u'.' || c == u'/' || c == u'-';
}

} // namespace

QString dateToText(const QDate &date)
{
    return date.isValid() ? date.toString(dateFormat) : QString();
}

std::optional<QDate> parseDate(QStringView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    int day = 0;
    int month = 0;
    int year = 0;

    if (!readNumber(text, pos, 1, 2, day) || pos >= text.size())
        return std::nullopt;
    const char16_t separator = text[pos].unicode();
    if (!isSeparator(separator))
        return std::nullopt;
    ++pos;
    // The second separator must equal the first: 1/2/2004 is accepted, 1/2.2004 is not.
    if (!readNumber(text, pos, 1, 2, month) || pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    if (!readNumber(text, pos, 4, 4, year) || pos != text.size())
        return std::nullopt;

    // Beyond these a typed year is a slip of the keyboard, not a document's date.
    if (year < 1900 || year > 2099)
        return std::nullopt;
    // QDate knows the month lengths and leap years, so 30.02.2004 fails here.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isDate(QStringView text)
{
    return parseDate(text).has_value();
}

bool isNoDate(const QDate& date)
{
    return !date.isValid() || date == QDate(1899, 12, 30) || date == QDate(1900, 1, 1);
}

} // namespace core
