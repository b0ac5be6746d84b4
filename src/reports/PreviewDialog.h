#pragma once
// The report preview: it opens on the first page, lays out the rest a few pages at a time while
// it is open, and paints only the pages in sight, so a report of thousands of pages opens at once
// and holds a few pages whatever its length.

#include "reportengine/PageModel.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace db {
class DbError;
}

namespace reports {

class PageView;

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Custom };

    // Captions of the tool bar, the toolkit's own Romanian words for them.
    static const QString kFitWidth;
    static const QString kFitPage;
    static const QString kZoomIn;
    static const QString kZoomOut;
    static const QString kFirstPage;
    static const QString kPreviousPage;
    static const QString kNextPage;
    static const QString kLastPage;
    static const QString kPortrait;
    static const QString kLandscape;
    static const QString kPrint;
    static const QString kSavePdf;

    // While the window is open, pages are asked a few at a time, for as long as a turn of the
    // event loop may take and the window still answers at once.
    static constexpr int kPagesPerAsk = 4;
    static constexpr int kTurnMs = 20;
    // Pages kept for painting: those in sight on any screen, and no more.
    static constexpr int kPagesHeld = 6;

    // Shows what `pages` has laid out (the first page, by the caller) and lays out the rest once
    // the window runs, until the last page, an error or the window closing.
    explicit PreviewDialog(report::Pages& pages, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    ZoomMode zoomMode() const { return mode_; }
    // The page's width on the screen over its width on paper.
    double zoom() const;
    // The page in sight (from 1).
    int currentPage() const { return current_ + 1; }
    // Whether pages are still being laid out.
    bool paging() const;

    // Goes to page `number` (from 1), laying out up to it first when it is not yet; past the
    // last page, to the last.
    void goToPage(int number);

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class PageView;
    void layOutSomeMore();
    void pagesChanged();
    void stopOnError(const db::DbError& error);
    bool layOutUntil(int count);
    void setZoomMode(ZoomMode mode);
    void setCustomZoom(double zoom);
    void zoomChanged();
    void pageScrolled(int page);
    void printReport();
    void saveAsPdf();

    report::Pages& pages_;
    PageView* view_ = nullptr;
    QTimer* paging_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* pageBox_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QAction* fitWidth_ = nullptr;
    QAction* fitPage_ = nullptr;
    QAction* print_ = nullptr;
    QAction* pdf_ = nullptr;
    ZoomMode mode_ = ZoomMode::FitWidth;
    int current_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace reports
