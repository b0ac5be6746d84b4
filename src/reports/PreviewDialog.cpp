/*
 * Shows a report in a modal window while the rest of it is still being laid out. A zero-interval
 * timer asks the report for a few more pages at a time, and pagesChanged() then carries the new
 * count to the label, the scroll ranges and the page box. PageView draws the pages and reports the
 * user's scrolling back, while PreviewDialog holds the current page, the zoom mode and the failed
 * state. Moves made by the code are masked by a flag so they are not taken for the user's.
 * Printing and saving stop the timer first, because they work on the same pages, and a database
 * error ends paging for good.
 */
#include "reports/PreviewDialog.h"

#include "core/Numbers.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "reportengine/Painter.h"
#include "reports/Output.h"
#include "widgets/ErrorBox.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <utility>

namespace reports {

const QString PreviewDialog::kFitWidth = QStringLiteral("Pe latimea ferestrei");
const QString PreviewDialog::kFitPage = QStringLiteral("Pagina intreaga");
const QString PreviewDialog::kZoomIn = QStringLiteral("Marire");
const QString PreviewDialog::kZoomOut = QStringLiteral("Micsorare");
const QString PreviewDialog::kFirstPage = QStringLiteral("Prima pagina");
const QString PreviewDialog::kPreviousPage = QStringLiteral("Pagina anterioara");
const QString PreviewDialog::kNextPage = QStringLiteral("Pagina urmatoare");
const QString PreviewDialog::kLastPage = QStringLiteral("Ultima pagina");
const QString PreviewDialog::kPortrait = QStringLiteral("Portret");
const QString PreviewDialog::kLandscape = QStringLiteral("Vedere");
const QString PreviewDialog::kPrint = QStringLiteral("Imprimare");
const QString PreviewDialog::kSavePdf = QStringLiteral("Salvare PDF");

namespace {

const QString kPdfWritten = QStringLiteral("Fisierul PDF a fost scris in ");

// Grey around and between the pages, in pixels.
constexpr int kGap = 12;
// The zooms offered, in percent, and how far the user may go.
constexpr int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 400};
// Marire multiplies by this and Micsorare divides by it, so one undoes the other: 100% goes to
// 125% and back.
constexpr double kZoomStep = 1.25;
// Factors, not percents: 0.1 is 10% and 8.0 is 800%. They bound the zooms the user sets; a fitted
// scale is not clamped.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;

// The pointer says the window is busy while a long lay-out runs at the user's request.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Restoring in the destructor covers early returns too, as when goToPage() leaves after a
    // failed lay-out.
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would restore once too often.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

// The pages one under the other in page-sized slots; a paint asks the report only for the pages
// it crosses, and keeps the last few asked.
class PageView : public QAbstractScrollArea {
public:
    PageView(report::Pages& pages, PreviewDialog& dialog) : QAbstractScrollArea(&dialog), pages_(pages), dialog_(dialog)
    {
        setObjectName(QStringLiteral("Pagini"));
        setFocusPolicy(Qt::StrongFocus);
        // Always there, so fitting the width never makes it come and go.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            // scrolling_ is set while the code moves the bar; what passes is the user's own
            // scrolling.
            if (!scrolling_) dialog_.pageScrolled(pageInSight());
        });
    }

    // Pixels of the screen per twip of the page.
    double scale() const { return scale_; }
    // The page's size on the screen.
    QSize pageSize() const
    {
        const QSize paper = paperSize();
        // At least one pixel each way, so a tiny scale never yields an empty page.
        return {std::max(1, int(std::lround(paper.width() * scale_))), std::max(1, int(std::lround(paper.height() * scale_)))};
    }
    // The scale that fits the page's width, or the whole page, into the window.
    double fitting(bool wholePage) const
    {
        const QSize paper = paperSize();
        // Leaves a gap on both sides: a viewport 1224 pixels wide has room for 1200, and paper
        // 12000 twips wide then gets the scale 0.1. The lower bound of 1 below keeps the scale
        // positive in a window smaller than its gaps.
        const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
        double s = double(std::max(1, room.width())) / paper.width();
        if (wholePage) s = std::min(s, double(std::max(1, room.height())) / paper.height());
        return s;
    }

    // A new scale keeps the page in sight at the top of the window.
    void setScale(double scale)
    {
        const int stride = pageSize().height() + kGap;
        // The position is measured in strides before scale_ changes, as pageSize() depends on it.
        // With pages 988 pixels high the stride is 1000, and a value of 2500 is 2.5 pages; at a
        // height of 1976 the stride is 1988 and the new value 4970.
        const double at = double(verticalScrollBar()->value()) / stride;
        scale_ = scale;
        // Has to come before scrollTo(), since the scroll bar clamps a value to its current range.
        layOut();
        scrollTo(int(std::lround(at * (pageSize().height() + kGap))));
        viewport()->update();
    }

    // The scroll ranges follow the pages laid out.
    void layOut()
    {
        const QSize page = pageSize();
        const int count = pages_.count();
        // One gap above the first page and one below each: three pages 988 pixels high take 12 + 3
        // * 1000 = 3012.
        const QSize content(page.width() + 2 * kGap, kGap + count * (page.height() + kGap));
        const QSize room = viewport()->size();
        QScrollBar* v = verticalScrollBar();
        QScrollBar* h = horizontalScrollBar();
        // Shrinking a range can move the value and emit valueChanged. The flag's former state is
        // put back at the end, not plain false, so a nested call does not unmask the outer one.
        const bool quiet = std::exchange(scrolling_, true);
        v->setRange(0, std::max(0, content.height() - room.height()));
        v->setPageStep(room.height());
        v->setSingleStep(std::max(1, page.height() / 20));
        h->setRange(0, std::max(0, content.width() - room.width()));
        h->setPageStep(room.width());
        h->setSingleStep(std::max(1, page.width() / 20));
        scrolling_ = quiet;
    }

    // The top of page `index` at the top of the window (as near as the end allows).
    void showPage(int index)
    {
        // Page tops lie kGap below each multiple of the stride, so the gap above the page shows as
        // well.
        scrollTo(index * (pageSize().height() + kGap));
    }

    // The page that fills most of the window (the first of those that fill it alike).
    int pageInSight() const
    {
        const int count = pages_.count();
        if (count == 0) return 0;
        const int stride = pageSize().height() + kGap;
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        int best = 0, bestSeen = -1;
        // Stops at the first page that starts below the window. With a stride of 1000, top 700 and
        // bottom 1500, page 0 shows 300 pixels and page 1 shows 488 (1012 to 1500), so the result
        // is 1.
        for (int i = std::max(0, top / stride - 1); i < count && i * stride + kGap < bottom; ++i) {
            const int from = std::max(top, i * stride + kGap), to = std::min(bottom, (i + 1) * stride);
            // Strictly greater, so the earlier page wins a tie.
            if (to - from > bestSeen) {
                best = i;
                bestSeen = to - from;
            }
        }
        return best;
    }

    // Pages asked before paging ended lack the count of pages: asked again when next in sight.
    void forgetPages()
    {
        held_.clear();
        viewport()->update();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        dialog_.zoomChanged();
    }

    void scrollContentsBy(int, int) override { viewport()->update(); }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
        case Qt::Key_Home:
        case Qt::Key_End: event->ignore(); return;  // the window's, from page to page
        default: QAbstractScrollArea::keyPressEvent(event);
        }
    }

    void paintEvent(QPaintEvent* event) override
    {
        const int count = pages_.count();
        if (count == 0) return;
        QPainter painter(viewport());
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QSize size = pageSize();
        const int stride = size.height() + kGap;
        // Centred when the page is narrower than the window; otherwise it starts one gap in and
        // moves with the horizontal bar.
        const int left = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
        const int top = verticalScrollBar()->value();
        // Narrows the loop to the exposed strip, so a small repaint does not fetch pages outside
        // it.
        const int first = std::max(0, (top + event->rect().top() - kGap) / stride);
        const int last = std::min(count - 1, (top + event->rect().bottom()) / stride);
        // Fonts in points go by the screen's resolution, so the painter scales the page drawn at
        // that resolution to the zoom.
        const double dpiX = viewport()->logicalDpiX(), dpiY = viewport()->logicalDpiY();
        for (int i = first; i <= last; ++i) {
            const QRect slot(QPoint(left, kGap + i * stride - top), size);
            // The strip may touch nothing but the gap beside a page; skipping it here avoids
            // asking the report for that page.
            if (!slot.intersects(event->rect())) continue;
            painter.fillRect(slot, Qt::white);
            painter.save();
            // Set while the painter still uses viewport coordinates, before the translation;
            // restore() drops both ahead of the border.
            painter.setClipRect(slot);
            painter.translate(slot.topLeft());
            // At 96 dpi and a scale of 0.1 the factor is 1.5: paper 12000 twips wide is 800 units
            // at 96 dpi and fills 1200 pixels.
            painter.scale(scale_ * 1440.0 / dpiX, scale_ * 1440.0 / dpiY);
            report::paintPage(painter, pageAt(i), dpiX, dpiY);
            painter.restore();
            painter.setPen(Qt::black);
            // Qt draws a rectangle's outline one pixel beyond its width and height, hence the
            // adjustment.
            painter.drawRect(slot.adjusted(0, 0, -1, -1));
        }
    }

