#include "reportengine/Painter.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <limits>

#include <utility>

namespace report {

namespace {

struct Scale {
    double x;
    double y;
    double px(int twips) const { return twips * x / 1440.0; }
    double py(int twips) const { return twips * y / 1440.0; }
    QRectF rect(const QRect& r) const { return QRectF(px(r.left()), py(r.top()), px(r.width()), py(r.height())); }
    QPointF point(const QPoint& p) const { return QPointF(px(p.x()), py(p.y())); }
};

int flagsOf(const TextItem& t)
{
    int flags = Qt::AlignTop;
    switch (t.align) {
    case Align::Left: flags |= Qt::AlignLeft; break;
    case Align::Center: flags |= Qt::AlignHCenter; break;
    case Align::Right: flags |= Qt::AlignRight; break;
    }
    // A wrapped text comes broken into its lines: a device that measures a line a little wider
    // cuts it at the edge rather than pushing its last word onto a line that is not there.
    if (!t.wrap) flags |= Qt::TextSingleLine;
    return flags;
}

// What a page prints on: texts that say something, lines and frames.
QRect inkOf(const Page& page)
{
    QRect box;
    for (const TextItem& t : page.texts)
        if (!t.text.isEmpty()) box |= t.rect;
    for (const LineItem& l : page.lines) box |= QRect(l.from, l.to).normalized().adjusted(0, 0, 1, 1);
    for (const RectItem& r : page.rects) box |= r.rect.adjusted(0, 0, 1, 1);
    return box;
}

// Moves [from, from + size) into [low, high) as little as it can.
double shiftInto(double from, double size, double low, double high)
{
    if (from < low) return low - from;
    if (from + size > high) return std::max(low - from, high - (from + size));
    return 0.0;
}

}  // namespace

Fit fitInside(Pages& pages, const QMarginsF& unprintable)
{
    pages.layOutUntil(std::numeric_limits<int>::max());
    QRect ink;
    for (int i = 0; i < pages.count(); ++i) ink |= inkOf(pages.page(i));
    if (ink.isEmpty()) return {};
    const QRectF printable = QRectF(QPointF(0, 0), QSizeF(pages.info().pageSize)).marginsRemoved(unprintable);
    if (printable.contains(QRectF(ink))) return {};
    Fit f;
    f.scale = std::min({1.0, printable.width() / ink.width(), printable.height() / ink.height()});
    const double left = ink.left() * f.scale, top = ink.top() * f.scale;
    f.dx = shiftInto(left, ink.width() * f.scale, printable.left(), printable.right());
    f.dy = shiftInto(top, ink.height() * f.scale, printable.top(), printable.bottom());
    return f;
}

void paintPage(QPainter& painter, const Page& page, double dotsPerInchX, double dotsPerInchY, const Fit& fit)
{
    const Scale s{dotsPerInchX, dotsPerInchY};
    painter.save();
    painter.translate(s.x * fit.dx / 1440.0, s.y * fit.dy / 1440.0);
    painter.scale(fit.scale, fit.scale);
    painter.setBrush(Qt::NoBrush);
    for (const RectItem& r : page.rects) {
        painter.setPen(QPen(Qt::black, std::max(1.0, s.px(r.width))));
        painter.drawRect(s.rect(r.rect));
    }
    for (const LineItem& l : page.lines) {
        painter.setPen(QPen(Qt::black, std::max(1.0, s.px(l.width))));
        painter.drawLine(s.point(l.from), s.point(l.to));
    }
    painter.setPen(Qt::black);
    for (const TextItem& t : page.texts) {
        if (t.text.isEmpty()) continue;
        QFont f(t.font.family);
        f.setPointSizeF(t.font.pointSize);
        f.setBold(t.font.bold);
        f.setItalic(t.font.italic);
        f.setUnderline(t.font.underline);
        painter.setFont(f);
        const QRectF r = s.rect(t.rect);
        painter.save();
        painter.setClipRect(r);  // a text longer than its box is cut at the box's edge
        painter.drawText(r, flagsOf(t), t.text);
        painter.restore();
    }
    painter.restore();
}

bool paint(Pages& pages, QPagedPaintDevice& device)
{
    // Painted from the paper's corner, so the printer's own margins are ours to keep clear.
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF m = layout.minimumMargins();
    const Fit fit = fitInside(pages, QMarginsF(m.left() * 20, m.top() * 20, m.right() * 20, m.bottom() * 20));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0 && !device.newPage()) return false;
        paintPage(painter, pages.page(i), device.logicalDpiX(), device.logicalDpiY(), fit);
    }
    return painter.end();
}

namespace {
std::function<bool()> g_beforeRename;
}  // namespace

bool writePdf(const Document& document, const QString& path)
{
    HeldPages pages(document);
    return writePdf(pages, path);
}

bool writePdf(Pages& pages, const QString& path)
{
    // Written beside its place and given its name only when whole, so a reader (or the file it
    // replaces) never sees half a report; a report is the owner's only, whatever the umask.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(pages.info().caption);
        writer.setCreator(QStringLiteral("Kavro"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), pages.info().orientation, QMarginsF(0, 0, 0, 0)));
        if (!paint(pages, writer)) return false;
    }
    if (g_beforeRename && !g_beforeRename()) return false;
    return file.commit();
}

void setBeforePdfRename(std::function<bool()> hook)
{
    g_beforeRename = std::move(hook);
}

}  // namespace report
