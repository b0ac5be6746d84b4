// The commission's pure rules: percents carried whole, the value in lei, both commissions rounded
// where the shop rounds them, the stored value unrounded, the agent's item and a bracket's kind.

#include "commissions/Commissions.h"

#include <QTest>

using namespace commissions;

class TestCommissionRules : public QObject {
    Q_OBJECT
private slots:
    // Whatever the company holds reaches the label and the computations whole.
    void percents_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("onThousand");  // storedCommission(1000, percent)
        QTest::newRow("5") << 5.0 << "( 5% ):" << 50.0;
        QTest::newRow("14") << 14.0 << "( 14% ):" << 140.0;
        QTest::newRow("7.5") << 7.5 << "( 7.5% ):" << 75.0;
        QTest::newRow("100") << 100.0 << "( 100% ):" << 1000.0;
    }
    void percents()
    {
        QFETCH(double, percent);
        QTEST(percentCaption(percent), "caption");
        QTEST(storedCommission(1000, percent), "onThousand");
    }

    void amounts()
    {
        QCOMPARE(valueInLei(4.25, 100.5), 427.12);  // 427.125: the half goes to the even cent
        QCOMPARE(valueInLei(0, 100.5), 0.0);
        QCOMPARE(profitCommission(1234.5, 14, 4), 691.32);
        QCOMPARE(profitCommission(1234.5, 14, 0), 0.0);
        QCOMPARE(profitCommission(-100, 14, 1), -14.0);
        QCOMPARE(invoiceCommission({100000, 50000}, 5), 75.0);
        QCOMPARE(invoiceCommission({100000, 100000}, 5), 100.0);  // equal values both count
        QCOMPARE(invoiceCommission({}, 5), 0.0);
        QCOMPARE(storedCommission(333.33, 5), 333.33 * 5 / 100);  // 16.6665, not rounded
        QVERIFY(storedCommission(333.33, 5) != 16.67);
        QCOMPARE(storedCommission(-200, 10), -20.0);
    }

    void agentItems()
    {
        QCOMPARE(agentItem(3, "Pop ", "Ion"), QString("    3 - Pop Ion"));
        QCOMPARE(agentItem(12345, "Pop", "Ion"), QString("12345 - Pop Ion"));
        QCOMPARE(agentItem(123456, "Pop", "Ion"), QString("123456 - Pop Ion"));
    }

    void bracketKinds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kind");  // empty: refused with "I sau T !"
        QTest::newRow("t") << "t" << "T";
        QTest::newRow("i") << "i" << "I";
        QTest::newRow("T") << "T" << "T";
        QTest::newRow("x") << "x" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << " " << "";
    }
    void bracketKinds()
    {
        QFETCH(QString, typed);
        QTEST(bracketKind(typed).value_or(QString()), "kind");
    }
};

QTEST_APPLESS_MAIN(TestCommissionRules)
#include "tst_commissionrules.moc"
