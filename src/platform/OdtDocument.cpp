#include "platform/OdtDocument.h"

#include "platform/Paths.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <filesystem>
#include <functional>
#include <system_error>

namespace odt {

namespace {

const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kDrawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kDr3dNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0");
const QByteArray kTextMime = QByteArrayLiteral("application/vnd.oasis.opendocument.text");
const QString kMimetype = QStringLiteral("mimetype");
const QString kContent = QStringLiteral("content.xml");
const QString kStyles = QStringLiteral("styles.xml");

// ---------------------------------------------------------------------------------------------
// The body text

bool isXmlBlank(QChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Blanks in a paragraph's character data as word processors read them: a tab or line end is a
// blank, a blank at the start of the paragraph or after another blank is dropped (also across
// spans and bookmarks), and text:s, text:tab and text:line-break end a run of blanks.
struct Blanks {
    bool afterBlank = true;
    bool counts(QChar c)
    {
        if (!isXmlBlank(c)) {
            afterBlank = false;
            return true;
        }
        if (afterBlank) return false;
        afterBlank = true;
        return true;
    }
};

enum class Kind { Paragraph, Spaces, Tab, LineBreak, Left, Other };

// Text boxes and shapes, notes and comments are not part of the body's running text: a colon in a
// letterhead's text box or in a comment is not the one the offer goes after.
Kind kindOf(const QXmlStreamReader& r)
{
    const QStringView ns = r.namespaceUri(), name = r.name();
    if (ns == kDrawNs || ns == kDr3dNs) return Kind::Left;
    if (ns == kOfficeNs && name == QLatin1String("annotation")) return Kind::Left;
    if (ns != kTextNs) return Kind::Other;
    if (name == QLatin1String("p") || name == QLatin1String("h")) return Kind::Paragraph;
    if (name == QLatin1String("s")) return Kind::Spaces;
    if (name == QLatin1String("tab")) return Kind::Tab;
    if (name == QLatin1String("line-break")) return Kind::LineBreak;
    if (name == QLatin1String("note") || name == QLatin1String("tracked-changes")) return Kind::Left;
    return Kind::Other;
}

QString qualified(const QString& prefix, const QString& name)
{
    return prefix.isEmpty() ? name : prefix + ':' + name;
}

// Characters that XML 1.0 cannot hold (control characters, lone surrogates) are left out.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
        if (u < 0x20 && u != '\t' && u != '\n') continue;  // "\r\n" is one line end
        out += c;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Fields

const QRegularExpression& fieldPattern()
{
    static const QRegularExpression re(QStringLiteral("\\{\\{\\s*([^{}\\s]+)\\s*\\}\\}"));
    return re;
}

// The text with every field of `fields` written as its value; other braces stay as they are.
QString withFields(const QString& text, const Fields* fields)
{
    if (!fields || fields->isEmpty() || !text.contains(QLatin1String("{{"))) return text;
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = fieldPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto value = fields->constFind(m.captured(1));
        if (value == fields->cend()) continue;
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += xmlSafe(value->trimmed());
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// Whether the text holds fields of `fields`, and whether each of them is empty.
struct FieldUse {
    bool any = false;
    bool allEmpty = true;
};

FieldUse fieldUse(const QString& text, const Fields* fields)
{
    FieldUse use;
    if (!fields || fields->isEmpty()) return use;
    QRegularExpressionMatchIterator it = fieldPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto value = fields->constFind(it.next().captured(1));
        if (value == fields->cend()) continue;
        use.any = true;
        if (!value->trimmed().isEmpty()) use.allEmpty = false;
    }
    return use;
}

// Writes `text` into a paragraph so that it reads back as the same characters: a blank that the
// reader would drop goes in as text:s, a tab and a '\n' as their elements. `afterBlank` is the
// reader's state where the text starts.
void writeText(QXmlStreamWriter& w, const QString& prefix, const QString& text, bool afterBlank)
{
    const QString clean = xmlSafe(text);
    QString run;
    auto flush = [&] {
        if (!run.isEmpty()) w.writeCharacters(run);
        run.clear();
    };
    for (qsizetype i = 0; i < clean.size();) {
        const QChar c = clean.at(i);
        if (c == '\t' || c == '\n') {
            flush();
            w.writeEmptyElement(qualified(prefix, c == '\t' ? QStringLiteral("tab") : QStringLiteral("line-break")));
            afterBlank = false;
            ++i;
            continue;
        }
        if (c != ' ') {
            run += c;
            afterBlank = false;
            ++i;
            continue;
        }
        qsizetype n = 0;
        while (i + n < clean.size() && clean.at(i + n) == ' ') ++n;
        i += n;
        if (!afterBlank) {
            run += ' ';
            --n;
        }
        flush();
        if (n > 0) {
            w.writeEmptyElement(qualified(prefix, QStringLiteral("s")));
            if (n > 1) w.writeAttribute(qualified(prefix, QStringLiteral("c")), QString::number(n));
        }
        afterBlank = false;  // text:s ends the run, and a literal blank was followed by one
    }
    flush();
}

void copyStartElement(const QXmlStreamReader& r, QXmlStreamWriter& w)
{
    // Names are written as they were read, prefixes included, so the copy declares exactly what the
    // template declared.
    w.writeStartElement(r.qualifiedName().toString());
    for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations()) {
        const QString prefix = d.prefix().toString();
        w.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                         d.namespaceUri().toString());
    }
    for (const QXmlStreamAttribute& a : r.attributes())
        w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

struct Spot {
    qsizetype paragraph = -1;
    qsizetype offset = 0;  // characters of the paragraph's text before the spot
};

// What goes in at the spot; `prefix` is the document's prefix of the text namespace.
using Insert = std::function<void(QXmlStreamWriter& w, const QString& prefix)>;

struct Walk {
    QStringList paragraphs;
    Spot colon;  // the first ':' of the body text
    bool body = false;
    bool inserted = false;
    // Fields written as their values in the copy; none: the text is copied as it is.
    const Fields* fields = nullptr;
    // Every paragraph and heading of the file (body, headers, footers, frames, tables, nested ones
    // too), in the order they start: whether the copy leaves it out, because it holds fields and
    // all of them are empty, and how many paragraphs it holds itself.
    struct Dropped {
        bool drop = false;
        qsizetype inner = 0;
    };
    QList<Dropped> all;
};

// One pass over content.xml. With `out`, every token is copied there and `insert` is written
// right after the `at.offset`-th character of paragraph `at.paragraph` (after its start when the
// offset is 0), still inside the element that holds that character.
bool walk(const QByteArray& xml, Walk& state, QXmlStreamWriter* out, Spot at, const Insert& insert, QString* error)
{
    QXmlStreamReader r(xml);
    int depth = 0, bodyDepth = -1, textDepth = -1, leftDepth = -1, paraDepth = -1;
    qsizetype paraIndex = -1, offset = 0;
    QString para, prefix;
    // Without `out`: the paragraphs open around the reader (depth, index into state.all, text).
    struct Open {
        int depth;
        qsizetype index;
        QString text;
    };
    QList<Open> open;
    qsizetype allIndex = 0;
    Blanks blanks;
    // Blanks the reader dropped right before the insertion would count after its last line break.
    bool dropUncounted = false;

    auto reached = [&] { return out && !state.inserted && paraIndex == at.paragraph && offset == at.offset; };
    auto doInsert = [&] {
        insert(*out, prefix);
        state.inserted = true;
        dropUncounted = true;
    };

    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (out) out->writeStartDocument(r.documentVersion().isEmpty() ? QStringLiteral("1.0")
                                                                           : r.documentVersion().toString());
            break;
        case QXmlStreamReader::StartElement: {
            const bool counted = paraDepth >= 0 && leftDepth < 0;
            const Kind kind = kindOf(r);
            if (counted && (kind == Kind::Spaces || kind == Kind::Tab || kind == Kind::LineBreak)) {
                qsizetype n = 1;
                if (kind == Kind::Spaces) {
                    bool ok = false;
                    n = r.attributes().value(kTextNs, QLatin1String("c")).toLongLong(&ok);
                    if (!ok || n < 1) n = 1;
                    n = std::min<qsizetype>(n, 10000);  // a damaged count must not exhaust memory
                }
                const QChar c = kind == Kind::Spaces ? QChar(' ') : kind == Kind::Tab ? QChar('\t') : QChar('\n');
                para += QString(n, c);
                blanks.afterBlank = false;
                dropUncounted = false;
                if (!out) {
                    offset += n;
                    r.skipCurrentElement();
                    break;
                }
                const bool splits = !state.inserted && paraIndex == at.paragraph && at.offset > offset &&
                                    at.offset < offset + n;
                if (!splits) {
                    copyStartElement(r, *out);
                    out->writeEndElement();
                    offset += n;
                } else {
                    // A run of blanks split by the insertion: text:s of the blanks before, then after.
                    const QString s = qualified(prefix, QStringLiteral("s"));
                    const QString cAttr = qualified(prefix, QStringLiteral("c"));
                    const qsizetype before = at.offset - offset, after = n - before;
                    out->writeEmptyElement(s);
                    if (before > 1) out->writeAttribute(cAttr, QString::number(before));
                    offset += before;
                    doInsert();
                    out->writeEmptyElement(s);
                    if (after > 1) out->writeAttribute(cAttr, QString::number(after));
                    offset += after;
                    dropUncounted = false;
                }
                r.skipCurrentElement();
                if (reached()) doInsert();
                break;
            }
            if (kind == Kind::Paragraph) {
                if (!out) {
                    open.append(Open{depth + 1, state.all.size(), QString()});
                    state.all.append(Walk::Dropped{});
                } else {
                    const Walk::Dropped d = allIndex < state.all.size() ? state.all.at(allIndex) : Walk::Dropped{};
                    const bool counts = textDepth >= 0 && leftDepth < 0 && paraDepth < 0;
                    // The paragraph that takes the offer's lines stays, whatever its fields.
                    if (d.drop && !(counts && !state.inserted && paraIndex + 1 == at.paragraph)) {
                        allIndex += 1 + d.inner;
                        if (counts) ++paraIndex;
                        r.skipCurrentElement();
                        break;
                    }
                    ++allIndex;
                }
            }
            ++depth;
            if (out) copyStartElement(r, *out);
            if (r.namespaceUri() == kOfficeNs) {
                if (bodyDepth < 0 && r.name() == QLatin1String("body")) bodyDepth = depth;
                else if (bodyDepth == depth - 1 && r.name() == QLatin1String("text")) {
                    textDepth = depth;
                    state.body = true;
                }
            }
            if (textDepth < 0 || leftDepth >= 0) break;
            if (kind == Kind::Left) {
                leftDepth = depth;
            } else if (kind == Kind::Paragraph && paraDepth < 0) {
                paraDepth = depth;
                ++paraIndex;
                offset = 0;
                para.clear();
                blanks = Blanks();
                prefix = r.prefix().toString();
                if (reached()) doInsert();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty() && open.back().depth == depth) {
                const Open o = open.takeLast();
                const FieldUse use = fieldUse(o.text, state.fields);
                Walk::Dropped& d = state.all[o.index];
                d.drop = use.any && use.allEmpty;
                d.inner = state.all.size() - o.index - 1;
            }
            if (depth == paraDepth) {
                if (reached()) doInsert();  // a guard: the spot is never past the paragraph's text
                state.paragraphs << para;
                paraDepth = -1;
                dropUncounted = false;
            }
            if (depth == leftDepth) leftDepth = -1;
            if (depth == textDepth) textDepth = -1;
            if (depth == bodyDepth) bodyDepth = -1;
            --depth;
            if (out) out->writeEndElement();
            break;
        case QXmlStreamReader::Characters: {
            if (!out && !r.isCDATA())
                for (Open& o : open) o.text += r.text();
            if (paraDepth < 0 || leftDepth >= 0) {
                if (!out) break;
                if (r.isCDATA()) out->writeCDATA(r.text().toString());
                else out->writeCharacters(withFields(r.text().toString(), state.fields));
                break;
            }
            const QStringView text = r.text();
            QString kept;
            for (const QChar c : text) {
                const bool counts = blanks.counts(c);
                if (!counts && dropUncounted) continue;
                kept += c;
                if (!counts) continue;
                dropUncounted = false;
                if (c == ':' && state.colon.paragraph < 0) state.colon = {paraIndex, offset};
                para += isXmlBlank(c) ? QChar(' ') : c;
                ++offset;
                if (reached()) {
                    out->writeCharacters(withFields(kept, state.fields));
                    kept.clear();
                    doInsert();
                }
            }
            if (out && !kept.isEmpty()) out->writeCharacters(withFields(kept, state.fields));
            break;
        }
        case QXmlStreamReader::Comment:
            if (out) out->writeComment(r.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (out) out->writeProcessingInstruction(r.processingInstructionTarget().toString(),
                                                     r.processingInstructionData().toString());
            break;
        case QXmlStreamReader::DTD:
            if (out) out->writeDTD(r.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            if (out) out->writeEntityReference(r.name().toString());
            break;
        default:
            break;
        }
    }
    if (r.hasError()) {
        if (error) *error = r.errorString();
        return false;
    }
    if (out) out->writeEndDocument();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The archive

struct Entry {
    QString name;
    QByteArray data;     // the entry's bytes; as compressed in the source archive when raw
    bool stored = false; // written uncompressed
    bool raw = false;    // copied as it was compressed in the source archive
    QuaZipFileInfo64 info;
    int method = 0;
    int level = 0;
};

QString cannotRead(const QString& path)
{
    return QStringLiteral("Sablonul nu poate fi citit: ") + QDir::toNativeSeparators(path);
}

QString notADocument(const QString& path)
{
    return QStringLiteral("Sablonul nu este un document text OpenDocument (.odt): ") + QDir::toNativeSeparators(path);
}

QString cannotWrite(const QString& path)
{
    return QStringLiteral("Documentul nu poate fi scris: ") + QDir::toNativeSeparators(path);
}

// Every entry of the archive in its order, content.xml, styles.xml and mimetype uncompressed and
// the rest as compressed, to be copied unchanged.
bool readArchive(const QString& path, QList<Entry>& entries, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        *error = cannotRead(path);
        return false;
    }
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        *error = QFileInfo(path).isReadable() ? notADocument(path) : cannotRead(path);
        return false;
    }
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        Entry e;
        if (!zip.getCurrentFileInfo(&e.info)) break;
        e.name = e.info.name;
        e.raw = e.name != kContent && e.name != kStyles && e.name != kMimetype;
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::ReadOnly, &e.method, &e.level, e.raw)) break;
        e.data = f.readAll();
        f.close();
        if (f.getZipError() != UNZ_OK) break;  // a bad checksum shows here
        entries << e;
    }
    if (zip.getZipError() != UNZ_OK) {
        *error = notADocument(path);
        return false;
    }
    return true;
}

