#include "reportengine/Painter.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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
    flags |= t.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double dotsPerInchX, double dotsPerInchY)
{
    const Scale s{dotsPerInchX, dotsPerInchY};
    painter.save();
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

bool paint(const Document& document, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) return false;
        paintPage(painter, document.pages[i], device.logicalDpiX(), device.logicalDpiY());
    }
    return painter.end();
}

bool writePdf(const Document& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(document.caption);
    writer.setCreator(QStringLiteral("Kavro"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation, QMarginsF(0, 0, 0, 0)));
    return paint(document, writer);
}

}  // namespace report
