#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace core {

inline constexpr QStringView dateFormat = u"dd.MM.yyyy";

// "dd.MM.yyyy"; empty for a null or invalid date.
QString dateToText(const QDate &date);

// Day, month and 4-digit year separated by '.', '/' or '-' (the same one twice).
// Surrounding blanks are ignored; impossible dates and years outside 1900-2099 give nullopt.
std::optional<QDate> parseDate(QStringView text);

bool isDate(QStringView text);

// An older database wrote "no date" as the zero day (30.12.1899) or as what an empty text became
// (01.01.1900): read back, either is no date, as a null one is.
bool isNoDate(const QDate& date);

} // namespace core
