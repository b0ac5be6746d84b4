/*
 * Checks the helpers that work on plain doubles: reading a number from the start of a text,
 * rounding halves to even, writing a double as text and comparing two amounts by their cents. Most
 * tests take their rows from the _data slot of the same name; the view-end and non-finite checks
 * stand alone. A round trip passes the output of numberToText to leadingNumber, so a change to the
 * written form must remain readable there. Rounded values are compared with ==, because QCOMPARE
 * lets finite doubles differ slightly.
 */
#include "core/Numbers.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace core;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Seventeen significant digits tell any two different doubles apart, so a failure message shows
// the difference: 0.1 + 0.2 prints as 0.30000000000000004, not as 0.3.
QByteArray exact(double v)
{
    return QByteArray::number(v, 'g', 17);
}

} // namespace

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberStopsAtViewEnd();

    void roundHalfEven_data();
    void roundHalfEven();
    void roundHalfEvenKeepsNonFinite();

    void numberToText_data();
    void numberToText();
    void textReadsBackToSameNumber_data();
    void textReadsBackToSameNumber();

    void sameCents_data();
    void sameCents();
};

void TestNumbers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Reading stops at the first character that cannot continue the number and ignores the rest.
    // Text that does not start with a number gives 0, with no error to tell it from a real zero.
    QTest::newRow("number then unit") << "12 buc" << 12.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "  \t " << 0.0;
    QTest::newRow("blanks, sign, fraction") << "  -3.5kg" << -3.5;
    QTest::newRow("tab before") << "\t42" << 42.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("no integer part") << ".5" << 0.5;
    QTest::newRow("negative no integer part") << "-.5" << -0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("comma is not a decimal point") << "1,5" << 1.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("exponent") << "1e3x" << 1000.0;
    QTest::newRow("exponent with plus") << "2E+2" << 200.0;
    QTest::newRow("negative exponent") << "25e-2" << 0.25;
    // An e belongs to the number only if exponent digits follow; otherwise the number ends before
    // it and 1 remains.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e-x" << 1.0;
    // The point needs no digits after it, even before an exponent: 5 x 10 = 50.
    QTest::newRow("point then exponent") << "5.e1" << 50.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("sign and point") << "+." << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    // One sign is allowed, and a digit or a point must follow it directly.
    QTest::newRow("double sign") << "--5" << 0.0;
    QTest::newRow("blank after sign") << "- 5" << 0.0;
    QTest::newRow("blank inside") << "1 000" << 1.0;
    // Only ASCII digits count; this text spells 12 in Arabic-Indic digits.
    QTest::newRow("non-ASCII digits") << QStringLiteral(u"\u0661\u0662") << 0.0;
    QTest::newRow("fullwidth digits") << QStringLiteral(u"\uFF11\uFF12") << 0.0;
    // Too large a number becomes infinity with its sign, too small a one becomes 0; neither falls
    // back to "no number".
    QTest::newRow("overflow") << "1e400" << kInf;
    QTest::newRow("negative overflow") << "-1e400" << -kInf;
    QTest::newRow("underflow") << "1e-400" << 0.0;
    // The exponent itself exceeds 64 bits, so collecting it in an integer without a limit would
    // overflow.
    QTest::newRow("huge exponent digits") << "1e99999999999999999999" << kInf;
    // The value is 1e-411, below the smallest subnormal double of about 5e-324.
    QTest::newRow("long fraction underflow") << "0." + QString(400, '0') + "1e-10" << 0.0;

    // Past the stack buffer: must still parse, not truncate.
    QTest::newRow("300-digit integer") << "1" + QString(299, '0') << 1e299;
    // 1e200 x 1e-200 = 1; dropping digits of the mantissa or losing the exponent would give a very
    // different value.
    QTest::newRow("long mantissa, exponent back")
        << "1" + QString(200, '0') + "e-200" << 1.0;
    QTest::newRow("100k digits") << "5" + QString(100000, '0') << kInf;
    QTest::newRow("huge trailing text") << "12" + QString(1000000, 'x') << 12.0;
}

void TestNumbers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(core::leadingNumber(text), expected);
}

void TestNumbers::leadingNumberStopsAtViewEnd()
{
    // A view into a longer buffer: digits right after the view must not be read.
    const QString whole = QStringLiteral("123456e2");
    QCOMPARE(core::leadingNumber(QStringView(whole).first(3)), 123.0);
    // The view is "123456e", and the 2 behind it in the buffer would turn the result into
    // 12345600.
    QCOMPARE(core::leadingNumber(QStringView(whole).first(7)), 123456.0);
    QCOMPARE(core::leadingNumber(QStringView(whole).first(0)), 0.0);
}

