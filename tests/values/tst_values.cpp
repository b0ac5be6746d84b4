// Typed text to stored value by the column's type, without a window or a database: the one rule
// every register, document and editor applies before saving.

#include "values/Values.h"

#include <QtTest>

#include <cmath>
#include <limits>

using db::ColType;
using db::ColumnDef;

// QTest carries each row's cells in a QVariant, so addColumn and QFETCH need ColumnDef known to
// the meta-type system. The macro specialises a Qt template and must stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(db::ColumnDef)

namespace {

// The defaults describe a nullable column that refuses negative numbers. Tests set the flags by
// position, so a column that may be negative must spell out length, precision, scale and notNull
// first.
ColumnDef column(ColType type, int length = 0, int precision = 18, int scale = 4, bool notNull = false,
                 bool mayBeNegative = false)
{
    ColumnDef c;
    c.name = QStringLiteral("col");
    c.type = type;
    c.length = length;
    c.precision = precision;
    c.scale = scale;
    c.notNull = notNull;
    c.mayBeNegative = mayBeNegative;
    return c;
}

}  // namespace

// Works by pairs: each _data slot fills a table, and QTest runs the slot of the same name once for
// each of its rows.
class TstValues : public QObject {
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void shownAsTheBoxesShowIt();
};

void TstValues::accepted_data()
{
    QTest::addColumn<ColumnDef>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    // Precision 11 with scale 2 leaves nine digits before the dot, so 999999999.99 is the largest
    // amount that fits.
    const ColumnDef amount = column(ColType::Amount, 0, 11, 2);
    QTest::newRow("text trimmed, at its length") << column(ColType::Text, 5) << " abcde " << QVariant("abcde");
    QTest::newRow("amount with a dot") << amount << "12.35" << QVariant(12.35);
    QTest::newRow("amount below its limit") << amount << "999999999.99" << QVariant(999999999.99);
    // The column refuses negatives, yet "-0" passes as zero. The sign must still be dropped, which
    // accepted() checks with signbit because 0.0 and -0.0 compare equal.
    QTest::newRow("minus zero is zero") << amount << "-0" << QVariant(0.0);
    QTest::newRow("correction may be negative") << column(ColType::Amount, 0, 11, 2, false, true) << "-4.5"
                                                << QVariant(-4.5);
    // Empty text depends on notNull: here it becomes 0.0, while in the nullable row below blanks
    // give a null variant without a type.
    QTest::newRow("empty amount, not null") << column(ColType::Amount, 0, 11, 2, true) << "" << QVariant(0.0);
    QTest::newRow("empty amount, nullable") << amount << " " << QVariant();
    // Whole numbers are expected as qlonglong whatever the column's width, since accepted()
    // compares the types too.
    QTest::newRow("small int at its top") << column(ColType::Int16) << "32767" << QVariant(qlonglong(32767));
    QTest::newRow("integer at its top") << column(ColType::Int32) << "2147483647" << QVariant(qlonglong(2147483647));
    QTest::newRow("integer at its bottom") << column(ColType::Int32, 0, 18, 4, false, true) << "-2147483648"
                                           << QVariant(qlonglong(-2147483648LL));
    // A leading plus is allowed and does not count against the value's range.
    QTest::newRow("bigint at its top") << column(ColType::Int64) << "+9223372036854775807"
                                       << QVariant(std::numeric_limits<qlonglong>::max());
    QTest::newRow("date") << column(ColType::Date) << "05.03.2024" << QVariant(QDate(2024, 3, 5));
    // Unlike an empty amount, an empty date is a null that still carries the type QDate.
    QTest::newRow("empty date is no date") << column(ColType::Date) << "" << QVariant(QMetaType(QMetaType::QDate));
}

void TstValues::accepted()
{
    QFETCH(ColumnDef, col);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    const QVariant v = values::toValue(col, typed, QStringLiteral("Pret"));
    QCOMPARE(v.isNull(), stored.isNull());
    // Qt compares numbers of different types by value, so an integer 0 would equal 0.0 below.
    // Checking the type apart catches a value stored in the wrong type.
    QCOMPARE(v.metaType(), stored.metaType());
    QCOMPARE(v, stored);
    // Zero is stored without a sign, whatever was typed.
    if (stored.metaType().id() == QMetaType::Double && stored.toDouble() == 0) QVERIFY(!std::signbit(v.toDouble()));
}

