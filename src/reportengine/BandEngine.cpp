/*
 * Lays a report's rows out into pages, one band at a time. Pager reads its source one row ahead,
 * so it knows where a group ends; advance() walks the stages from group header to report footer,
 * place() decides on page breaks and put() turns controls into positioned texts, lines and frames.
 * Sums are kept in whole cents for the group and the report. Pages come out of nextPage() as they
 * fill, before the page count is known, so texts with "%P" are noted for fillTotal(). render()
 * does all of this at once for a whole document.
 */
#include "reportengine/BandEngine.h"

#include "core/Display.h"
#include "core/Numbers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

namespace {

// Whole cents add up without the drift of binary fractions. Rounding matters: 19.99 * 100 comes
// out just under 1999, and cutting it off would lose a cent. A null counts as 0.
qint64 cents(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return 0;
    return std::llround(value.toDouble() * 100.0);
}

QString amountText(double value, int decimals = 2)
{
    // The application's format, whatever the desktop's: "." decimals, "," thousands.
    QLocale c = QLocale::c();
    // The C locale leaves out group separators unless told otherwise; with this, 1234567.5 becomes
    // 1,234,567.50.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value, 'f', decimals);
}

// Four decimals at most, the zeros beyond the second dropped: 0.1575 stays, 2.5000 is 2.50.
QString priceText(double value)
{
    // The 3 below is the point and two decimals: "2.5000" loses a zero at lengths 5 and 4 after
    // the digit before the point, and stops at "2.50".
    QString t = amountText(value, 4);
    while (t.endsWith(QLatin1Char('0')) && t.size() - t.indexOf(QLatin1Char('.')) > 3) t.chop(1);
    return t;
}

// Measured in twips: a font of 20 pixels to the point.
QFont measuredFont(const Font& font)
{
    QFont f(font.family);
    // Layout units then equal font pixels, so 10 points are 200 of them on any device. The minimum
    // of 1 is there because Qt does not accept a pixel size of 0.
    f.setPixelSize(std::max(1, qRound(font.pointSize * 20)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

// The text broken at words into the lines of its box (a word wider than the box at its edge);
// when it holds more, the last line that fits ends in an ellipsis, so the reader sees that
// something was left out.
QString wrapped(const QString& text, const Font& font, const QSize& box)
{
    const QFont f = measuredFont(font);
    const QFontMetricsF metrics(f);
    // Only whole lines count: a box 480 high with a line spacing of 230 has room for 2. A box
    // lower than one line still gets one.
    const int room = std::max(1, int(box.height() / metrics.lineSpacing()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        // A blank paragraph keeps its line, so spacing inside the text survives; blank lines at
        // the very end are dropped below.
        if (paragraph.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, f);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's start and length are read, since it decides
            // where the text breaks.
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
        // Covers a box so narrow that elidedText() gives back no ellipsis.
        if (!last.endsWith(QChar(0x2026))) last += QChar(0x2026);
        lines.back() = last;
    }
    return lines.join(QLatin1Char('\n'));
}

// How much taller than its box a growing field's text needs it, in twips.
int growthOf(const Control& c, const QString& text)
{
    if (text.isEmpty()) return 0;
    const QFontMetricsF metrics(measuredFont(c.font));
    // Wraps in a box of practically unlimited height, so nothing is cut; the line count is the
    // number of breaks plus one. It uses the same wrapping as put(), so measure and print agree.
    const int lines = int(wrapped(text, c.font, QSize(c.rect.width(), std::numeric_limits<int>::max() / 2))
                              .count(QLatin1Char('\n'))) + 1;
    // Three lines of 230 need 690; in a box of 480 that is a growth of 210. Text that fits gives
    // 0, never a shrinking box.
    return std::max(0, int(std::ceil(lines * metrics.lineSpacing())) - c.rect.height());
}

bool sameGroup(const Row& a, const Row& b, const QStringList& fields)
{
    for (const QString& f : fields)
        if (a.value(f) != b.value(f)) return false;
    return true;
}

// A hidden or zero-height section prints nothing, so its totals are no reason to hold a group
// back.
bool hasTotals(const Section& s)
{
    if (!s.visible || s.height <= 0) return false;
    for (const Control& c : s.controls)
        if (c.kind == ControlKind::Count || c.kind == ControlKind::Sum) return true;
    return false;
}

}  // namespace

QString formatValue(const QVariant& value, Format format)
{
    // A null prints as nothing in every format, which tells it apart from a real 0.00.
    if (!value.isValid() || value.isNull()) return {};
    switch (format) {
    case Format::Text: return value.toString().trimmed();
    case Format::Date: return core::displayText(core::ValueKind::Date, value);
    // Rounded through cents(), as the sums are, so printed amounts add up to the printed total.
    case Format::Amount: return amountText(static_cast<double>(cents(value)) / 100.0);
    case Format::Price: return priceText(value.toDouble());
    case Format::Integer: return core::numberToText(std::round(value.toDouble()));
    case Format::Auto: break;
    }
    // Auto goes by the type the value carries; whatever is neither a date nor a number is treated
    // as text.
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

// The indexes are positions in this same page's texts, as put() recorded them, so the texts must
// not be reordered in between.
void fillTotal(Page& page, const std::vector<int>& withTotal, const QString& total)
{
    for (const int i : withTotal) page.texts[size_t(i)].text.replace(QLatin1String("%P"), total);
}

Pager::Pager(Layout layout, std::unique_ptr<RowSource> rows, const QDate& printDate)
    : layout_(std::move(layout)), rows_(std::move(rows)), printDate_(printDate.toString(QStringLiteral("dd.MM.yyyy")))
{
    info_.caption = layout_.caption;
    info_.orientation = layout_.orientation;
    info_.pageSize = layout_.pageSize();
    const int footer = layout_.pageFooter.visible ? layout_.pageFooter.height : 0;
    // The lowest point a band may reach: with a page 16838 high, a bottom margin of 720 and a
    // footer of 300 it is 15818.
    footerTop_ = info_.pageSize.height() - layout_.margins.bottom - footer;
    // A total printed in the group header or the details is needed before the group's rows have
    // gone by, so such a group is read whole first. Otherwise rows pass through one by one and are
    // not stored.
    holdGroups_ = hasTotals(layout_.groupHeader) || hasTotals(layout_.detail);
    // Each summed field gets one slot however many controls show it; the slot's position is the
    // same in sumFields_ and in both cents arrays.
    for (const Section* s : {&layout_.reportHeader, &layout_.pageHeader, &layout_.groupHeader, &layout_.detail,
                             &layout_.groupFooter, &layout_.pageFooter, &layout_.reportFooter})
        for (const Control& c : s->controls)
            if (c.kind == ControlKind::Sum && !sumFields_.contains(c.field)) sumFields_ << c.field;
    group_.cents.resize(size_t(sumFields_.size()));
    report_.cents.resize(size_t(sumFields_.size()));
}

Pager::~Pager() = default;

// The last stage may be over while pages still wait to be fetched, so both are asked.
bool Pager::finished() const
{
    return stage_ == Stage::Done && done_.empty();
}

std::optional<LaidOutPage> Pager::nextPage()
{
    // A failure is final: later calls throw the same exception rather than go on from a half-made
    // page.
    if (failed_) std::rethrow_exception(failed_);
    try {
        while (done_.empty() && stage_ != Stage::Done) advance();
    } catch (...) {
        failed_ = std::current_exception();
        throw;
    }
    if (done_.empty()) return std::nullopt;
    LaidOutPage page = std::move(done_.front());
    done_.pop_front();
    return page;
}

// One band at a time, in the order the report prints them.
void Pager::advance()
{
    switch (stage_) {
    case Stage::Begin:
        // Read before the first band because the choice of the next stage already depends on
        // whether there is a row.
        ahead_ = rows_->next();
        // Without group fields one group wraps the report: its header and footer print even with
        // no rows (a count of 0 is still said).
        stage_ = layout_.groupBy.isEmpty() || ahead_ ? Stage::GroupHeader : Stage::ReportFooter;
        break;
    case Stage::GroupHeader:
        group_.count = 0;
        std::fill(group_.cents.begin(), group_.cents.end(), 0);
        groupFirst_ = ahead_;
        // take() counts each row as it is moved, so group_ is complete when the header is placed.
        if (holdGroups_)
            while (inGroup()) held_.push_back(take());
        place(layout_.groupHeader, groupFirst_ ? &*groupFirst_ : nullptr, &group_);
        stage_ = Stage::Detail;
        break;
    case Stage::Detail: {
        std::optional<Row> row;
        if (!held_.empty()) {
            row = std::move(held_.front());
            held_.pop_front();
        } else if (!holdGroups_ && inGroup()) {
            row = take();
        }
        if (!row) {
            stage_ = Stage::GroupFooter;
            break;
        }
        // Remembered before the onlyWith test: a row that prints no detail line is still counted,
        // and it can still be the one the footers show.
        last_ = std::move(row);
        const QString& only = layout_.detail.onlyWith;
        if (only.isEmpty() || !last_->value(only).isNull()) place(layout_.detail, &*last_, &group_);
        break;
    }
    case Stage::GroupFooter:
        // The group's last row: none only in the one group of a report without rows.
        place(layout_.groupFooter, groupFirst_ && last_ ? &*last_ : nullptr, &group_);
        // A row still ahead here belongs to the next group, since inGroup() refused it.
        stage_ = !layout_.groupBy.isEmpty() && ahead_ ? Stage::GroupHeader : Stage::ReportFooter;
        break;
    case Stage::ReportFooter:
        place(layout_.reportFooter, last_ ? &*last_ : nullptr, &report_);
        // When no visible band was placed, the report still gives one page with its header and
        // footer.
        if (!current_) startPage();
        finishPage();
        stage_ = Stage::Done;
        break;
    case Stage::Done: break;
    }
}

// Compares with the group's first row, so a group is a run of neighbouring rows. Rows must come
// ordered by the group fields; a value that returns later opens a new group.
bool Pager::inGroup() const
{
    return ahead_ && groupFirst_ && (layout_.groupBy.isEmpty() || sameGroup(*groupFirst_, *ahead_, layout_.groupBy));
}

// The row read ahead, counted and summed into its group and the report; the next one read ahead.
Row Pager::take()
{
    // Callers check inGroup() first, so ahead_ holds a row here.
    Row row = std::move(*ahead_);
    ahead_.reset();
    ++group_.count;
    ++report_.count;
    for (qsizetype i = 0; i < sumFields_.size(); ++i) {
        const qint64 c = cents(row.value(sumFields_[i]));
        group_.cents[size_t(i)] += c;
        report_.cents[size_t(i)] += c;
    }
    ahead_ = rows_->next();
    return row;
}

// A band, on the next page when it does not fit above the page footer of this one (a band
// taller than a whole page prints from the top of a page of its own and runs over).
void Pager::place(const Section& s, const Row* row, const Totals* totals)
{
    if (!s.visible || s.height <= 0) return;
    // The band grows by its neediest field, not by the sum of them, since its fields stand side by
    // side in one band.
    int grownBy = 0;
    for (const Control& c : s.controls)
        if (c.grow && c.wrap && c.kind == ControlKind::Field && row)
            grownBy = std::max(grownBy, growthOf(c, formatValue(row->value(c.field), c.format)));
    if (!current_) startPage();
    // With y_ at 15000, a height of 600 and a growth of 240, the band would end at 15840, beyond
    // 15818, and moves on. atTop_ stops a band taller than the page from leaving an empty page
    // behind it.
    if (y_ + s.height + grownBy > footerTop_ && !atTop_) {
        finishPage();
        startPage();
    }
    put(s, y_, row, totals, grownBy);
    y_ += s.height + grownBy;
    atTop_ = false;
}

void Pager::startPage()
{
    current_.emplace();
    // Counted before any header is drawn, because "%p" in the headers takes this number.
    ++pageNumber_;
    y_ = layout_.margins.top;
    // Stays true while the headers below are drawn, as they go through put() and not place(); only
    // a placed band clears it.
    atTop_ = true;
    if (pageNumber_ == 1 && layout_.reportHeader.visible && layout_.reportHeader.height > 0) {
        put(layout_.reportHeader, y_, nullptr, nullptr);
        y_ += layout_.reportHeader.height;
    }
    if (layout_.pageHeader.visible && layout_.pageHeader.height > 0) {
        put(layout_.pageHeader, y_, nullptr, nullptr);
        y_ += layout_.pageHeader.height;
    }
}

void Pager::finishPage()
{
    // Drawn at its fixed place, however far down the bands reached.
    if (layout_.pageFooter.visible && layout_.pageFooter.height > 0)
        put(layout_.pageFooter, footerTop_, nullptr, nullptr);
    done_.push_back(std::move(*current_));
    current_.reset();
}

// Finds a slot for every Sum control of the layout, because the constructor collected their fields
// from all seven sections.
int Pager::sumIndex(const QString& field) const
{
    return int(sumFields_.indexOf(field));
}

void Pager::put(const Section& s, int top, const Row* row, const Totals* totals, int grownBy)
{
    LaidOutPage& out = *current_;
    Page& page = out.page;
    const int left = layout_.margins.left;
    // What stands below a growing box moves down as much as the box grew.
    int below = std::numeric_limits<int>::max();
    // The highest lower edge among the growing boxes. If a box from 0 to 240 grows by 210, a
    // control starting at 240 moves to 450, and one starting at 100 stays.
    if (grownBy > 0)
        for (const Control& c : s.controls)
            if (c.grow) below = std::min(below, c.rect.top() + c.rect.height());
    for (const Control& c : s.controls) {
        QRect r = c.rect.translated(left, top);
        if (c.grow) r.setHeight(r.height() + grownBy);
        else if (c.rect.top() >= below) r.translate(0, grownBy);
        switch (c.kind) {
        case ControlKind::Line:
            // The end is worked out from width and height because QRect's own right and bottom
            // edges lie one unit short.
            page.lines.push_back({r.topLeft(), QPoint(r.left() + c.rect.width(), r.top() + c.rect.height()), c.lineWidth});
            continue;
        case ControlKind::Frame:
            page.rects.push_back({r, c.lineWidth});
            continue;
        default: break;
        }
        QString text;
        bool total = false;
        switch (c.kind) {
        case ControlKind::Label:
            text = c.caption;
            text.replace(QLatin1String("%d"), printDate_);
            text.replace(QLatin1String("%p"), QString::number(pageNumber_));
            // "%P" stays in the text for now, as the number of pages is known only at the end.
            total = text.contains(QLatin1String("%P"));
            break;
        case ControlKind::Field:
            text = row ? formatValue(row->value(c.field), c.format) : QString();
            break;
        case ControlKind::Count:
            text = QString::number(totals ? totals->count : 0);
            break;
        case ControlKind::Sum:
            text = amountText(static_cast<double>(totals ? totals->cents[size_t(sumIndex(c.field))] : 0) / 100.0);
            break;
        default: break;
        }
        // Uses the grown rectangle, so a growing field gets all its lines and only a fixed box
        // ends in an ellipsis.
        if (c.wrap && !text.isEmpty()) text = wrapped(text, c.font, r.size());
        page.texts.push_back({r, text, c.font, c.align, c.wrap, c.name, s.name});
        if (total) out.withTotal.push_back(int(page.texts.size()) - 1);
    }
}

// Needs every page in memory, since the total goes back into the first ones. withTotal runs
// parallel to doc.pages, one list of text positions for each page.
Document render(const Layout& layout, const Rows& rows, const QDate& printDate)
{
    Pager pager(layout, std::make_unique<HeldRows>(HeldRows::over(rows)), printDate);
    Document doc;
    static_cast<DocumentInfo&>(doc) = pager.info();
    std::vector<std::vector<int>> withTotal;
    while (std::optional<LaidOutPage> p = pager.nextPage()) {
        doc.pages.push_back(std::move(p->page));
        withTotal.push_back(std::move(p->withTotal));
    }
    const QString total = QString::number(doc.pages.size());
    for (size_t i = 0; i < doc.pages.size(); ++i) fillTotal(doc.pages[i], withTotal[i], total);
    return doc;
}

}  // namespace report
