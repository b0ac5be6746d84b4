// OpenDocument text: the offer's lines written into the user's template after its first colon.

#include "platform/OdtDocument.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kMime = "application/vnd.oasis.opendocument.text";

struct ZipEntry {
    QString name;
    QByteArray data;
    int method = 0;
};

QList<ZipEntry> entriesOf(const QString& path)
{
    QList<ZipEntry> out;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return out;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        ZipEntry e;
        e.name = zip.getCurrentFileName();
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::ReadOnly, &e.method, nullptr, false)) return {};
        e.data = f.readAll();
        f.close();
        if (f.getZipError() != UNZ_OK) return {};
        out << e;
    }
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeZip(const QString& path, const QList<ZipEntry>& entries)
{
    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdCreate));
    for (const ZipEntry& e : entries) {
        QuaZipFile f(&zip);
        QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name), nullptr, 0, e.method));
        f.write(e.data);
        f.close();
    }
    zip.close();
}

// A template as a word processor leaves it: styles, a picture, and `body` as the text, with the
// namespaces under the given prefixes.
void writeTemplate(const QString& path, const QString& body, const QString& office = "office",
                   const QString& text = "text")
{
    const QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<%1:document-content xmlns:%1=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:%2=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" %1:version=\"1.2\">"
        "<%1:automatic-styles/>\n<%1:body>\n<%1:text>\n%3\n</%1:text>\n</%1:body></%1:document-content>\n")
                                .arg(office, text, body);
    QByteArray picture(3000, '\0');
    for (int i = 0; i < picture.size(); ++i) picture[i] = char((i * 7919) % 251);
    writeZip(path, {{"mimetype", kMime, 0},
                    {"content.xml", content.toUtf8(), Z_DEFLATED},
                    {"styles.xml", "<?xml version=\"1.0\"?><office:document-styles "
                                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>",
                     Z_DEFLATED},
                    {"Pictures/logo.png", picture, Z_DEFLATED},
                    {"META-INF/manifest.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                     "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
                     "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" + kMime + "\"/>"
                     "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                     "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
                     "<manifest:file-entry manifest:full-path=\"Pictures/logo.png\" manifest:media-type=\"image/png\"/>"
                     "</manifest:manifest>",
                     Z_DEFLATED}});
}

// No file other than these in the folder: a failed write leaves nothing behind.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class TstOdt : public QObject {
    Q_OBJECT
private slots:
    void fill_data();
    void fill();
    void plainTextReadsBack_data();
    void plainTextReadsBack();
    void unusableTemplateWritesNothing_data();
    void unusableTemplateWritesNothing();
    void defaultTemplateIsMadeOnce();
};

