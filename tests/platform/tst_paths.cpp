// File names made from what users typed: every file system takes them and none is hidden.

#include "platform/Paths.h"

#include <QTest>

class TstPaths : public QObject {
    Q_OBJECT
private slots:
    void safeFileName_data();
    void safeFileName();
};

void TstPaths::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("a document's kind, number and date") << "oferta_12_13.12.2026" << "oferta_12_13.12.2026";
    QTest::newRow("folders, devices and wildcards") << R"(A/B\C:D*E?F"G<H>I|J)" << "A_B_C_D_E_F_G_H_I_J";
    QTest::newRow("blanks and unsafe runs become one _") << "Alfa  SRL / Brasov" << "Alfa_SRL_Brasov";
    QTest::newRow("control characters") << QString("a\tb\nc") + QChar(0x7F) + "d" + QChar(0x200B) + "e"
                                        << "a_b_c_d_e";
    QTest::newRow("never hidden, no dots or _ at the ends") << " ../.ascuns_. " << "ascuns";
    QTest::newRow("diacritics and emoji kept") << "Țesătoria Ștefan 🌸" << "Țesătoria_Ștefan_🌸";
    QTest::newRow("a lone surrogate is left out") << QString("a") + QChar(0xD800) + "b" << "a_b";
    QTest::newRow("nothing left") << " / : " << "";
    QTest::newRow("cut at 120 characters") << QString(130, 'x') << QString(120, 'x');
    QTest::newRow("not cut inside a pair") << QString(119, 'x') + "🌸" << QString(119, 'x');
}

void TstPaths::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(paths::safeFileName(name), safe);
}

QTEST_GUILESS_MAIN(TstPaths)
#include "tst_paths.moc"