void TstValues::refused_data()
{
    QTest::addColumn<ColumnDef>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const ColumnDef amount = column(ColType::Amount, 0, 11, 2);
    QTest::newRow("text too long") << column(ColType::Text, 5) << "abcdef" << "Pret: cel mult 5 caractere";
    QTest::newRow("comma decimals") << amount << "12,5" << "Pret: numar incorect (zecimale cu punct)";
    QTest::newRow("nan") << amount << "nan" << "Pret: numar incorect (zecimale cu punct)";
    QTest::newRow("infinity") << amount << "inf" << "Pret: numar incorect (zecimale cu punct)";
    QTest::newRow("negative") << amount << "-1" << "Pret: numarul nu poate fi negativ";
    QTest::newRow("negative whole number") << column(ColType::Int32) << "-3" << "Pret: numarul nu poate fi negativ";
    // Ten digits before the dot, one more than the nine that precision 11 and scale 2 allow.
    QTest::newRow("beyond the precision") << amount << "1000000000" << "Pret: numar prea mare";
    QTest::newRow("a decimal more, never rounded") << amount << "1.005" << "Pret: cel mult 2 zecimale";
    QTest::newRow("small int past its top") << column(ColType::Int16) << "32768" << "Pret: numar prea mare";
    QTest::newRow("small int past its bottom") << column(ColType::Int16, 0, 18, 4, false, true) << "-32769"
                                               << "Pret: numar prea mare";
    QTest::newRow("integer past its top") << column(ColType::Int32) << "2147483648" << "Pret: numar prea mare";
    // This number fits 64 bits but not 32, so the limit has to come from the column's type and not
    // from whether the text can be read as a qlonglong.
    QTest::newRow("integer far past its top") << column(ColType::Int32) << "1000000000000000"
                                              << "Pret: numar prea mare";
    QTest::newRow("integer past its bottom") << column(ColType::Int32, 0, 18, 4, false, true) << "-2147483649"
                                             << "Pret: numar prea mare";
    QTest::newRow("bigint past its top") << column(ColType::Int64) << "9223372036854775808" << "Pret: numar prea mare";
    // Twenty-three digits overflow even qlonglong. The answer must still be that the number is too
    // large, not that it is malformed.
    QTest::newRow("past any integer") << column(ColType::Int64) << "99999999999999999999999" << "Pret: numar prea mare";
    // The sign is judged before the size: the value is also out of range, but the column allows no
    // negatives and that is the message expected.
    QTest::newRow("past any integer, negative") << column(ColType::Int64) << "-99999999999999999999999"
                                                << "Pret: numarul nu poate fi negativ";
    QTest::newRow("exponent in a whole number") << column(ColType::Int32) << "1e15" << "Pret: numar intreg incorect";
    QTest::newRow("decimals in a whole number") << column(ColType::Int32) << "1.5" << "Pret: numar intreg incorect";
    QTest::newRow("impossible date") << column(ColType::Date) << "31.02.2024" << "Pret: Data incorecta!";
    QTest::newRow("date before 1900") << column(ColType::Date) << "31.12.1899" << "Pret: Data incorecta!";
}

void TstValues::refused()
{
    QFETCH(ColumnDef, col);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    try {
        // QFAIL is reached when nothing was thrown. An exception of another type is not caught
        // here and so fails the test as well.
        values::toValue(col, typed, QStringLiteral("Pret"));
        QFAIL("accepted");
    } catch (const values::Refused& r) {
        QCOMPARE(r.message, message);
        QCOMPARE(r.icon, ui::Icon::Critical);
    }
}

void TstValues::shownAsTheBoxesShowIt()
{
    // DateTime is shown as a plain date.
    QCOMPARE(values::kindOf(column(ColType::DateTime)), core::ValueKind::Date);
    QCOMPARE(values::kindOf(column(ColType::Int64)), core::ValueKind::Number);
    QCOMPARE(values::kindOf(column(ColType::Text)), core::ValueKind::Text);
    // What toValue stores, toText shows again as it was typed.
    const ColumnDef date = column(ColType::Date);
    QCOMPARE(values::toText(date, values::toValue(date, QStringLiteral("05.03.2024"), QString())),
             QStringLiteral("05.03.2024"));
    // A null date must show as an empty box.
    QCOMPARE(values::toText(date, QVariant(QMetaType(QMetaType::QDate))), QString());
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TstValues)
#include "tst_values.moc"
