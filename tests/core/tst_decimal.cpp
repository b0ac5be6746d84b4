// Exact decimal amounts: what is read from the engines (NUMERIC text, REAL, integers), rounding
// halves to even, percents of amounts, and the range.

#include "core/Decimal.h"

#include <QtTest>

#include <limits>
#include <stdexcept>

using core::Decimal;

// Compares Decimal results mostly as text, so a row checks exact digits and no double tolerance
// can hide a difference. Expected texts also fix the formatting: without a decimals argument,
// toText() drops trailing zeros.
class TstDecimal : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void storedValuesReadExactly_data();
    void storedValuesReadExactly();
    void roundingAndPercents_data();
    void roundingAndPercents();
    void arithmeticOutsideTheRangeThrows();
};

void TstDecimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");  // "none": not a number

    QTest::newRow("whole") << "327" << "327";
    QTest::newRow("blanks and sign") << "  -0.125 " << "-0.125";
    QTest::newRow("exponent") << "1e-05" << "0.00001";
    QTest::newRow("exponent up") << "2.5E+3" << "2500";
    // Eight decimals are kept, so this is 12.5 units of 0.00000001; the tie goes to the even 12.
    QTest::newRow("beyond eight decimals, half to even") << "0.000000125" << "0.00000012";
    QTest::newRow("trailing zeros dropped") << "12.50000" << "12.5";
    QTest::newRow("no digits") << "-." << "none";
    QTest::newRow("text after") << "12 buc" << "none";
    QTest::newRow("comma") << "1,5" << "none";
    QTest::newRow("empty") << "" << "none";
}

void TstDecimal::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    const auto d = Decimal::parse(text);
    // An empty optional becomes "none", so refused text and parsed values share one column.
    QCOMPARE(d ? d->toText() : QStringLiteral("none"), value);
}

void TstDecimal::storedValuesReadExactly_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("value");

    QTest::newRow("REAL 0.1") << QVariant(0.1) << "0.1";
    // The nearest double lies slightly below 2.675, so converting its exact binary value would not
    // give these digits.
    QTest::newRow("REAL 2.675") << QVariant(2.675) << "2.675";
    QTest::newRow("REAL four decimals") << QVariant(1234567.8912) << "1234567.8912";
    QTest::newRow("NUMERIC text") << QVariant(QStringLiteral("333.3300")) << "333.33";
    QTest::newRow("integer") << QVariant(qlonglong(42)) << "42";
    // A stored NULL or empty text counts as zero, although parse() refuses empty text.
    QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::Double)) << "0";
    QTest::newRow("empty text") << QVariant(QString()) << "0";
}

void TstDecimal::storedValuesReadExactly()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, value);
    QCOMPARE(Decimal::fromStored(stored).toText(), value);
}

void TstDecimal::roundingAndPercents_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("ofTwo");     // amount x percent / 100 to the cent
    QTest::addColumn<QString>("ofEight");   // unrounded (eight decimals)
    QTest::addColumn<QString>("cents");     // the amount shown with two decimals

    // 1% of 12.5 is 0.125, a tie between 0.12 and 0.13 that goes to the even 2; 13.5 gives 0.135
    // and goes up to 0.14.
    QTest::newRow("half to even down") << "12.5" << "1" << "0.12" << "0.125" << "12.50";
    QTest::newRow("half to even up") << "13.5" << "1" << "0.14" << "0.135" << "13.50";
    // 0.125001 is past the tie, so it rounds up even though the kept digit is even.
    QTest::newRow("just above half") << "12.5001" << "1" << "0.13" << "0.125001" << "12.50";
    QTest::newRow("negative half") << "-0.125" << "100" << "-0.12" << "-0.125" << "-0.12";
    QTest::newRow("discount") << "80" << "2.5" << "2" << "2" << "80.00";
    // 333.33 x 5 / 100 is 16.6665, above the tie at 16.665, hence 16.67.
    QTest::newRow("stored commission") << "333.33" << "5" << "16.67" << "16.6665" << "333.33";
    QTest::newRow("amount shown half to even") << "0.005" << "0" << "0" << "0" << "0.00";
}

void TstDecimal::roundingAndPercents()
{
    QFETCH(QString, amount);
    QFETCH(QString, percent);
    QFETCH(QString, ofTwo);
    QFETCH(QString, ofEight);
    QFETCH(QString, cents);
    // Dereferenced without a check, so amount and percent in the table must be text that parse()
    // accepts.
    const Decimal a = *Decimal::parse(amount);
    const Decimal p = *Decimal::parse(percent);
    QCOMPARE(a.percentOf(p, 2).toText(), ofTwo);
    QCOMPARE(a.percentOf(p).toText(), ofEight);
    QCOMPARE(a.toText(2), cents);
    // Rounding first and formatting afterwards must give the same text as formatting directly.
    QCOMPARE(a.rounded(2).toText(2), cents);
}

void TstDecimal::arithmeticOutsideTheRangeThrows()
{
    // One below the qint64 maximum, so adding a whole 1 must throw instead of wrapping around.
    const Decimal big = Decimal::fromUnits(std::numeric_limits<qint64>::max() - 1);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, big + Decimal(1));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, big * Decimal(2));
    // Well-formed but too large: this throws, while text that is no number gives an empty
    // optional.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal::parse(QStringLiteral("1e20")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal::fromStored(QStringLiteral("abc")));
    // The product keeps its five decimals; multiplication does not round to cents.
    QCOMPARE((*Decimal::parse(QStringLiteral("2.5")) * *Decimal::parse(QStringLiteral("0.3333"))).toText(),
             QStringLiteral("0.83325"));
    // Both are ties and go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
    QCOMPARE(Decimal::parse(QStringLiteral("2.5"))->roundedWhole(), 2);
    QCOMPARE(Decimal::parse(QStringLiteral("3.5"))->roundedWhole(), 4);
}

QTEST_GUILESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
