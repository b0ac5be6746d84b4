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
#include <QXmlStreamReader>

namespace {

// Stands both as the whole content of the mimetype entry and as the media type of "/" in the
// manifest; fill() compares it byte for byte, so it carries no line end.
const QByteArray kMime = "application/vnd.oasis.opendocument.text";

// One entry of an archive, unpacked. `method` is the zip compression method: 0 stores the bytes as
// they are, Z_DEFLATED compresses them.
struct ZipEntry {
    QString name;
    QByteArray data;
    int method = 0;
};

// Entries come in the archive's own order, which fill() relies on. An archive that does not open,
// or one entry that cannot be read, gives an empty list and never a part of one.
QList<ZipEntry> entriesOf(const QString& path)
{
    QList<ZipEntry> out;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return out;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        ZipEntry e;
        e.name = zip.getCurrentFileName();
        QuaZipFile f(&zip);
        // The last argument turns raw reading off, so `data` holds the unpacked bytes while
        // `method` still tells how they were stored.
        if (!f.open(QIODevice::ReadOnly, &e.method, nullptr, false)) return {};
        e.data = f.readAll();
        f.close();
        // An entry's checksum is compared when it is closed, so the error is asked for after
        // close(); before it, damaged data could pass as read.
        if (f.getZipError() != UNZ_OK) return {};
        out << e;
    }
    return out;
}

// A file that cannot be opened reads as empty, the same as an empty one. The "missing" template
// case uses this: empty before, empty after.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Entries are written in the order given, so callers put mimetype first. A QVERIFY that fails here
// marks the test failed but returns only from this helper; the caller goes on.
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
    // The three texts are put in by one arg() call, so a "%1" inside `body` would stay as typed.
    // Only the office and text prefixes can change; a body that uses draw: or table: relies on
    // those declared here. The line breaks around %3 lie outside any paragraph.
    const QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<%1:document-content xmlns:%1=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:%2=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" %1:version=\"1.2\">"
        "<%1:automatic-styles/>\n<%1:body>\n<%1:text>\n%3\n</%1:text>\n</%1:body></%1:document-content>\n")
                                .arg(office, text, body);
    // A repeatable pattern in place of a real image: byte 0 is 0, byte 1 is 7919 % 251 = 138, byte
    // 2 is 25. Zero bytes and bytes above 127 are among them, so a copy that treated the entry as
    // text would show in fill()'s comparison.
    QByteArray picture(3000, '\0');
    for (int i = 0; i < picture.size(); ++i) picture[i] = char((i * 7919) % 251);
    // styles.xml names no field, so fill() can ask for it back byte for byte even in the rows that
    // pass a company.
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

// The text of every outermost paragraph and heading of an XML part (the page headers of
// styles.xml, table cells), blanks as written.
QStringList allParagraphs(const QByteArray& xml)
{
    // Matches on local names, so any prefix will do. Only character data is gathered: blanks or
    // breaks written as elements add nothing. XML that breaks off ends the loop with what was read
    // until then.
    QStringList out;
    QXmlStreamReader r(xml);
    int open = 0;
    while (!r.atEnd()) {
        r.readNext();
        const bool paragraph = r.name() == QLatin1String("p") || r.name() == QLatin1String("h");
        // `open` is the depth of nested paragraphs, and only the step from 0 starts a new string.
        // For a paragraph "a", holding an inner one "b", then "c", the depth runs 1, 2, 1, 0 and
        // the result is the single string "abc".
        if (r.isStartElement() && paragraph && open++ == 0) out << QString();
        else if (r.isEndElement() && paragraph) --open;
        else if (r.isCharacters() && open > 0) out.back() += r.text();
    }
    return out;
}

// An entry that is not there and an archive that cannot be read both give empty data.
QByteArray entryData(const QString& path, const QString& name)
{
    for (const ZipEntry& e : entriesOf(path))
        if (e.name == name) return e.data;
    return {};
}