// Writes the archive to a new file beside `path`, then gives it that name: a reader never sees a
// half-written document and a failure leaves what was there. Without `replace`, a file that is
// there already stays and the result is false with an empty error.
bool writeArchive(const QString& path, const QList<Entry>& entries, bool replace, QString* error)
{
    const QFileInfo target(path);
    QString temp;
    do {
        temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + '.' +
               QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
    } while (QFileInfo::exists(temp));

    // The document holds a client's prices: its owner's only, whatever the umask.
    bool ok = paths::createOwnerOnlyFile(temp);
    if (ok) {
        QuaZip zip(temp);
        zip.setUtf8Enabled(true);
        // Sizes go in the local headers: the mimetype entry must be a plain stored file at the
        // archive's start, which is how readers recognise the format.
        zip.setDataDescriptorWritingEnabled(false);
        ok = zip.open(QuaZip::mdCreate);
        for (const Entry& e : entries) {
            if (!ok) break;
            QuaZipFile f(&zip);
            if (e.raw) {
                QuaZipNewInfo info(e.info);
                ok = f.open(QIODevice::WriteOnly, info, nullptr, e.info.crc, e.method, e.level, true) &&
                     f.write(e.data) == e.data.size();
                f.close();  // in raw mode, with the size and checksum given at open
            } else {
                QuaZipNewInfo info(e.name);
                info.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                info.uncompressedSize = static_cast<quint64>(e.data.size());
                ok = f.open(QIODevice::WriteOnly, info, nullptr, 0, e.stored ? 0 : Z_DEFLATED,
                            e.stored ? 0 : Z_DEFAULT_COMPRESSION) &&
                     f.write(e.data) == e.data.size();
                f.close();
            }
            ok = ok && f.getZipError() == ZIP_OK;
        }
        if (zip.isOpen()) zip.close();
        ok = ok && zip.getZipError() == ZIP_OK;
    }
    if (ok) {
        if (replace) {
            std::error_code ec;
            std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(path).toStdString(), ec);
            ok = !ec;
        } else if (!QFile::rename(temp, path)) {
            QFile::remove(temp);
            if (QFileInfo::exists(path)) {
                error->clear();
                return false;
            }
            ok = false;
        }
    }
    if (!ok) {
        QFile::remove(temp);
        *error = cannotWrite(path);
    }
    return ok;
}

