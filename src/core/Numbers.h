#pragma once

#include <QString>
#include <QStringView>

namespace core {

// The number a text starts with ("12 buc" -> 12), 0 when it starts with none.
// Only "." is a decimal point: "1,5" reads as 1.
double leadingNumber(QStringView text);

// Halves go to the even digit, judged on the 15-significant-digit form of the value,
// so 2.675 (stored just below) still counts as a half. decimals is clamped to 0..10.
double roundHalfEven(double value, int decimals);

// Plain "." decimal text, no grouping, no trailing zeros, at most 15 significant digits.
QString numberToText(double value);

// Whether two amounts come to the same whole cents.
bool sameCents(double a, double b);

} // namespace core