// No file other than these in the folder: a failed write leaves nothing behind.
QStringList filesIn(const QString& folder)
{
    // Hidden files count too, so a leftover whose name starts with a dot is seen. Sorting by name
    // lets the callers compare whole lists; folders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// Tests of filling a template, of writing and reading back plain text, and of the default offer
// template. Each test works in a temporary folder of its own, so they share no files and may run
// in any order. The archives are read with QuaZip directly as well as through odt::paragraphs, so
// a fault that the module's writer and reader had in common could still show.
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
    void defaultTemplateLaysOutTheCompany();
};

// A row gives either `plain` or `body`, and an empty `body` selects `plain`. In `expected` each
// string is a paragraph and "\n" a line break inside it. The values of a row must follow the order
// and types of the columns.
void TstOdt::fill_data()
{
    QTest::addColumn<QStringList>("plain");  // the template's paragraphs, made by writePlain...
    QTest::addColumn<QString>("body");       // ...or its office:text as written by hand
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("colon");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<odt::Fields>("fields");

    const QStringList two{"Tipar 1000 buc", "Pret: 250 lei"};
    // The blank after the colon stays before the break, each line ends with a break of its own,
    // and the rest of the paragraph follows. The later colon in "Final: da" takes nothing.
    QTest::newRow("colon in a paragraph")
        << QStringList{"Titlu", "Oferta noastra: urmeaza", "Final: da"} << QString() << two << true
        << QStringList{"Titlu", "Oferta noastra: \nTipar 1000 buc\nPret: 250 lei\nurmeaza", "Final: da"} << odt::Fields();
    QTest::newRow("a shop's plain letter")
        << QStringList{"OFERTA DE PRET", "", "Stimate client,",
                       "Va multumim pentru interesul acordat. Va prezentam oferta noastra: ", "",
                       "Oferta este valabila 30 de zile.", "Cu stima,"}
        << QString() << two << true
        << QStringList{"OFERTA DE PRET", "", "Stimate client,",
                       "Va multumim pentru interesul acordat. Va prezentam oferta noastra: \nTipar 1000 buc\n"
                       "Pret: 250 lei\n",
                       "", "Oferta este valabila 30 de zile.", "Cu stima,"} << odt::Fields();
    // No blank follows this colon and none is added: "Pret:" becomes "Pret:\nx\n".
    QTest::newRow("colon ends its paragraph")
        << QStringList{"Pret:", "urmator"} << QString() << QStringList{"x"} << true
        << QStringList{"Pret:\nx\n", "urmator"} << odt::Fields();
    // The break goes after the second character, "Fa" then "ra doua puncte", and the lines are not
    // written. The fill still counts as done: ok is true and only colonFound is false.
    QTest::newRow("no colon: one line break, no line")
        << QStringList{"Fara doua puncte", "a"} << QString() << two << false
        << QStringList{"Fa\nra doua puncte", "a"} << odt::Fields();
    // With fewer than two characters to pass, the break goes at the paragraph's end, here an empty
    // one.
    QTest::newRow("no colon, short first paragraph")
        << QStringList{"", "b"} << QString() << two << false << QStringList{"\n", "b"} << odt::Fields();
    // Markup characters, runs of blanks, tabs and a character outside the 16-bit range come back
    // as typed, and an empty line gives two breaks in a row. Only the control character, which XML
    // cannot hold, is dropped: "ctrlx".
    QTest::newRow("values kept as typed")
        << QStringList{"Client: "} << QString()
        << QStringList{"A & B <C> \"D\" 'E' ]]>", "  doua   spatii  ", "Șapcă țesută: ĂÂÎȘȚ ăâîșț 😀",
                       "a\tb", "", "ctrl\x01x"}
        << true
        << QStringList{"Client: \nA & B <C> \"D\" 'E' ]]>\n  doua   spatii  \nȘapcă țesută: ĂÂÎȘȚ ăâîșț 😀\n"
                       "a\tb\n\nctrlx\n"} << odt::Fields();

    // By hand, as word processors write them.
    QTest::newRow("colon inside a span")
        << QStringList() << "<text:p>Catre <text:span>client:</text:span> <text:span>Ion</text:span></text:p>"
        << QStringList{"x"} << true << QStringList{"Catre client: \nx\nIon"} << odt::Fields();
    // One element stands for three blanks and has to be split: one blank stays before the lines,
    // the other two come after them, ahead of "lei".
    QTest::newRow("colon before a run of blanks")
        << QStringList() << "<text:p>Total:<text:s text:c=\"3\"/>lei</text:p>" << QStringList{"x"} << true
        << QStringList{"Total: \nx\n  lei"} << odt::Fields();
    // The four blanks around the span's start tag count as one in OpenDocument, and that one stays
    // before the lines. The others must not come to life once a break stands in front of them, so
    // "b" follows directly.
    QTest::newRow("dropped blanks stay dropped after the lines")
        << QStringList() << "<text:p>a:  <text:span>  b</text:span></text:p>" << QStringList{"x"} << true
        << QStringList{"a: \nx\nb"} << odt::Fields();
    // The text box and the comment come earlier and hold colons, yet the lines go into the heading
    // inside the list. Their text is also absent from the paragraphs read, and the line break with
    // blanks before "Ion" counts as a single blank.
    QTest::newRow("colons of text boxes and comments are not the body's")
        << QStringList()
        << "<text:p><draw:frame draw:name=\"f\"><draw:text-box><text:p>Tel: 0722</text:p></draw:text-box>"
           "</draw:frame>Firma <office:annotation><text:p>Nota: x</text:p></office:annotation>SRL</text:p>\n"
           "<text:list><text:list-item><text:h>Catre:\n   Ion</text:h></text:list-item></text:list>"
        << QStringList{"x"} << true << QStringList{"Firma SRL", "Catre: \nx\nIon"} << odt::Fields();

    // A shop's template with the company's fields.
    const odt::Fields company{{"societate.denumire", "Alfa: Print"}, {"societate.cui", "RO1"},
                              {"societate.cont_banca1", "RO49"}, {"societate.banca1", ""},
                              {"societate.banca2", ""},          {"societate.regcom", ""}};
    // The colon in "Alfa: Print" comes from a value, so the lines still go after "Oferta: ". An
    // unknown name stays in its braces, blanks inside the braces are allowed, and a paragraph with
    // one filled field stays although its other field is empty.
    QTest::newRow("fields written; their colons do not move the template's")
        << QStringList()
        << "<text:p>{{societate.denumire}}</text:p><text:p>Cont {{societate.cont_banca1}}, {{societate.banca1}}</text:p>"
           "<text:p>Oferta: </text:p><text:p>{{necunoscut}} {{ societate.cui }}</text:p>"
        << QStringList{"L"} << true
        << QStringList{"Alfa: Print", "Cont RO49, ", "Oferta: \nL\n", "{{necunoscut}} RO1"} << company;
    // Fixed text does not save a paragraph whose fields are all empty: "Banca 2 " goes with its
    // field. In the table cell only the paragraph concerned goes, and the CUI one stays.
    QTest::newRow("a paragraph of empty fields is left out, captions too")
        << QStringList()
        << "<text:p>Banca 2 {{societate.banca2}}</text:p>"
           "<table:table><table:table-row><table:table-cell><text:p>Nr. Reg. Com. {{societate.regcom}}</text:p>"
           "<text:p>CUI {{societate.cui}}</text:p></table:table-cell></table:table-row></table:table>"
           "<text:p>Oferta: </text:p><text:p><text:span>{{societate.banca1}}</text:span> {{societate.banca2}}</text:p>"
        << QStringList{"L"} << true << QStringList{"CUI RO1", "Oferta: \nL\n"} << company;
    // Its only field is empty, so by the row above it would be left out, but it holds the first
    // colon and the lines need it.
    QTest::newRow("the paragraph that takes the lines stays")
        << QStringList() << "<text:p>CUI {{societate.regcom}}: </text:p><text:p>x</text:p>" << QStringList{"L"}
        << true << QStringList{"CUI : \nL\n", "x"} << company;
    // Fields are looked for in the template's text, not in the lines, even though the company has
    // a value for this one.
    QTest::newRow("a field typed in the lines is kept as typed")
        << QStringList{"Oferta: "} << QString() << QStringList{"{{societate.cui}}"} << true
        << QStringList{"Oferta: \n{{societate.cui}}\n"} << company;
}