private:
    QSize paperSize() const
    {
        const QSize paper = pages_.info().pageSize;
        // A report without a page size is shown as A4, which also keeps fitting() from dividing by
        // zero.
        return paper.isEmpty() ? QSize(report::kA4Width, report::kA4Height) : paper;
    }

    void scrollTo(int y)
    {
        const bool quiet = std::exchange(scrolling_, true);
        verticalScrollBar()->setValue(y);
        scrolling_ = quiet;
    }

    // The reference points into held_ and may end with the next call, which can drop its entry.
    const report::Page& pageAt(int index)
    {
        for (const auto& [i, page] : held_)
            if (i == index) return page;
        // The page fetched longest ago goes first, even if it was drawn again since.
        if (int(held_.size()) >= PreviewDialog::kPagesHeld) held_.pop_front();
        held_.emplace_back(index, pages_.page(index));
        return held_.back().second;
    }

    report::Pages& pages_;
    PreviewDialog& dialog_;
    // Holds only until the constructor fits the page to the width.
    double scale_ = 0.05;
    bool scrolling_ = false;  // moved by the window, not by the user
    std::deque<std::pair<int, report::Page>> held_;
};

// The pages are held by reference and must outlive the window. The bar's widgets and view_ have to
// exist before setZoomMode() and pagesChanged() at the end, which use them.
PreviewDialog::PreviewDialog(report::Pages& pages, QWidget* parent) : QDialog(parent), pages_(pages)
{
    setObjectName(QStringLiteral("Previzualizare"));
    setWindowTitle(pages.info().caption);
    // A report finished beforehand starts no timer, and its pages need not be fetched again for
    // the page count.
    finished_ = pages.finished();

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("BaraPrevizualizare"));
    // The arrows go by their pictures, the rest by their captions.
    const auto action = [this, bar](const QString& caption, const char* name, auto slot,
                                    std::optional<QStyle::StandardPixmap> icon = std::nullopt) {
        QAction* a = icon ? bar->addAction(style()->standardIcon(*icon), caption) : bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto* fits = new QActionGroup(this);
    // Allows both to be unticked, which is the state of a custom zoom.
    fits->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    fitWidth_ = action(kFitWidth, "PeLatime", [this] { setZoomMode(ZoomMode::FitWidth); });
    fitPage_ = action(kFitPage, "PaginaIntreaga", [this] { setZoomMode(ZoomMode::FitPage); });
    for (QAction* a : {fitWidth_, fitPage_}) {
        a->setCheckable(true);
        fits->addAction(a);
    }
    action(kZoomIn, "Marire", [this] { setCustomZoom(zoom() * kZoomStep); });
    action(kZoomOut, "Micsorare", [this] { setCustomZoom(zoom() / kZoomStep); });
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("ProcentAfisare"));
    zoomBox_->setEditable(true);
    // A typed zoom is applied without joining the list of offered ones.
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    zoomBox_->setCompleter(nullptr);  // "20" typed is 20%, not completed to "200%"
    for (int z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(z));
    zoomBox_->setMinimumContentsLength(5);
    zoomBox_->setAccessibleName(kZoomBox);
    zoomBox_->setToolTip(kZoomBox);
    // A zoom picked from the list, or typed and Enter.
    connect(zoomBox_, &QComboBox::textActivated, this, [this](const QString& text) {
        const double percent = core::leadingNumber(text);
        // Text without a positive number changes nothing: zoomChanged() writes the present percent
        // back.
        if (percent > 0) setCustomZoom(percent / 100.0);
        else zoomChanged();
    });
    // Enter raises the same signal as a pick from the list, so both go through the handler above.
    connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { emit zoomBox_->textActivated(zoomBox_->currentText()); });
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    action(kFirstPage, "PrimaPagina", [this] { goToPage(1); }, QStyle::SP_MediaSkipBackward);
    // Needs no check on the first page, as goToPage() clamps the number.
    action(kPreviousPage, "PaginaAnterioara", [this] { goToPage(currentPage() - 1); }, QStyle::SP_ArrowLeft);
    pageBox_ = new QLineEdit(bar);
    pageBox_->setObjectName(QStringLiteral("NumarPagina"));
    pageBox_->setValidator(new QIntValidator(1, std::numeric_limits<int>::max(), pageBox_));
    pageBox_->setAlignment(Qt::AlignRight);
    pageBox_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    pageBox_->setAccessibleName(kPageBox);
    pageBox_->setToolTip(kPageBox);
    connect(pageBox_, &QLineEdit::returnPressed, this, [this] { goToPage(pageBox_->text().toInt()); });
    // A valid number typed but left without Enter gives way to the current page's.
    connect(pageBox_, &QLineEdit::editingFinished, this, [this] { pageBox_->setText(QString::number(currentPage())); });
    bar->addWidget(pageBox_);
    pageCount_ = new QLabel(bar);
    pageCount_->setObjectName(QStringLiteral("NumarPagini"));
    bar->addWidget(pageCount_);
    action(kNextPage, "PaginaUrmatoare", [this] { goToPage(currentPage() + 1); }, QStyle::SP_ArrowRight);
    // The largest int stands for the end: goToPage() lays out all it can and clamps to the last
    // page.
    action(kLastPage, "UltimaPagina", [this] { goToPage(std::numeric_limits<int>::max()); },
           QStyle::SP_MediaSkipForward);
    bar->addSeparator();
    // The report's own way round, shown and not changed here.
    const bool landscape = pages.info().orientation == QPageLayout::Landscape;
    for (const auto& [caption, name, on] : {std::tuple(kPortrait, "Portret", !landscape),
                                            std::tuple(kLandscape, "Vedere", landscape)}) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        a->setChecked(on);
        a->setEnabled(false);
    }
    bar->addSeparator();
    print_ = bar->addAction(kPrint);
    print_->setObjectName(QStringLiteral("Imprimare"));
    connect(print_, &QAction::triggered, this, &PreviewDialog::printReport);
    pdf_ = bar->addAction(kSavePdf);
    pdf_->setObjectName(QStringLiteral("SalvarePdf"));
    connect(pdf_, &QAction::triggered, this, &PreviewDialog::saveAsPdf);
    // The actions that wrap the two boxes and the count have no text, so the boxes keep the tips
    // set above.
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && !a->text().isEmpty()) a->setToolTip(a->text());

    view_ = new PageView(pages, *this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(view_);
    view_->setFocus();

    paging_ = new QTimer(this);
    // An interval of zero fires once the event loop has handled what is waiting, so the window
    // stays responsive between turns.
    paging_->setInterval(0);
    connect(paging_, &QTimer::timeout, this, &PreviewDialog::layOutSomeMore);
    if (!finished_) paging_->start();
    setZoomMode(ZoomMode::FitWidth);
    pagesChanged();
}