void TestNumbers::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    // Stored slightly below/above the half, yet written as an exact half.
    QTest::newRow("2.675 half up to even") << 2.675 << 2 << 2.68;
    // The decimal digits decide, not the binary value: 2.665 is a tie between 2.66 and 2.67 and
    // goes to the even 6, while 2.675 goes to the even 8.
    QTest::newRow("2.665 half down to even") << 2.665 << 2 << 2.66;
    QTest::newRow("1.005 half down to even") << 1.005 << 2 << 1.0;
    QTest::newRow("0.125") << 0.125 << 2 << 0.12;
    QTest::newRow("0.135") << 0.135 << 2 << 0.14;
    QTest::newRow("-2.675") << -2.675 << 2 << -2.68;

    QTest::newRow("2.5") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5") << 3.5 << 0 << 4.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
    QTest::newRow("-3.5") << -3.5 << 0 << -4.0;
    QTest::newRow("0.5 to zero") << 0.5 << 0 << 0.0;
    QTest::newRow("1.5") << 1.5 << 0 << 2.0;
    // 0.0 and -0.0 compare equal, so this row depends on the separate sign check in the test to
    // refuse a negative zero.
    QTest::newRow("-0.5 to zero") << -0.5 << 0 << 0.0;

    QTest::newRow("below half") << 2.674 << 2 << 2.67;
    QTest::newRow("just above half") << 2.6751 << 2 << 2.68;
    QTest::newRow("already rounded") << 2.5 << 2 << 2.5;
    QTest::newRow("float noise removed") << 0.1 + 0.2 << 2 << 0.3;

    // A tie with an odd 9 as the last kept digit, so it rounds up and the carry runs through the
    // nines to 10.00.
    QTest::newRow("carry through nines") << 9.995 << 2 << 10.0;
    QTest::newRow("carry to new digit") << 999.999 << 2 << 1000.0;
    QTest::newRow("negative carry") << -99.5 << 0 << -100.0;

    // First dropped digit is the leading one, or beyond it.
    QTest::newRow("half of last place, even zero") << 0.005 << 2 << 0.0;
    QTest::newRow("over half of last place") << 0.006 << 2 << 0.01;
    // The last kept digit is the odd 1, so this tie goes up, while 0.005 has an even 0 there and
    // goes down.
    QTest::newRow("half of last place, odd") << 0.015 << 2 << 0.02;
    QTest::newRow("far below last place") << 0.00001 << 2 << 0.0;
    QTest::newRow("negative, rounds to zero") << -0.001 << 2 << 0.0;

    // Twelve digits before the point and three after it; the final 5 is a tie and the 4 before it
    // is even, so it stays.
    QTest::newRow("15th digit is the half") << 123456789012.345 << 2 << 123456789012.34;
    // Doubles near 1e20 lie 16384 apart, so there are no decimals to round and the value must come
    // back unchanged.
    QTest::newRow("no room to round") << 1e20 << 2 << 1e20;
    QTest::newRow("10 decimals, half even") << 1.00000000005 << 10 << 1.0;
    QTest::newRow("10 decimals, half odd") << 1.00000000015 << 10 << 1.0000000002;
    QTest::newRow("negative decimals act as 0") << 2.5 << -1 << 2.0;
    // Decimals are limited to 0 through 10. With 14 in effect the value would keep its last 5;
    // with 10 it is a tie that goes to 1.
    QTest::newRow("decimals above 10 act as 10") << 1.00000000005 << 14 << 1.0;
}

void TestNumbers::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);

    const double actual = core::roundHalfEven(value, decimals);
    // Exact: callers compare rounded amounts with ==.
    QVERIFY2(actual == expected, exact(actual) + " != " + exact(expected));
    // The == above cannot see the sign of a zero, so it is tested by its sign bit.
    QVERIFY2(!std::signbit(actual) || actual != 0.0, "negative zero");
}

void TestNumbers::roundHalfEvenKeepsNonFinite()
{
    // NaN differs even from itself, so == could not confirm it.
    QVERIFY(std::isnan(core::roundHalfEven(kNaN, 2)));
    QCOMPARE(core::roundHalfEven(kInf, 2), kInf);
    QCOMPARE(core::roundHalfEven(-kInf, 0), -kInf);
}