void TstOdt::fill()
{
    QFETCH(QStringList, plain);
    QFETCH(QString, body);
    QFETCH(QStringList, lines);
    QFETCH(bool, colon);
    QFETCH(QStringList, expected);
    QFETCH(odt::Fields, fields);
    QTemporaryDir dir;
    const QString from = dir.filePath("Model_Oferta.odt"), to = dir.filePath("Oferta 12.odt");
    if (body.isEmpty()) QVERIFY(odt::writePlain(from, plain));
    else writeTemplate(from, body);
    // Kept to show after the fill that the template itself was not touched.
    const QByteArray before = bytesOf(from);

    const odt::FillResult r = odt::fillAfterFirstColon(from, to, lines, fields);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.colonFound, colon);
    QString error;
    QCOMPARE(odt::paragraphs(to, &error), expected);
    QVERIFY(error.isEmpty());
    QCOMPARE(bytesOf(from), before);

    // Readers recognise the format by an uncompressed mimetype at the archive's start; every
    // other entry of the template is there unchanged, in its place.
    const QList<ZipEntry> in = entriesOf(from), out = entriesOf(to);
    // entriesOf() gives an empty list for an archive it cannot read, and first() needs at least
    // one entry.
    QVERIFY(!out.isEmpty());
    QCOMPARE(out.first().name, QStringLiteral("mimetype"));
    QCOMPARE(out.first().method, 0);
    QCOMPARE(out.first().data, kMime);
    // A zip entry starts with a header of 30 bytes, then its name, then any extra field, then the
    // data. The 8 letters of "mimetype" directly followed by the media type therefore also show
    // that no extra field lies between them.
    QCOMPARE(bytesOf(to).mid(30, 8 + kMime.size()), "mimetype" + kMime);
    // Equal sizes are checked first, so that the loop can index both lists with `i`.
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
    // OpenDocument readers drop blanks at a paragraph's ends and merge runs of them, so these
    // texts come back only if the writer marks such blanks as elements.
    const QStringList blanks{" a", "  b  ", "c   d", "e \t f", "   ", ""};
    QTest::newRow("blanks at the ends and in runs") << blanks << blanks;
    // A carriage return with its line feed makes one break, not two.
    QTest::newRow("line breaks") << QStringList{"a\nb", "\n c\n", "x\r\ny"} << QStringList{"a\nb", "\n c\n", "x\ny"};
    const QStringList markup{"<text:p>&amp; \"'", "Ștefan Țurcanu, Brașov"};
    QTest::newRow("markup and diacritics") << markup << markup;
    // A vertical tab and half of a surrogate pair: both are left out and the letters around them
    // close up.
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