PreviewDialog::~PreviewDialog() = default;

double PreviewDialog::zoom() const
{
    // There are 1440 twips to the inch: a scale of 0.1 at 96 dpi is a zoom of 1.5, or 150%.
    return view_->scale() * 1440.0 / view_->viewport()->logicalDpiX();
}

bool PreviewDialog::paging() const
{
    return paging_->isActive();
}

// Accepting, rejecting and closing the dialog all end here, so this one stop covers them.
void PreviewDialog::done(int result)
{
    // Nothing more is laid out for a closed window.
    paging_->stop();
    QDialog::done(result);
}

void PreviewDialog::layOutSomeMore()
{
    // The window shows the new count once a turn, not after every few pages.
    QElapsedTimer turn;
    turn.start();
    // Each turn asks at least once, then goes on until its time is up or the report ends.
    do {
        // On failure stopOnError() has already brought the window up to date.
        if (!layOutUntil(pages_.count() + kPagesPerAsk)) return;
    } while (!pages_.finished() && !turn.hasExpired(kTurnMs));
    pagesChanged();
}

// False means the report failed now or earlier. The error is dealt with here, so callers just
// return, and a failed report is not asked again.
bool PreviewDialog::layOutUntil(int count)
{
    if (failed_) return false;
    try {
        pages_.layOutUntil(count);
    } catch (const db::DbError& e) {
        stopOnError(e);
        return false;
    }
    return true;
}

