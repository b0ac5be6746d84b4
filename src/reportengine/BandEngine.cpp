#include "reportengine/BandEngine.h"

#include "core/Display.h"
#include "core/Numbers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QTextLayout>

#include <cmath>

namespace report {

namespace {

qint64 cents(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return 0;
    return std::llround(value.toDouble() * 100.0);
}

QString amountText(double value)
{
    // The application's format, whatever the desktop's: "." decimals, "," thousands.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value, 'f', 2);
}

// The text broken at words into the lines of its box (a word wider than the box at its edge);
// when it holds more, the last line that fits ends in an ellipsis, so the reader sees that
// something was left out. Measured in twips: a font of 20 pixels to the point.
QString wrapped(const QString& text, const Font& font, const QSize& box)
{
    QFont f(font.family);
    f.setPixelSize(std::max(1, qRound(font.pointSize * 20)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    const QFontMetricsF metrics(f);
    const int room = std::max(1, int(box.height() / metrics.lineSpacing()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        if (paragraph.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, f);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    if (lines.size() > room) {
        lines.resize(room);
        // The last line that fits takes the mark, shortened where the two do not fit together.
        QString last = metrics.elidedText(lines.back() + QStringLiteral(" \u2026"), Qt::ElideRight, box.width());
        if (!last.endsWith(QChar(0x2026))) last += QChar(0x2026);
        lines.back() = last;
    }
    return lines.join(QLatin1Char('\n'));
}

// The rows a band sums and counts over.
struct Scope {
    const Rows* rows = nullptr;
    size_t first = 0;
    size_t end = 0;
};

class Pager {
public:
    Pager(const Layout& layout, const QDate& printDate)
        : layout_(layout), printDate_(printDate.toString(QStringLiteral("dd.MM.yyyy")))
    {
        doc_.caption = layout.caption;
        doc_.orientation = layout.orientation;
        doc_.pageSize = layout.pageSize();
        const int footer = layout.pageFooter.visible ? layout.pageFooter.height : 0;
        footerTop_ = doc_.pageSize.height() - layout.margins.bottom - footer;
    }

    // A band, on the next page when it does not fit above the page footer of this one (a band
    // taller than a whole page prints from the top of a page of its own and runs over).
    void place(const Section& s, const Row* row, const Scope& scope)
    {
        if (!s.visible || s.height <= 0) return;
        if (doc_.pages.empty()) startPage();
        if (y_ + s.height > footerTop_ && !atTop_) {
            finishPage();
            startPage();
        }
        put(s, y_, row, scope);
        y_ += s.height;
        atTop_ = false;
    }

    Document finish()
    {
        if (doc_.pages.empty()) startPage();
        finishPage();
        const QString total = QString::number(doc_.pages.size());
        for (const auto& [page, index] : numbered_) {
            QString& t = doc_.pages[page].texts[index].text;
            t.replace(QLatin1String("%P"), total).replace(QLatin1String("%p"), QString::number(page + 1));
        }
        return std::move(doc_);
    }

private:
    void startPage()
    {
        doc_.pages.emplace_back();
        y_ = layout_.margins.top;
        atTop_ = true;
        if (doc_.pages.size() == 1 && layout_.reportHeader.visible && layout_.reportHeader.height > 0) {
            put(layout_.reportHeader, y_, nullptr, {});
            y_ += layout_.reportHeader.height;
        }
        if (layout_.pageHeader.visible && layout_.pageHeader.height > 0) {
            put(layout_.pageHeader, y_, nullptr, {});
            y_ += layout_.pageHeader.height;
        }
    }

    void finishPage()
    {
        if (layout_.pageFooter.visible && layout_.pageFooter.height > 0)
            put(layout_.pageFooter, footerTop_, nullptr, {});
    }

    void put(const Section& s, int top, const Row* row, const Scope& scope)
    {
        Page& page = doc_.pages.back();
        const int left = layout_.margins.left;
        for (const Control& c : s.controls) {
            const QRect r = c.rect.translated(left, top);
            switch (c.kind) {
            case ControlKind::Line:
                page.lines.push_back({r.topLeft(), QPoint(r.left() + c.rect.width(), r.top() + c.rect.height()), c.lineWidth});
                continue;
            case ControlKind::Frame:
                page.rects.push_back({r, c.lineWidth});
                continue;
            default: break;
            }
            QString text;
            bool paged = false;
            switch (c.kind) {
            case ControlKind::Label:
                text = c.caption;
                text.replace(QLatin1String("%d"), printDate_);
                paged = text.contains(QLatin1String("%p")) || text.contains(QLatin1String("%P"));
                break;
            case ControlKind::Field:
                text = row ? formatValue(row->value(c.field), c.format) : QString();
                break;
            case ControlKind::Count:
                text = QString::number(scope.rows ? scope.end - scope.first : 0);
                break;
            case ControlKind::Sum: {
                qint64 sum = 0;
                if (scope.rows)
                    for (size_t i = scope.first; i < scope.end; ++i) sum += cents((*scope.rows)[i].value(c.field));
                text = amountText(static_cast<double>(sum) / 100.0);
                break;
            }
            default: break;
            }
            if (c.wrap && !text.isEmpty()) text = wrapped(text, c.font, c.rect.size());
            page.texts.push_back({r, text, c.font, c.align, c.wrap, c.name, s.name});
            if (paged) numbered_.emplace_back(doc_.pages.size() - 1, page.texts.size() - 1);
        }
    }

    const Layout& layout_;
    QString printDate_;
    Document doc_;
    int footerTop_ = 0;
    int y_ = 0;
    bool atTop_ = true;
    std::vector<std::pair<size_t, size_t>> numbered_;
};

bool sameGroup(const Row& a, const Row& b, const QStringList& fields)
{
    for (const QString& f : fields)
        if (a.value(f) != b.value(f)) return false;
    return true;
}

}  // namespace

QString formatValue(const QVariant& value, Format format)
{
    if (!value.isValid() || value.isNull()) return {};
    switch (format) {
    case Format::Text: return value.toString().trimmed();
    case Format::Date: return core::displayText(core::ValueKind::Date, value);
    case Format::Amount: return amountText(static_cast<double>(cents(value)) / 100.0);
    case Format::Integer: return core::numberToText(std::round(value.toDouble()));
    case Format::Auto: break;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: return core::displayText(core::ValueKind::Date, value);
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return core::displayText(core::ValueKind::Number, value);
    default: return core::displayText(core::ValueKind::Text, value);
    }
}

Document render(const Layout& layout, const Rows& rows, const QDate& printDate)
{
    Pager pager(layout, printDate);
    if (layout.groupBy.isEmpty()) {
        // One group over the whole report: its header and footer print even with no rows (a
        // count of 0 is still said).
        const Scope all{&rows, 0, rows.size()};
        pager.place(layout.groupHeader, rows.empty() ? nullptr : &rows.front(), all);
        for (size_t i = 0; i < rows.size(); ++i) pager.place(layout.detail, &rows[i], all);
        pager.place(layout.groupFooter, rows.empty() ? nullptr : &rows.back(), all);
    } else {
        size_t first = 0;
        while (first < rows.size()) {
            size_t end = first + 1;
            while (end < rows.size() && sameGroup(rows[first], rows[end], layout.groupBy)) ++end;
            const Scope group{&rows, first, end};
            pager.place(layout.groupHeader, &rows[first], group);
            for (size_t i = first; i < end; ++i) pager.place(layout.detail, &rows[i], group);
            pager.place(layout.groupFooter, &rows[end - 1], group);
            first = end;
        }
    }
    pager.place(layout.reportFooter, rows.empty() ? nullptr : &rows.back(), Scope{&rows, 0, rows.size()});
    return pager.finish();
}

}  // namespace report