// `kind` picks the branch that prepares the files; "missing" has none, so no template is made.
// `error` is only the start of the message expected.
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
        // The file object lives only in this branch; its destructor writes the text out before the
        // template is read below.
        QFile f(from);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Pret: 10\n");
    } else if (kind == "nocontent") {
        writeZip(from, {{"mimetype", kMime, 0}, {"styles.xml", "<a/>", Z_DEFLATED}});
    } else if (kind == "badxml") {
        // The colon comes before the fault in the XML, so finding it must not be enough: the
        // result still has to say no colon was found, and no document may appear.
        writeZip(from, {{"mimetype", kMime, 0}, {"content.xml", "<a><b>Pret: 1</a>", Z_DEFLATED}});
    } else if (kind == "sheet") {
        // Well-formed XML in a readable archive, but its body is a spreadsheet, with no
        // office:text to fill.
        writeZip(from, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0},
                        {"content.xml",
                         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                         "<office:body><office:spreadsheet/></office:body></office:document-content>",
                         Z_DEFLATED}});
    } else if (kind == "self") {
        QVERIFY(odt::writePlain(from, {"Pret: 1"}));
        // The same file as `from` under another spelling, which comparing the two strings would
        // miss. The folder "sub" has to exist for the path to resolve on systems that follow it
        // step by step.
        to = dir.filePath("./sub/../model.odt");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
    } else if (kind == "nofolder") {
        QVERIFY(odt::writePlain(from, {"Pret: 1"}));
        to = dir.filePath("nu/exista/oferta.odt");
    }
    // Taken after the setup, so that the files made above count as already there.
    const QStringList files = filesIn(dir.path());
    const QByteArray before = bytesOf(from);

    const odt::FillResult r = odt::fillAfterFirstColon(from, to, {"x"});
    QVERIFY(!r.ok);
    QVERIFY(!r.colonFound);
    QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
    QCOMPARE(filesIn(dir.path()), files);
    QCOMPARE(bytesOf(from), before);
}