QByteArray plainContent(const QStringList& paragraphs)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeNamespace(kOfficeNs, QStringLiteral("office"));
    w.writeNamespace(kTextNs, QStringLiteral("text"));
    w.writeStartElement(kOfficeNs, QStringLiteral("document-content"));
    w.writeAttribute(kOfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
    w.writeStartElement(kOfficeNs, QStringLiteral("body"));
    w.writeStartElement(kOfficeNs, QStringLiteral("text"));
    for (const QString& p : paragraphs) {
        w.writeStartElement(kTextNs, QStringLiteral("p"));
        writeText(w, QStringLiteral("text"), p, true);
        w.writeEndElement();
    }
    w.writeEndDocument();
    return xml;
}

QList<Entry> plainDocument(const QStringList& paragraphs)
{
    const QByteArray styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" office:version=\"1.2\">"
        "<office:styles/></office:document-styles>\n";
    const QByteArray meta =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.2\">"
        "<office:meta><meta:generator>Kavro</meta:generator></office:meta></office:document-meta>\n";
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    QList<Entry> entries;
    entries << Entry{kMimetype, kTextMime, true};
    entries << Entry{kContent, plainContent(paragraphs)};
    entries << Entry{QStringLiteral("styles.xml"), styles};
    entries << Entry{QStringLiteral("meta.xml"), meta};
    entries << Entry{QStringLiteral("META-INF/manifest.xml"), manifest};
    return entries;
}

}  // namespace

