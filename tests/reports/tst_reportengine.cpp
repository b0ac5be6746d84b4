#include <QtTest>

class Testreportengine : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(Testreportengine)
#include "tst_reportengine.moc"
