#pragma once
// What the landscape lists share: the report header (title, print date, company name, and the
// report period where the list has one), the page footer (document footer and page number), the
// rows of a statement and their running number.

#include "platform/KeysetReader.h"
#include "reportengine/Layout.h"
#include "reportengine/RowSource.h"
#include "reports/Run.h"

#include <functional>
#include <memory>

namespace reports {

// "Section4": "Label1" the title, "Label29" the print date, "Label2" the company name (filled by
// the run); with `period`, "Label19" "Perioada:", "Label30" the start, "Label32" "-", "Label31"
// the end.
report::Section listReportHeader(const QString& title, bool period);

// A landscape list of one client's documents: its caption, the report header with the period and
// "Label4" "Client : " under it (the run adds the client's name).
report::Layout clientListLayout(const QString& caption, const QString& title);

// "Section3": "Label24" the document footer (filled by the run), "Label26" "PAG : %p/%P".
report::Section listPageFooter();

// Bold text of the headers.
report::Font boldFont(double pointSize = 8);

// A column caption of the page header, in bold, one line high, aligned as its column's values
// (a figure's caption stands right, over the figures).
report::Control heading(const QString& name, int left, int top, int width, const QString& caption,
                        report::Align align = report::Align::Left);

// A value of the row, one line high.
report::Control value(const QString& name, int left, int width, const QString& field, report::Format format,
                      report::Align align = report::Align::Left);

// The period labels of the header from the user's report period; empty without one.
void setPeriod(report::Layout& layout, const RunContext& context);

// The name a list's PDF is proposed under: its words, the empty ones left out, then the print
// date, joined by '_' ("istoric_contacte_Alfa SRL_01.07.2026"; the run makes it safe).
QString listFileName(const QStringList& words, const RunContext& context);

// The rows of one statement on this thread's connection, by the names of its columns in lower
// case, with "nrc" 1, 2, 3 ... in their order. Throws db::DbError.
report::Rows numberedRows(const QString& sql, const QVariantList& values);

// The name a report gives a column of a statement: its alias, else its column without the table,
// in lower case ("c.denumire" is "denumire", "K.denumire AS denc" is "denc").
QString columnName(const QString& expression);

// A paged statement read a batch of rows at a time, each batch after the last row's key, as the
// pages pull them (see db::KeysetReader), with "nrc" 1, 2, 3 ... in their order. Rows named by
// their columns (columnName), then `extraNames`.
//
// A statement of several steps reads them one after another, each with its own values bound
// after the statement's own and its own values added to each of its rows: a list ordered first
// by something no index of its table holds (the agents by their names) reads the few values of
// that first, then the rows of each by key. Throws db::DbError.
class KeysetRows : public report::RowSource {
public:
    static constexpr int kBatchRows = 200;
    struct Step {
        QVariantList values;  // bound after the statement's values
        QVariantList extra;   // the values of extraNames on each of its rows
    };

    // `batchRows` 0: the rows a batch holds for every list (kBatchRows, or what a test set).
    KeysetRows(db::PagedStatement statement, QStringList extraNames = {}, std::vector<Step> steps = {Step{}},
               int batchRows = 0);
    // The rows of a batch from now on, 0 for kBatchRows: a test reads a small shop's lists in
    // several batches.
    static void setBatchRows(int rows);
    std::optional<report::Row> next() override;

private:
    db::PagedStatement statement_;
    std::vector<Step> steps_;
    int batchRows_;
    std::shared_ptr<const QStringList> names_;
    size_t step_ = 0;
    std::optional<db::KeysetReader> reader_;  // of the step read now
    bool more_ = false;                        // whether the step may have rows after the batch
    std::vector<db::KeysetReader::Row> batch_;
    size_t at_ = 0;
    int number_ = 0;
};

// The rows of another source, each changed by `change` as it passes.
class ChangedRows : public report::RowSource {
public:
    ChangedRows(std::unique_ptr<report::RowSource> rows, std::function<void(report::Row&)> change)
        : rows_(std::move(rows)), change_(std::move(change))
    {
    }
    std::optional<report::Row> next() override
    {
        std::optional<report::Row> r = rows_->next();
        if (r) change_(*r);
        return r;
    }

private:
    std::unique_ptr<report::RowSource> rows_;
    std::function<void(report::Row&)> change_;
};

// One statement read forward only as the pages pull its rows, with "nrc" as numberedRows: for a
// list whose order names no row exactly, so that it cannot be read after a key. Throws
// db::DbError.
class StatementRows : public report::RowSource {
public:
    StatementRows(const QString& sql, const QVariantList& values);
    std::optional<report::Row> next() override;
    // The row next() gives next, read now; nullptr at the end.
    const report::Row* peek();

private:
    std::optional<report::Row> read();

    db::Query query_;
    std::optional<report::Row> ahead_;
    bool peeked_ = false;
    std::shared_ptr<const QStringList> names_;
    int columns_ = 0;
    int number_ = 0;
};

}  // namespace reports