FillResult fillAfterFirstColon(const QString& templatePath, const QString& outPath, const QStringList& lines,
                               const Fields& fields)
{
    FillResult result;
    const QFileInfo from(templatePath), to(outPath);
    if (to.exists() && from.exists() && to.canonicalFilePath() == from.canonicalFilePath()) {
        result.error = QStringLiteral("Documentul nu se scrie peste sablon: ") + QDir::toNativeSeparators(outPath);
        return result;
    }
    QList<Entry> entries;
    if (!readArchive(templatePath, entries, &result.error)) return result;
    qsizetype content = -1, styles = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).name == kContent) content = i;
        if (entries.at(i).name == kStyles) styles = i;
    }
    if (content < 0) {
        result.error = notADocument(templatePath);
        return result;
    }

    // The template as it is: where its first colon is, which of its paragraphs hold only empty
    // fields.
    Walk found;
    found.fields = &fields;
    QString xmlError;
    if (!walk(entries.at(content).data, found, nullptr, {}, {}, &xmlError) || !found.body) {
        result.error = notADocument(templatePath);
        return result;
    }
    result.colonFound = found.colon.paragraph >= 0;
    Spot at;
    if (result.colonFound) {
        // Two characters from the colon's start: past the colon and the blank that usually follows
        // it. When the paragraph ends sooner, at its end: the lines stay in the colon's paragraph.
        at.paragraph = found.colon.paragraph;
        at.offset = std::min(found.colon.offset + 2, found.paragraphs.at(at.paragraph).size());
    } else if (!found.paragraphs.isEmpty()) {
        at.paragraph = 0;
        at.offset = std::min<qsizetype>(2, found.paragraphs.first().size());
    }
    const QStringList written = result.colonFound ? lines : QStringList();
    const Insert insert = [&written](QXmlStreamWriter& w, const QString& prefix) {
        const QString lineBreak = qualified(prefix, QStringLiteral("line-break"));
        w.writeEmptyElement(lineBreak);
        for (const QString& line : written) {
            writeText(w, prefix, line, false);
            w.writeEmptyElement(lineBreak);
        }
    };
    QByteArray xml;
    {
        QXmlStreamWriter w(&xml);
        Walk copy;
        copy.fields = &fields;
        copy.all = found.all;
        if (!walk(entries.at(content).data, copy, &w, at, insert, &xmlError)) {
            result.error = notADocument(templatePath);
            return result;
        }
    }
    entries[content].data = xml;

    // The page headers and footers, where a letterhead's fields usually stand. A template without
    // fields there keeps its styles as they were.
    if (styles >= 0 && !fields.isEmpty() && entries.at(styles).data.contains("{{")) {
        Walk read, copy;
        read.fields = copy.fields = &fields;
        const Spot nowhere{-2, 0};
        QByteArray filled;
        bool ok = walk(entries.at(styles).data, read, nullptr, nowhere, {}, &xmlError);
        if (ok) {
            copy.all = read.all;
            QXmlStreamWriter w(&filled);
            ok = walk(entries.at(styles).data, copy, &w, nowhere, {}, &xmlError);
        }
        if (!ok) {
            result.error = notADocument(templatePath);
            return result;
        }
        entries[styles].data = filled;
    }

    // The mimetype entry goes first and uncompressed whatever the template did.
    QList<Entry> out;
    Entry mimetype{kMimetype, kTextMime, true};
    for (const Entry& e : std::as_const(entries)) {
        if (e.name == kMimetype) {
            if (!e.data.trimmed().isEmpty()) mimetype.data = e.data.trimmed();
        } else {
            out << e;
        }
    }
    out.prepend(mimetype);
    result.ok = writeArchive(outPath, out, true, &result.error);
    if (!result.ok) result.colonFound = false;
    return result;
}