void PreviewDialog::stopOnError(const db::DbError& error)
{
    // Said once; the pages laid out stay to be read, but a report cut short is not printed.
    failed_ = true;
    paging_->stop();
    print_->setEnabled(false);
    pdf_->setEnabled(false);
    pagesChanged();
    Module1::Afisare_eroare(error);
}

void PreviewDialog::pagesChanged()
{
    pageCount_->setText(QStringLiteral("/ %1").arg(pages_.count()));
    view_->layOut();
    // finished_ is the window's own record, so this runs once, when the report's state first
    // differs from it.
    if (!finished_ && pages_.finished()) {
        // The count of pages is known: the pages in sight show it now.
        finished_ = true;
        view_->forgetPages();
    }
    if (finished_ || failed_) paging_->stop();
    // With no pages the upper bound is 0 rather than -1, which keeps the clamp's range valid.
    current_ = std::clamp(current_, 0, std::max(0, pages_.count() - 1));
    // A number the user is typing is not overwritten by background paging.
    if (!pageBox_->hasFocus()) pageBox_->setText(QString::number(currentPage()));
}

void PreviewDialog::goToPage(int number)
{
    // A page not reached yet is laid out on the spot, with the wait pointer; after a failure the
    // pages at hand have to do.
    if (number > pages_.count() && !pages_.finished() && !failed_) {
        const BusyPointer busy;
        if (!layOutUntil(number)) return;
        // Widens the scroll range first; otherwise showPage() would be held at the old end.
        pagesChanged();
    }
    if (pages_.count() == 0) return;
    // Counted from 0 here and from 1 for the user: 7 asked of 5 pages gives 4. It is set directly
    // because the last pages may not reach the top of the window, where the scroll position would
    // point to an earlier one.
    current_ = std::clamp(number, 1, pages_.count()) - 1;
    view_->showPage(current_);
    pageBox_->setText(QString::number(currentPage()));
}