void TstOdt::fill_data()
{
    QTest::addColumn<QStringList>("plain");  // the template's paragraphs, made by writePlain...
    QTest::addColumn<QString>("body");       // ...or its office:text as written by hand
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("colon");
    QTest::addColumn<QStringList>("expected");

    const QStringList two{"Tipar 1000 buc", "Pret: 250 lei"};
    QTest::newRow("colon in a paragraph")
        << QStringList{"Titlu", "Oferta noastra: urmeaza", "Final: da"} << QString() << two << true
        << QStringList{"Titlu", "Oferta noastra: \nTipar 1000 buc\nPret: 250 lei\nurmeaza", "Final: da"};
    QTest::newRow("default template")
        << odt::defaultOfferTemplateText() << QString() << two << true
        << QStringList{"OFERTA DE PRET", "", "Stimate client,",
                       "Va multumim pentru interesul acordat. Va prezentam oferta noastra: \nTipar 1000 buc\n"
                       "Pret: 250 lei\n",
                       "", "Oferta este valabila 30 de zile.", "Cu stima,"};
    QTest::newRow("colon ends its paragraph")
        << QStringList{"Pret:", "urmator"} << QString() << QStringList{"x"} << true
        << QStringList{"Pret:\nx\n", "urmator"};
    QTest::newRow("no colon: one line break, no line")
        << QStringList{"Fara doua puncte", "a"} << QString() << two << false
        << QStringList{"Fa\nra doua puncte", "a"};
    QTest::newRow("no colon, short first paragraph")
        << QStringList{"", "b"} << QString() << two << false << QStringList{"\n", "b"};
    QTest::newRow("values kept as typed")
        << QStringList{"Client: "} << QString()
        << QStringList{"A & B <C> \"D\" 'E' ]]>", "  doua   spatii  ", "Șapcă țesută: ĂÂÎȘȚ ăâîșț 😀",
                       "a\tb", "", "ctrl\x01x"}
        << true
        << QStringList{"Client: \nA & B <C> \"D\" 'E' ]]>\n  doua   spatii  \nȘapcă țesută: ĂÂÎȘȚ ăâîșț 😀\n"
                       "a\tb\n\nctrlx\n"};

    // By hand, as word processors write them.
    QTest::newRow("colon inside a span")
        << QStringList() << "<text:p>Catre <text:span>client:</text:span> <text:span>Ion</text:span></text:p>"
        << QStringList{"x"} << true << QStringList{"Catre client: \nx\nIon"};
    QTest::newRow("colon before a run of blanks")
        << QStringList() << "<text:p>Total:<text:s text:c=\"3\"/>lei</text:p>" << QStringList{"x"} << true
        << QStringList{"Total: \nx\n  lei"};
    QTest::newRow("dropped blanks stay dropped after the lines")
        << QStringList() << "<text:p>a:  <text:span>  b</text:span></text:p>" << QStringList{"x"} << true
        << QStringList{"a: \nx\nb"};
    QTest::newRow("colons of text boxes and comments are not the body's")
        << QStringList()
        << "<text:p><draw:frame draw:name=\"f\"><draw:text-box><text:p>Tel: 0722</text:p></draw:text-box>"
           "</draw:frame>Firma <office:annotation><text:p>Nota: x</text:p></office:annotation>SRL</text:p>\n"
           "<text:list><text:list-item><text:h>Catre:\n   Ion</text:h></text:list-item></text:list>"
        << QStringList{"x"} << true << QStringList{"Firma SRL", "Catre: \nx\nIon"};
}

void TstOdt::fill()
{
    QFETCH(QStringList, plain);
    QFETCH(QString, body);
    QFETCH(QStringList, lines);
    QFETCH(bool, colon);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString from = dir.filePath("Model_Oferta.odt"), to = dir.filePath("Oferta 12.odt");
    if (body.isEmpty()) QVERIFY(odt::writePlain(from, plain));
    else writeTemplate(from, body);
    const QByteArray before = bytesOf(from);

    const odt::FillResult r = odt::fillAfterFirstColon(from, to, lines);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.colonFound, colon);
    QString error;
    QCOMPARE(odt::paragraphs(to, &error), expected);
    QVERIFY(error.isEmpty());
    QCOMPARE(bytesOf(from), before);

    // Readers recognise the format by an uncompressed mimetype at the archive's start; every
    // other entry of the template is there unchanged, in its place.
    const QList<ZipEntry> in = entriesOf(from), out = entriesOf(to);
    QVERIFY(!out.isEmpty());
    QCOMPARE(out.first().name, QStringLiteral("mimetype"));
    QCOMPARE(out.first().method, 0);
    QCOMPARE(out.first().data, kMime);
    QCOMPARE(bytesOf(to).mid(30, 8 + kMime.size()), "mimetype" + kMime);
    QCOMPARE(out.size(), in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        QCOMPARE(out.at(i).name, in.at(i).name);
        if (in.at(i).name != QLatin1String("content.xml")) QCOMPARE(out.at(i).data, in.at(i).data);
    }
    QCOMPARE(filesIn(dir.path()), QStringList({"Model_Oferta.odt", "Oferta 12.odt"}));
}

