#include <QtTest>

class Testdocumentreports : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(Testdocumentreports)
#include "tst_documentreports.moc"