void PreviewDialog::pageScrolled(int page)
{
    // Just records the page; scrolling back to its top would fight the user's movement.
    current_ = page;
    pageBox_->setText(QString::number(currentPage()));
}

void PreviewDialog::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    // Clicking a ticked action unticks it, so the tick is set again here. setChecked() does not
    // emit triggered, so this does not call itself.
    fitWidth_->setChecked(mode == ZoomMode::FitWidth);
    fitPage_->setChecked(mode == ZoomMode::FitPage);
    zoomChanged();
}

void PreviewDialog::setCustomZoom(double zoom)
{
    mode_ = ZoomMode::Custom;
    fitWidth_->setChecked(false);
    fitPage_->setChecked(false);
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The reverse of zoom(): 1.5 at 96 dpi becomes 1.5 * 96 / 1440 = 0.1.
    view_->setScale(zoom * view_->viewport()->logicalDpiX() / 1440.0);
    zoomChanged();
}

void PreviewDialog::zoomChanged()
{
    // A fitted page follows the window's size.
    if (mode_ != ZoomMode::Custom) {
        const double scale = view_->fitting(mode_ == ZoomMode::FitPage);
        if (!qFuzzyCompare(scale, view_->scale())) view_->setScale(scale);
    } else {
        view_->layOut();
    }
    zoomBox_->setEditText(QStringLiteral("%1%").arg(std::lround(zoom() * 100)));
}

// Receives keys the focused widget passes on; PageView ignores these four for that purpose.
void PreviewDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: goToPage(currentPage() + 1); return;
    case Qt::Key_PageUp: goToPage(currentPage() - 1); return;
    case Qt::Key_Home: goToPage(1); return;
    case Qt::Key_End: goToPage(std::numeric_limits<int>::max()); return;
    default: QDialog::keyPressEvent(event);
    }
}

void PreviewDialog::printReport()
{
    // Printing lays out the rest itself; the window's own paging waits meanwhile.
    paging_->stop();
    report::Result printed;
    try {
        // Nothing, because this already is the preview: without a printer, the default would open
        // a second one over it.
        printed = print(pages_, true, this, WithoutPrinter::Nothing);
    } catch (const db::DbError& e) {
        stopOnError(e);
        return;
    }
    // Printing may have laid out more pages than the window has counted.
    pagesChanged();
    // A finished print closes the preview. Any other outcome leaves it open, and paging resumes if
    // pages remain.
    if (printed.outcome == report::Outcome::Printed) accept();
    else if (!finished_ && !failed_) paging_->start();
}

void PreviewDialog::saveAsPdf()
{
    const std::optional<QString> path =
        ui::saveFileName(kSavePdf, proposedPdf(pages_.info()), QStringLiteral("PDF (*.pdf)"), this);
    // Cancelling leaves paging as it was, since the timer is stopped only once a file is named.
    if (!path) return;
    paging_->stop();
    report::Result saved;
    try {
        saved = savePdf(pages_, *path);
    } catch (const db::DbError& e) {
        stopOnError(e);
        return;
    }
    pagesChanged();
    // Resumed whether or not the file was written.
    if (!finished_ && !failed_) paging_->start();
    // Only success is told here, as savePdf() shows its own message on failure.
    if (saved.outcome == report::Outcome::Saved)
        ui::message(kPdfWritten + QDir::toNativeSeparators(QFileInfo(*path).absoluteFilePath()), ui::Icon::Information,
                    QString(), ui::Buttons::Ok, this);
}

}  // namespace reports
