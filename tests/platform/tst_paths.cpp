// File names made from what users typed: every file system takes them and none is hidden.

#include "platform/Paths.h"

#include <QTest>

// Checks two ways of turning a user's text into a file name, each with a table of rows that the
// slot of the same name runs one by one. safeFileName loses detail, since a run of unsafe
// characters becomes one _, while fileNamePart escapes with % so that the values in its table stay
// apart. The fileNamePart slot also passes its results to safeFileName, which must leave them
// unchanged.
class TstPaths : public QObject {
    Q_OBJECT
private slots:
    void safeFileName_data();
    void safeFileName();
    void fileNamePart_data();
    void fileNamePart();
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
    // The flower takes two UTF-16 units, the 120th and the 121st, so a plain cut at 120 would keep
    // half of it. The whole pair goes and 119 characters stay.
    QTest::newRow("not cut inside a pair") << QString(119, 'x') + "🌸" << QString(119, 'x');
}

void TstPaths::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(paths::safeFileName(name), safe);
}

void TstPaths::fileNamePart_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("part");
    QTest::newRow("a company code") << "S1" << "S1";
    QTest::newRow("diacritics, dots and dashes kept") << "Țesătoria-2.B" << "Țesătoria-2.B";
    // Where safeFileName would give "A_B" for each of them.
    QTest::newRow("a folder's mark") << "A/B" << "A%2FB";
    QTest::newRow("a blank") << "A B" << "A%20B";
    QTest::newRow("the parts' own mark") << "A_B" << "A%5FB";
    // % itself becomes %25. Left alone, this value would give the same part as A_B in the row
    // above.
    QTest::newRow("the escape itself") << "A%5FB" << "A%255FB";
    QTest::newRow("wildcards and devices") << R"(*?:"<>|\)" << "%2A%3F%3A%22%3C%3E%7C%5C";
    QTest::newRow("beyond ASCII, by its bytes") << "🌸" << "%F0%9F%8C%B8";
}

void TstPaths::fileNamePart()
{
    QFETCH(QString, value);
    QFETCH(QString, part);
    QCOMPARE(paths::fileNamePart(value), part);
    // What a file system takes as it is.
    QCOMPARE(paths::safeFileName(part), part);
}

// Only strings are handled, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TstPaths)
#include "tst_paths.moc"
