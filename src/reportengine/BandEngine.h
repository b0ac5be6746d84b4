#pragma once
// Lays a layout's bands out on pages over the rows of a report: report header on the first page,
// page header and footer on every page, a group header and footer at each change of the group
// fields, a detail band per row, the report footer at the end. A band that does not fit above the
// page footer moves to the next page. Counts and sums are made here, sums in whole cents.
//
// The pages are laid out one after another as they are asked for, each row pulled from its source
// when its band is placed (one row read ahead tells where a group ends), so the first page of a
// long list is ready after about a page of rows and no page waits for the last row. Counts and
// sums run as the rows pass; only a group whose header (or detail) prints a count or a sum has its
// rows held until its end, since the header stands above them.

#include "reportengine/Layout.h"
#include "reportengine/RowSource.h"

#include <QDate>

#include <deque>
#include <exception>
#include <memory>
#include <optional>

namespace report {

// The value as the report writes it (one format rule for every report).
QString formatValue(const QVariant& value, Format format);

// A page as laid out: "%p" filled, "%P" (the pages, known only at the end) still in its texts.
struct LaidOutPage {
    Page page;
    std::vector<int> withTotal;  // the texts that say "%P"
};

// "%P" in the page's texts becomes `total` (empty while the total is not known).
void fillTotal(Page& page, const std::vector<int>& withTotal, const QString& total);

class Pager {
public:
    Pager(Layout layout, std::unique_ptr<RowSource> rows, const QDate& printDate);
    ~Pager();

    // Caption, orientation and page size; the PDF's name and folder are the caller's.
    const DocumentInfo& info() const { return info_; }
    // The next page, laid out now; none once the last was given. Throws db::DbError when a row
    // cannot be read; the pager stops there and throws the same again when asked further.
    std::optional<LaidOutPage> nextPage();
    // Whether the last page was given.
    bool finished() const;

private:
    struct Totals {
        qint64 count = 0;
        std::vector<qint64> cents;  // per field of sumFields_
    };
    enum class Stage { Begin, GroupHeader, Detail, GroupFooter, ReportFooter, Done };

    void advance();
    bool inGroup() const;
    Row take();
    void place(const Section& s, const Row* row, const Totals* totals);
    void startPage();
    void finishPage();
    void put(const Section& s, int top, const Row* row, const Totals* totals, int grownBy = 0);
    int sumIndex(const QString& field) const;

    Layout layout_;
    std::unique_ptr<RowSource> rows_;
    QString printDate_;
    DocumentInfo info_;
    int footerTop_ = 0;
    bool holdGroups_ = false;
    QStringList sumFields_;

    Stage stage_ = Stage::Begin;
    std::exception_ptr failed_;
    std::optional<Row> ahead_;      // the next row, not yet in a group
    std::optional<Row> groupFirst_;
    std::optional<Row> last_;       // the last row placed
    std::deque<Row> held_;          // a group read to its end before its header
    Totals group_;
    Totals report_;

    std::optional<LaidOutPage> current_;
    std::deque<LaidOutPage> done_;
    int pageNumber_ = 0;
    int y_ = 0;
    bool atTop_ = true;
};

// Every page of the layout over the rows, held: tests and short documents. "%d" becomes
// printDate, "%p"/"%P" the page and the pages.
Document render(const Layout& layout, const Rows& rows, const QDate& printDate);

}  // namespace report
