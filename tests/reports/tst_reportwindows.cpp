#include <QtTest>

class Testreportwindows : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(Testreportwindows)
#include "tst_reportwindows.moc"
