// The typing limit limits the user's typing only: what the program writes is kept whole, and a
// long text written so can be shortened or replaced, never lengthened.

#include "platform/TypingLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TstTypingLimit : public QObject {
    Q_OBJECT
private slots:
    void typingStopsAtTheLimit_data();
    void typingStopsAtTheLimit();
    void aLongerTextWrittenIsKeptWhole();
};

void TstTypingLimit::typingStopsAtTheLimit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("within") << "12345" << "12345";
    QTest::newRow("at the limit") << "123456" << "123456";
    QTest::newRow("beyond") << "123456789" << "123456";
}

void TstTypingLimit::typingStopsAtTheLimit()
{
    QFETCH(QString, typed);
    QLineEdit box;
    ui::limitTyping(&box, 6);
    QCOMPARE(ui::typingLimit(&box), 6);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, typed);
    QTEST(box.text(), "kept");
    // Pasted whole or not at all.
    box.clear();
    QTest::keyClicks(&box, "1");
    QGuiApplication::clipboard()->setText(QStringLiteral("2345678"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("1"));
    QGuiApplication::clipboard()->setText(QStringLiteral("23"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("123"));
}

void TstTypingLimit::aLongerTextWrittenIsKeptWhole()
{
    QLineEdit box;
    ui::limitTyping(&box, 6);
    box.show();
    box.setFocus();
    box.setText(QStringLiteral("1000000000000.25"));
    QCOMPARE(box.text(), QStringLiteral("1000000000000.25"));
    QVERIFY(box.hasAcceptableInput());
    // Never longer by typing; shorter, or replaced, as the user likes.
    box.end(false);
    QTest::keyClicks(&box, "7");
    QCOMPARE(box.text(), QStringLiteral("1000000000000.25"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("1000000000000.2"));
    QTest::keyClicks(&box, "9");
    QCOMPARE(box.text(), QStringLiteral("1000000000000.2"));
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, "12345678");
    QCOMPARE(box.text(), QStringLiteral("123456"));
    // Left, the box says so (what the sheets' boxes tidy on).
    QSignalSpy finished(&box, &QLineEdit::editingFinished);
    box.setText(QStringLiteral("99999999999999"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(finished.count(), 1);
}

QTEST_MAIN(TstTypingLimit)
#include "tst_typinglimit.moc"