QStringList paragraphs(const QString& odtPath, QString* error)
{
    QString why;
    QList<Entry> entries;
    if (!readArchive(odtPath, entries, &why)) {
        if (error) *error = why;
        return {};
    }
    for (const Entry& e : std::as_const(entries)) {
        if (e.name != kContent) continue;
        Walk found;
        if (walk(e.data, found, nullptr, {}, {}, &why) && found.body) return found.paragraphs;
        break;
    }
    if (error) *error = notADocument(odtPath);
    return {};
}

bool writePlain(const QString& path, const QStringList& paragraphs, QString* error)
{
    QString why;
    const bool ok = writeArchive(path, plainDocument(paragraphs), true, &why);
    if (error) *error = why;
    return ok;
}

namespace {

// The default offer template's body: each paragraph's style and text. The offer's lines go after
// the colon of the framed block; no paragraph before it may hold a colon.
struct TemplateParagraph {
    const char* style;
    const char* text;
};
constexpr TemplateParagraph kOfferBody[] = {
    {"Titlu_oferta", "OFERTA DE PRET"},
    {"Standard", "Stimate client,"},
    {"Standard", "Va multumim pentru interesul acordat. Va prezentam mai jos oferta noastra."},
    {"Detalii_oferta", "Detaliile ofertei: "},
    {"Standard", "Oferta este valabila 30 de zile."},
    {"Standard", "Pentru orice alta informatie va stam la dispozitie."},
    {"Incheiere", "Cu stima,"},
    {"Semnatura", "{{societate.denumire}}"},
};

// The company's data at the head of every page: name and address at the left, registration and
// bank accounts at the right.
constexpr TemplateParagraph kLetterheadLeft[] = {
    {"Antet_firma", "{{societate.denumire}}"},
    {"Antet", "{{societate.adresa}}"},
    {"Antet", "{{societate.localitate}}, {{societate.judet_sector}}"},
};
constexpr TemplateParagraph kLetterheadRight[] = {
    {"Antet_dreapta", "Nr. Reg. Com.: {{societate.regcom}}"},
    {"Antet_dreapta", "CUI: {{societate.cui}}"},
    {"Antet_dreapta", "Cont {{societate.cont_banca1}}, {{societate.banca1}}"},
    {"Antet_dreapta", "Cont {{societate.cont_banca2}}, {{societate.banca2}}"},
};

const char* const kOfferNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\"";

QByteArray templateParagraphs(const TemplateParagraph* begin, const TemplateParagraph* end)
{
    QByteArray xml;
    for (const TemplateParagraph* p = begin; p != end; ++p) {
        QByteArray text = QString::fromUtf8(p->text).toHtmlEscaped().toUtf8();
        // The block's caption in bold, the blank after its colon outside it, so the lines that
        // start there are not.
        if (QByteArray(p->style) == "Detalii_oferta")
            text = "<text:span text:style-name=\"Eticheta\">" + text.trimmed() + "</text:span><text:s/>";
        xml += "<text:p text:style-name=\"" + QByteArray(p->style) + "\">" + text + "</text:p>\n";
    }
    return xml;
}

QByteArray offerContent()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content ") + kOfferNamespaces +
           ">\n<office:body>\n<office:text>\n" + templateParagraphs(std::begin(kOfferBody), std::end(kOfferBody)) +
           "</office:text>\n</office:body>\n</office:document-content>\n";
}

