#pragma once
// An exact decimal amount for the sums that must come out to the cent on both engines: labour
// values, margins and discounts read from stored prices, quantities and percents. Eight decimals
// in a 64-bit integer: the stored columns keep at most four, so a quantity times a unit price, a
// value times a percent and any sum of them are exact; only a product of more than eight decimals
// (a percent of an eight-decimal amount) is rounded, halves to even, at the eighth.
// Arithmetic that leaves the range (about 92 billion) throws std::overflow_error.

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace core {

class Decimal {
public:
    static constexpr int kDecimals = 8;
    static constexpr qint64 kScale = 100'000'000;

    constexpr Decimal() = default;
    // A whole number.
    constexpr Decimal(int whole) : units_(qint64(whole) * kScale) {}

    // The value in units of 10^-8.
    static constexpr Decimal fromUnits(qint64 units)
    {
        Decimal d;
        d.units_ = units;
        return d;
    }
    // "12.5", "-0.125", "1e-05", " 3 "; nullopt for anything else. More than eight decimals round
    // halves to even.
    static std::optional<Decimal> parse(QStringView text);
    // A stored amount as the driver gives it: a NUMERIC's text (exact), an integer, or a REAL read
    // at the 15 significant digits it was stored with (so 0.1 is 0.1). NULL and empty read as 0.
    // Throws std::invalid_argument for text that is no number.
    static Decimal fromStored(const QVariant& value);
    // A double at its 15 significant digits, as fromStored reads a REAL.
    static Decimal fromDouble(double value);

    constexpr qint64 units() const { return units_; }
    double toDouble() const;
    // Plain "." text, no grouping, no trailing zeros ("327", "-0.125").
    QString toText() const;
    // Rounded half to even and shown with exactly `decimals` decimals ("327.00").
    QString toText(int decimals) const;

    // Rounded to `decimals` (0..8), halves to even.
    Decimal rounded(int decimals) const;
    // This value times percent / 100, from the exact product, rounded half to even at `decimals`
    // (0..8): Round(x * p / 100, 2) is x.percentOf(p, 2).
    Decimal percentOf(const Decimal& percent, int decimals = kDecimals) const;
    // The whole number nearest, halves to even (a count stored as an amount).
    qint64 roundedWhole() const;

    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other);
    Decimal& operator-=(const Decimal& other);
    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    // Exact when the two have at most eight decimals between them; else rounded at the eighth.
    friend Decimal operator*(const Decimal& a, const Decimal& b);

    friend constexpr bool operator==(const Decimal&, const Decimal&) = default;
    friend constexpr std::strong_ordering operator<=>(const Decimal&, const Decimal&) = default;

private:
    qint64 units_ = 0;
};

}  // namespace core

Q_DECLARE_METATYPE(core::Decimal)