// Goes through the three outcomes in order: made in an empty folder, kept when a file of that name
// exists, failed when the folder does not.
void TstOdt::defaultTemplateIsMadeOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(odt::kOfferTemplateName);
    QCOMPARE(odt::ensureOfferTemplate(dir.path()), odt::TemplateState::Made);
    QCOMPARE(odt::paragraphs(path), odt::defaultOfferTemplateText());

    // The user's own template, whatever it holds, is never replaced.
    QFile f(path);
    // The new content is deliberately not a document, so a check of the file's format before
    // keeping it would fail this test. It is closed before the next call so that the bytes are on
    // disk.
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

void TstOdt::defaultTemplateLaysOutTheCompany()
{
    QTemporaryDir dir;
    const QString from = dir.filePath(odt::kOfferTemplateName), to = dir.filePath("oferta_12_13.12.2026.odt");
    QCOMPARE(odt::ensureOfferTemplate(dir.path()), odt::TemplateState::Made);
    // Every field it names is the company's, and a company's record fills them all.
    odt::Fields company;
    // Each name starts out known but empty. A name absent from the fields would stay in its
    // braces, while an empty one lets its paragraph be left out, as the second bank's must be.
    for (const QString& name : odt::offerTemplateFields()) company.insert(name, QString());
    company["societate.denumire"] = "Alfa Print SRL";
    company["societate.adresa"] = "Str. Lalelelor 5";
    company["societate.localitate"] = "Brasov";
    company["societate.judet_sector"] = "Brasov";
    company["societate.regcom"] = "J08/1/2020";
    company["societate.cui"] = "RO123";
    // The "&" has to be escaped on its way into styles.xml; read back below, it is a plain "&"
    // again.
    company["societate.banca1"] = "Banca & Co";
    company["societate.cont_banca1"] = "RO49AAAA1B31007593840000";
    const QStringList lines{"Oferta nr.: 12 din 13.12.2026", "Pret : 520"};

    const odt::FillResult r = odt::fillAfterFirstColon(from, to, lines, company);
    QVERIFY2(r.ok && r.colonFound, qPrintable(r.error));
    // The lines in the framed block, the company's name under the closing.
    QStringList body = odt::defaultOfferTemplateText();
    // indexOf() looks for the whole paragraph, with its closing blank, and gives -1 when there is
    // none; the check keeps that from being used as an index.
    const qsizetype block = body.indexOf("Detaliile ofertei: ");
    QVERIFY(block > 0);
    // The same shape as in fill(): the paragraph, a break, the lines with breaks between them, and
    // a break after the last.
    body[block] += "\n" + lines.join('\n') + '\n';
    body.back() = "Alfa Print SRL";
    QCOMPARE(odt::paragraphs(to), body);
    // The letterhead of every page: the second bank, which the company has not, is left out.
    QCOMPARE(allParagraphs(entryData(to, "styles.xml")),
             (QStringList{"Alfa Print SRL", "Str. Lalelelor 5", "Brasov, Brasov", "Nr. Reg. Com.: J08/1/2020",
                          "CUI: RO123", "Cont RO49AAAA1B31007593840000, Banca & Co"}));
    // The template keeps its fields for the next offer.
    QCOMPARE(odt::paragraphs(from), odt::defaultOfferTemplateText());
    // Searched in the raw bytes, so the field must stand there in one piece, with no markup inside
    // the braces.
    QVERIFY(entryData(from, "styles.xml").contains("{{societate.cui}}"));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstOdt)
#include "tst_odt.moc"