QByteArray offerStyles()
{
    // One blue for the titles and rules; Liberation Sans, which every distribution has, and the
    // metrics of Arial where it is missing.
    const QByteArray head =
        R"(<office:font-face-decls>
<style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'" style:font-family-generic="swiss" style:font-pitch="variable"/>
</office:font-face-decls>
<office:styles>
<style:default-style style:family="paragraph">
<style:paragraph-properties style:writing-mode="lr-tb"/>
<style:text-properties style:font-name="Liberation Sans" fo:font-size="11pt" fo:language="ro" fo:country="RO"/>
</style:default-style>
<style:style style:name="Standard" style:family="paragraph" style:class="text">
<style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0.3cm" fo:line-height="115%" fo:text-align="justify"/>
</style:style>
<style:style style:name="Titlu_oferta" style:family="paragraph" style:parent-style-name="Standard">
<style:paragraph-properties fo:text-align="center" fo:margin-top="0.8cm" fo:margin-bottom="1cm"/>
<style:text-properties fo:font-size="18pt" fo:font-weight="bold" fo:letter-spacing="0.05cm" fo:color="#1f3864"/>
</style:style>
<style:style style:name="Detalii_oferta" style:family="paragraph" style:parent-style-name="Standard">
<style:paragraph-properties fo:text-align="start" fo:margin-top="0.4cm" fo:margin-bottom="0.6cm" fo:line-height="140%" fo:padding-top="0.25cm" fo:padding-bottom="0.1cm" fo:padding-left="0.4cm" fo:padding-right="0.4cm" fo:border="0.5pt solid #1f3864" fo:background-color="#eef2f8"/>
</style:style>
<style:style style:name="Incheiere" style:family="paragraph" style:parent-style-name="Standard">
<style:paragraph-properties fo:margin-top="0.8cm" fo:margin-bottom="0.2cm"/>
</style:style>
<style:style style:name="Semnatura" style:family="paragraph" style:parent-style-name="Standard">
<style:text-properties fo:font-weight="bold"/>
</style:style>
<style:style style:name="Antet" style:family="paragraph">
<style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:line-height="115%"/>
<style:text-properties fo:font-size="9pt" fo:color="#404040"/>
</style:style>
<style:style style:name="Antet_firma" style:family="paragraph" style:parent-style-name="Antet">
<style:paragraph-properties fo:margin-bottom="0.1cm"/>
<style:text-properties fo:font-size="15pt" fo:font-weight="bold" fo:color="#1f3864"/>
</style:style>
<style:style style:name="Antet_dreapta" style:family="paragraph" style:parent-style-name="Antet">
<style:paragraph-properties fo:text-align="end"/>
</style:style>
<style:style style:name="Eticheta" style:family="text">
<style:text-properties fo:font-weight="bold" fo:color="#1f3864"/>
</style:style>
</office:styles>
<office:automatic-styles>
<style:page-layout style:name="Pagina">
<style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" fo:margin-top="1.2cm" fo:margin-bottom="1.5cm" fo:margin-left="2cm" fo:margin-right="2cm"/>
<style:header-style>
<style:header-footer-properties fo:min-height="0cm" fo:margin-bottom="0.6cm" fo:padding-bottom="0.2cm" fo:border-bottom="1pt solid #1f3864"/>
</style:header-style>
</style:page-layout>
<style:style style:name="Antet_tabel" style:family="table">
<style:table-properties style:width="17cm" table:align="margins"/>
</style:style>
<style:style style:name="Antet_tabel.A" style:family="table-column">
<style:table-column-properties style:column-width="7cm"/>
</style:style>
<style:style style:name="Antet_tabel.B" style:family="table-column">
<style:table-column-properties style:column-width="10cm"/>
</style:style>
<style:style style:name="Antet_tabel.A1" style:family="table-cell">
<style:table-cell-properties fo:padding="0cm" fo:border="none" style:vertical-align="top"/>
</style:style>
</office:automatic-styles>
<office:master-styles>
<style:master-page style:name="Standard" style:page-layout-name="Pagina">
<style:header>
<table:table table:name="Antet" table:style-name="Antet_tabel">
<table:table-column table:style-name="Antet_tabel.A"/>
<table:table-column table:style-name="Antet_tabel.B"/>
<table:table-row>
<table:table-cell table:style-name="Antet_tabel.A1" office:value-type="string">
)";
    const QByteArray middle =
        R"(</table:table-cell>
