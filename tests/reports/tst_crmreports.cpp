#include <QtTest>

class Testcrmreports : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(Testcrmreports)
#include "tst_crmreports.moc"
