/*
 * Lays out a report's pages on demand and parks them in a temporary file, keeping an offset and
 * size per page and a short cache in memory. layOutUntil() pulls pages from the pager and hands
 * them to store(), which appends the encoded bytes and caches the page. page() goes through
 * load(), which tries the cache before it reads and decodes. Both store() and load() move the
 * position of the same file, so they seek before touching it.
 */
#include "reportengine/StreamedPages.h"

#include <QDataStream>
#include <QDir>

#include <limits>
#include <stdexcept>

namespace report {

namespace {

// A page as its bytes in the scratch file: compressed, since a list page repeats its control and
// section names and fonts on every line.
QByteArray encode(const LaidOutPage& p)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Each list is preceded by its length, which decode() needs to size its own. Fields, order and
    // integer widths must change in both functions together.
    out << quint32(p.page.texts.size());
    for (const TextItem& t : p.page.texts)
        out << t.rect << t.text << t.font.family << t.font.pointSize << t.font.bold << t.font.italic << t.font.underline
            << qint8(t.align) << t.wrap << t.name << t.section;
    out << quint32(p.page.lines.size());
    for (const LineItem& l : p.page.lines) out << l.from << l.to << qint32(l.width);
    out << quint32(p.page.rects.size());
    for (const RectItem& r : p.page.rects) out << r.rect << qint32(r.width);
    out << quint32(p.withTotal.size());
    for (const int i : p.withTotal) out << qint32(i);
    return qCompress(bytes, 1);
}

LaidOutPage decode(const QByteArray& stored)
{
    const QByteArray bytes = qUncompress(stored);
    QDataStream in(bytes);
    LaidOutPage p;
    quint32 n = 0;
    in >> n;
    p.page.texts.resize(n);
    for (TextItem& t : p.page.texts) {
        qint8 align = 0;
        in >> t.rect >> t.text >> t.font.family >> t.font.pointSize >> t.font.bold >> t.font.italic >>
            t.font.underline >> align >> t.wrap >> t.name >> t.section;
        t.align = Align(align);
    }
    in >> n;
    p.page.lines.resize(n);
    for (LineItem& l : p.page.lines) {
        qint32 width = 0;
        in >> l.from >> l.to >> width;
        l.width = width;
    }
    in >> n;
    p.page.rects.resize(n);
    for (RectItem& r : p.page.rects) {
        qint32 width = 0;
        in >> r.rect >> width;
        r.width = width;
    }
    in >> n;
    p.withTotal.resize(n);
    for (int& i : p.withTotal) {
        qint32 v = 0;
        in >> v;
        i = v;
    }
    // One check at the end is enough, because the stream keeps its first error through the later
    // reads.
    if (in.status() != QDataStream::Ok) throw std::runtime_error("scratch page unreadable");
    return p;
}

}  // namespace

StreamedPages::StreamedPages(Layout layout, std::unique_ptr<RowSource> rows, const QDate& printDate,
                             const QString& fileName, const QString& folder)
    : pager_(std::move(layout), std::move(rows), printDate),
      scratch_(QDir::temp().filePath(QStringLiteral("kavro_pagini_XXXXXX")))
{
    // Copied here and not in the initialiser list: info_ is declared before pager_, so it is built
    // while the pager does not exist yet.
    info_ = pager_.info();
    info_.fileName = fileName;
    info_.folder = folder;
}

StreamedPages::~StreamedPages() = default;

QString StreamedPages::scratchFile() const
{
    return scratch_.isOpen() ? scratch_.fileName() : QString();
}

void StreamedPages::layOutUntil(int count)
{
    while (int(offsets_.size()) < count) {
        // The pager running dry ends the loop, so a count larger than the report is allowed and
        // means all pages.
        std::optional<LaidOutPage> next = pager_.nextPage();
        if (!next) break;
        store(std::move(*next));
    }
}

void StreamedPages::store(LaidOutPage page)
{
    if (!scratch_.isOpen()) {
        if (!scratch_.open()) throw std::runtime_error(("cannot open " + scratch_.fileName()).toStdString());
        // QTemporaryFile makes it so on Unix already; said here since the pages are the user's.
        scratch_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QByteArray bytes = encode(page);
    // Pages go at the end of the file, wherever an earlier load() left the position.
    const qint64 at = scratch_.size();
    if (!scratch_.seek(at) || scratch_.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + scratch_.fileName()).toStdString());
    // Recorded after the write has succeeded, so count() does not include a page that failed to
    // reach the file.
    offsets_.push_back({at, bytes.size()});
    // The page just laid out is the one a preview shows next.
    cache_.push_front({int(offsets_.size()) - 1, std::move(page)});
    if (int(cache_.size()) > kPagesCached) cache_.pop_back();
}

LaidOutPage StreamedPages::load(int index) const
{
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->index != index) continue;
        // Relinks the entry as the newest without copying the page, so the back of the list stays
        // the least recently used, the one dropped when a fifth comes in.
        cache_.splice(cache_.begin(), cache_, it);
        return cache_.front().page;
    }
    // An index at or beyond count() throws std::out_of_range here; call layOutUntil() first.
    const Stored& s = offsets_.at(size_t(index));
    scratch_.flush();
    if (!scratch_.seek(s.offset)) throw std::runtime_error(("cannot read " + scratch_.fileName()).toStdString());
    const QByteArray bytes = scratch_.read(s.size);
    if (bytes.size() != s.size) throw std::runtime_error(("cannot read " + scratch_.fileName()).toStdString());
    cache_.push_front({index, decode(bytes)});
    if (int(cache_.size()) > kPagesCached) cache_.pop_back();
    return cache_.front().page;
}

Page StreamedPages::page(int index) const
{
    // The total is filled into a copy. The cached and stored pages stay without it, so a page
    // shown before the end gets an empty total and the same page asked for later gets the real
    // count.
    LaidOutPage p = load(index);
    fillTotal(p.page, p.withTotal, finished() ? QString::number(count()) : QString());
    return std::move(p.page);
}

Document wholeDocument(Pages& pages)
{
    pages.layOutUntil(std::numeric_limits<int>::max());
    Document doc;
    static_cast<DocumentInfo&>(doc) = pages.info();
    doc.pages.reserve(size_t(pages.count()));
    for (int i = 0; i < pages.count(); ++i) doc.pages.push_back(pages.page(i));
    return doc;
}

}  // namespace report