<table:table-cell table:style-name="Antet_tabel.A1" office:value-type="string">
)";
    const QByteArray tail =
        R"(</table:table-cell>
</table:table-row>
</table:table>
</style:header>
</style:master-page>
</office:master-styles>
</office:document-styles>
)";
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles ") + kOfferNamespaces +
           ">\n" + head + templateParagraphs(std::begin(kLetterheadLeft), std::end(kLetterheadLeft)) + middle +
           templateParagraphs(std::begin(kLetterheadRight), std::end(kLetterheadRight)) + tail;
}

QList<Entry> offerTemplateDocument()
{
    QList<Entry> entries = plainDocument({});
    for (Entry& e : entries) {
        if (e.name == kContent) e.data = offerContent();
        else if (e.name == kStyles) e.data = offerStyles();
    }
    return entries;
}

}  // namespace

QStringList defaultOfferTemplateText()
{
    QStringList out;
    for (const TemplateParagraph& p : kOfferBody) out << QString::fromUtf8(p.text);
    return out;
}

QStringList offerTemplateFields()
{
    return {QStringLiteral("societate.denumire"),   QStringLiteral("societate.adresa"),
            QStringLiteral("societate.localitate"), QStringLiteral("societate.judet_sector"),
            QStringLiteral("societate.regcom"),     QStringLiteral("societate.cui"),
            QStringLiteral("societate.banca1"),     QStringLiteral("societate.cont_banca1"),
            QStringLiteral("societate.banca2"),     QStringLiteral("societate.cont_banca2")};
}

namespace {

// The default template, or a copy of `from` when given.
TemplateState placeOfferTemplate(const QString& folder, const QString& from, QString* error)
{
    const QString path = folder + '/' + QLatin1String(kOfferTemplateName);
    if (QFileInfo::exists(path)) return TemplateState::Kept;
    QString why;
    QList<Entry> document;
    if (from.isEmpty()) document = offerTemplateDocument();
    if ((from.isEmpty() || readArchive(from, document, &why)) && writeArchive(path, document, false, &why))
        return TemplateState::Made;
    if (why.isEmpty()) return TemplateState::Kept;  // made meanwhile by another installation
    if (error) *error = why;
    return TemplateState::Failed;
}

}  // namespace

TemplateState ensureOfferTemplate(const QString& folder, QString* error)
{
    return placeOfferTemplate(folder, QString(), error);
}

TemplateState copyOfferTemplate(const QString& from, const QString& folder, QString* error)
{
    return placeOfferTemplate(folder, from, error);
}

}  // namespace odt
