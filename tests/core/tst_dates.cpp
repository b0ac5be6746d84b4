/*
 * Checks that dates survive the trip between QDate, typed text and stored database values. The
 * table slots fill rows that Qt Test feeds one by one to the slot of the same name without _data,
 * where QFETCH looks columns up by name and type. An invalid QDate or an empty string in a table
 * stands for "no date". Writing and parsing are first tested apart, then joined in a round trip,
 * and the stored values are checked both as display text and as dates.
 */
#include "core/Dates.h"
#include "core/Display.h"

#include <QtTest>

using namespace core;

class TestDates : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name at run time, so renaming only one of a pair leaves the
    // test without its rows.
    void dateToText_data();
    void dateToText();

    void parseDate_data();
    void parseDate();

    void textReadsBackToSameDate_data();
    void textReadsBackToSameDate();

    void storedDateShown_data();
    void storedDateShown();
};

void TestDates::dateToText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("padded day and month") << QDate(2024, 3, 5) << "05.03.2024";
    QTest::newRow("two-digit day and month") << QDate(1999, 12, 31) << "31.12.1999";
    QTest::newRow("null date") << QDate() << "";
    // 2023 is not a leap year, so QDate's constructor leaves this date invalid, and it must print
    // as empty text like the null date.
    QTest::newRow("impossible date") << QDate(2023, 2, 29) << "";
}

void TestDates::dateToText()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    // The core:: prefix is needed: inside the class the bare name finds the slot, which takes no
    // arguments.
    QCOMPARE(core::dateToText(date), expected);
}

void TestDates::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // null: not a date

    const QDate march5(2024, 3, 5);
    QTest::newRow("dd.MM.yyyy") << "05.03.2024" << march5;
    QTest::newRow("d.M.yyyy") << "5.3.2024" << march5;
    QTest::newRow("mixed widths") << "05.3.2024" << march5;
    QTest::newRow("slashes") << "5/3/2024" << march5;
    QTest::newRow("dashes") << "05-03-2024" << march5;
    QTest::newRow("surrounding blanks") << " \t05.03.2024  " << march5;
    QTest::newRow("leap day") << "29.02.2024" << QDate(2024, 2, 29);
    // Real calendar dates, but outside the accepted years; the 1900 and 2099 rows fix both ends as
    // inclusive.
    QTest::newRow("year 1") << "01.01.0001" << QDate();
    QTest::newRow("before 1900") << "31.12.1899" << QDate();
    QTest::newRow("first day of 1900") << "01.01.1900" << QDate(1900, 1, 1);
    QTest::newRow("last day of 2099") << "31.12.2099" << QDate(2099, 12, 31);
    QTest::newRow("after 2099") << "01.01.2100" << QDate();

    QTest::newRow("no leap day") << "29.02.2023" << QDate();
    QTest::newRow("31 February") << "31.02.2024" << QDate();
    QTest::newRow("31 April") << "31.04.2024" << QDate();
    QTest::newRow("day zero") << "00.01.2024" << QDate();
    QTest::newRow("month zero") << "01.00.2024" << QDate();
    QTest::newRow("day 32") << "32.01.2024" << QDate();
    QTest::newRow("month 13") << "01.13.2024" << QDate();
    QTest::newRow("year zero") << "01.01.0000" << QDate();

    // From here the shape is wrong: day and month take one or two digits, the year exactly four,
    // and the same separator must appear twice.
    QTest::newRow("two-digit year") << "05.03.24" << QDate();
    QTest::newRow("five-digit year") << "05.03.02024" << QDate();
    QTest::newRow("three-digit day") << "005.03.2024" << QDate();
    QTest::newRow("year first") << "2024.03.05" << QDate();
    QTest::newRow("mixed separators") << "05.03/2024" << QDate();
    QTest::newRow("other separator") << "05,03,2024" << QDate();
    QTest::newRow("missing month") << "05..2024" << QDate();
    QTest::newRow("trailing text") << "05.03.2024x" << QDate();
    QTest::newRow("with time") << "05.03.2024 12:00" << QDate();
    QTest::newRow("leading text") << "x05.03.2024" << QDate();
    QTest::newRow("blank inside") << "05 .03.2024" << QDate();
    QTest::newRow("signed day") << "+5.03.2024" << QDate();
    // Spells 05.03.2024 in Arabic-Indic digits, which QChar::isDigit() accepts, so a parser
    // relying on it would fail this row.
    QTest::newRow("non-ASCII digits")
        << QStringLiteral(u"\u0660\u0665.\u0660\u0663.\u0662\u0660\u0662\u0664") << QDate();
    QTest::newRow("truncated") << "05.03." << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("blanks only") << "   " << QDate();
    QTest::newRow("separator only") << "." << QDate();
    QTest::newRow("huge digits") << QString(100000, '1') << QDate();
    // Length alone is no reason to refuse: outer blanks are dropped, however many there are.
    QTest::newRow("huge padding") << QString(100000, ' ') + "05.03.2024" << march5;
}

void TestDates::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    const std::optional<QDate> parsed = core::parseDate(text);
    // For refused text both sides are false. A mismatch returns from the slot here, before the
    // values are compared.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(*parsed, expected);
    QCOMPARE(core::isDate(text), expected.isValid());
}

void TestDates::textReadsBackToSameDate_data()
{
    // Rows stay within 1900 to 2099, since parseDate refuses other years.
    QTest::addColumn<QDate>("date");

    QTest::newRow("ordinary") << QDate(2024, 11, 7);
    QTest::newRow("leap day") << QDate(2000, 2, 29);
    QTest::newRow("first year") << QDate(1900, 1, 1);
    QTest::newRow("last year") << QDate(2099, 12, 31);
}

void TestDates::textReadsBackToSameDate()
{
    QFETCH(QDate, date);
    QCOMPARE(core::parseDate(core::dateToText(date)), std::optional<QDate>(date));
}

void TestDates::storedDateShown_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a date") << QVariant(QDate(2026, 6, 30)) << "30.06.2026";
    // A null QVariant that still carries the date type.
    QTest::newRow("none") << QVariant(QMetaType(QMetaType::QDate)) << "";
    // An older database's "no date", however the engine hands it back.
    QTest::newRow("zero day") << QVariant(QDate(1899, 12, 30)) << "";
    // As typed text 01.01.1900 is a valid date, but as a stored value it means "no date".
    QTest::newRow("empty text stored") << QVariant(QDate(1900, 1, 1)) << "";
    QTest::newRow("empty text stored, as a timestamp") << QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))) << "";
    QTest::newRow("empty text stored, as ISO text") << QVariant(QStringLiteral("1900-01-01")) << "";
    QTest::newRow("the days beside them are dates") << QVariant(QDate(1900, 1, 2)) << "02.01.1900";
    // Lies between the two "no date" days, 30.12.1899 and 01.01.1900, so they must be matched
    // exactly and not as a range.
    QTest::newRow("the day before the first of 1900") << QVariant(QDate(1899, 12, 31)) << "31.12.1899";
}

void TestDates::storedDateShown()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QCOMPARE(core::displayText(core::ValueKind::Date, stored), shown);
    QCOMPARE(core::storedDate(stored).isValid(), !shown.isEmpty());
}

QTEST_APPLESS_MAIN(TestDates)
#include "tst_dates.moc"