void TstOdt::plainTextReadsBack_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("read");
    const QStringList blanks{" a", "  b  ", "c   d", "e \t f", "   ", ""};
    QTest::newRow("blanks at the ends and in runs") << blanks << blanks;
    QTest::newRow("line breaks") << QStringList{"a\nb", "\n c\n", "x\r\ny"} << QStringList{"a\nb", "\n c\n", "x\ny"};
    const QStringList markup{"<text:p>&amp; \"'", "Ștefan Țurcanu, Brașov"};
    QTest::newRow("markup and diacritics") << markup << markup;
    QTest::newRow("characters XML cannot hold")
        << QStringList{QString("a") + QChar(0x0B) + "b" + QChar(0xD800) + "c"} << QStringList{"abc"};
}

void TstOdt::plainTextReadsBack()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.odt");
    QString error;
    QVERIFY2(odt::writePlain(path, written, &error), qPrintable(error));
    QCOMPARE(odt::paragraphs(path), read);
    QCOMPARE(entriesOf(path).first().name, QStringLiteral("mimetype"));
}

void TstOdt::unusableTemplateWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << "missing" << "Sablonul nu poate fi citit: ";
    QTest::newRow("not a zip") << "text" << "Sablonul nu este un document text OpenDocument (.odt): ";
    QTest::newRow("no content.xml") << "nocontent" << "Sablonul nu este un document text OpenDocument (.odt): ";
    QTest::newRow("content not XML") << "badxml" << "Sablonul nu este un document text OpenDocument (.odt): ";
    QTest::newRow("not a text document") << "sheet" << "Sablonul nu este un document text OpenDocument (.odt): ";
    QTest::newRow("output over the template") << "self" << "Documentul nu se scrie peste sablon: ";
    QTest::newRow("output folder missing") << "nofolder" << "Documentul nu poate fi scris: ";
}

void TstOdt::unusableTemplateWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString from = dir.filePath("model.odt");
    QString to = dir.filePath("oferta.odt");
    if (kind == "text") {
        QFile f(from);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Pret: 10\n");
    } else if (kind == "nocontent") {
        writeZip(from, {{"mimetype", kMime, 0}, {"styles.xml", "<a/>", Z_DEFLATED}});
    } else if (kind == "badxml") {
        writeZip(from, {{"mimetype", kMime, 0}, {"content.xml", "<a><b>Pret: 1</a>", Z_DEFLATED}});
    } else if (kind == "sheet") {
        writeZip(from, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0},
                        {"content.xml",
                         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                         "<office:body><office:spreadsheet/></office:body></office:document-content>",
                         Z_DEFLATED}});
    } else if (kind == "self") {
        QVERIFY(odt::writePlain(from, {"Pret: 1"}));
        to = dir.filePath("./sub/../model.odt");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
    } else if (kind == "nofolder") {
        QVERIFY(odt::writePlain(from, {"Pret: 1"}));
        to = dir.filePath("nu/exista/oferta.odt");
    }
    const QStringList files = filesIn(dir.path());
    const QByteArray before = bytesOf(from);

    const odt::FillResult r = odt::fillAfterFirstColon(from, to, {"x"});
    QVERIFY(!r.ok);
    QVERIFY(!r.colonFound);
    QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
    QCOMPARE(filesIn(dir.path()), files);
    QCOMPARE(bytesOf(from), before);
}

void TstOdt::defaultTemplateIsMadeOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(odt::kOfferTemplateName);
    QCOMPARE(odt::ensureOfferTemplate(dir.path()), odt::TemplateState::Made);
    QCOMPARE(odt::paragraphs(path), odt::defaultOfferTemplateText());

    // The user's own template, whatever it holds, is never replaced.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("al utilizatorului");
    f.close();
    QCOMPARE(odt::ensureOfferTemplate(dir.path()), odt::TemplateState::Kept);
    QCOMPARE(bytesOf(path), QByteArray("al utilizatorului"));
    QCOMPARE(filesIn(dir.path()), QStringList{odt::kOfferTemplateName});

    QString error;
    QCOMPARE(odt::ensureOfferTemplate(dir.filePath("lipsa"), &error), odt::TemplateState::Failed);
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TstOdt)
#include "tst_odt.moc"