void TestNumbers::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer") << 12.0 << "12";
    QTest::newRow("integer with zeros") << 100.0 << "100";
    QTest::newRow("fraction") << 12.5 << "12.5";
    QTest::newRow("negative") << -12.5 << "-12.5";
    QTest::newRow("below one") << 0.5 << "0.5";
    // Fifteen significant digits are written, which rounds the noise at the 17th digit away.
    QTest::newRow("float noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("no grouping") << 1234567.891 << "1234567.891";
    // Qt's 'g' format with 15 digits would switch to an exponent here, and for small values
    // already below 0.0001, so the plain form needs its own handling.
    QTest::newRow("1e15 no exponent") << 1e15 << "1000000000000000";
    QTest::newRow("1e20 no exponent") << 1e20 << "100000000000000000000";
    QTest::newRow("small no exponent") << 0.000001 << "0.000001";
    QTest::newRow("1e-10 no exponent") << 1e-10 << "0.0000000001";
    QTest::newRow("15 significant digits") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("15th digit rounded") << 2.0 / 3.0 << "0.666666666666667";
    // The first 15 digits round to 123456789012346, and zeros fill the remaining places to keep
    // the magnitude.
    QTest::newRow("beyond 15 digits zero-filled") << 123456789012345678.0 << "123456789012346000";
    // Sixteen nines rounded to 15 digits carry all the way up to 1.
    QTest::newRow("rounding carries") << 0.9999999999999999 << "1";
    QTest::newRow("huge uses exponent") << 1.5e25 << "1.5e+25";
    QTest::newRow("tiny uses exponent") << -2.5e-12 << "-2.5e-12";
    QTest::newRow("extreme exponent") << 1e300 << "1e+300";
    QTest::newRow("nan") << kNaN << "nan";
    QTest::newRow("inf") << kInf << "inf";
    QTest::newRow("-inf") << -kInf << "-inf";
}

void TestNumbers::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(core::numberToText(value), expected);
}

void TestNumbers::textReadsBackToSameNumber_data()
{
    QTest::addColumn<double>("value");

    // Apart from the subnormal, the values have at most 15 significant digits, so the text loses
    // nothing; 1.0 / 3.0 would not return exactly.
    QTest::newRow("amount") << 1234.56;
    QTest::newRow("negative amount") << -98765.4321;
    QTest::newRow("15 digits") << 3.14159265358979;
    QTest::newRow("small") << 0.0000123;
    QTest::newRow("exponent form large") << 6.02214076e23;
    QTest::newRow("exponent form small") << 1.6e-19;
    QTest::newRow("near max") << 1.5e308;
    // The smallest positive double; it must be read back as itself and not as zero.
    QTest::newRow("subnormal") << 5e-324;
}

void TestNumbers::textReadsBackToSameNumber()
{
    QFETCH(double, value);
    const QString text = core::numberToText(value);
    QCOMPARE(core::leadingNumber(text), value);
}

void TestNumbers::sameCents_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("expected");

    QTest::newRow("float noise") << 0.1 + 0.2 << 0.3 << true;
    // Both sides are rounded to cents before they are compared: 1.004 becomes 1.00, while 1.006
    // becomes 1.01 and differs.
    QTest::newRow("sub-cent difference") << 1.004 << 1.0 << true;
    QTest::newRow("rounds to next cent") << 1.006 << 1.0 << false;
    QTest::newRow("one cent apart") << 10.01 << 10.02 << false;
    QTest::newRow("half cent to even, down") << 10.005 << 10.0 << true;
    QTest::newRow("half cent to even, up") << 10.015 << 10.02 << true;
    QTest::newRow("2.665 is 2.66") << 2.665 << 2.66 << true;
    QTest::newRow("2.665 is not 2.67") << 2.665 << 2.67 << false;
    // Both round to zero, and their opposite signs must not make them differ.
    QTest::newRow("half cents both to zero") << -0.005 << 0.005 << true;
    QTest::newRow("sign matters") << -1.0 << 1.0 << false;
    // 1e17 is 1e19 cents, more than a 64-bit signed integer holds, so comparing llround results
    // would not work here.
    QTest::newRow("beyond llround, equal") << 1e17 << 1e17 << true;
    // Doubles near 1e17 are 16 apart, so this is the very next value and must still count as
    // different.
    QTest::newRow("beyond llround, different") << 1e17 << 1e17 + 16 << false;
    QTest::newRow("nan") << kNaN << kNaN << false;
    QTest::newRow("inf") << kInf << kInf << true;
    QTest::newRow("opposite inf") << kInf << -kInf << false;
}

void TestNumbers::sameCents()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, expected);
    QCOMPARE(core::sameCents(a, b), expected);
    // Swapping the arguments must not change the answer.
    QCOMPARE(core::sameCents(b, a), expected);
}

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
