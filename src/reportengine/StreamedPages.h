#pragma once
// A report's pages laid out as they are asked for, over rows pulled from their source, and kept
// out of memory: each page laid out is written to a scratch file of this user's only (removed
// when the pages go) and read back when asked for, so a report of thousands of pages costs a page
// offset each and the few pages last read.

#include "reportengine/BandEngine.h"

#include <QTemporaryFile>

#include <list>

namespace report {

class StreamedPages : public Pages {
public:
    static constexpr int kPagesCached = 4;

    // `fileName` and `folder`: where "Salvare PDF" proposes to write it (see DocumentInfo).
    StreamedPages(Layout layout, std::unique_ptr<RowSource> rows, const QDate& printDate,
                  const QString& fileName = {}, const QString& folder = {});
    ~StreamedPages() override;

    const DocumentInfo& info() const override { return info_; }
    void layOutUntil(int count) override;
    bool finished() const override { return pager_.finished(); }
    int count() const override { return int(offsets_.size()); }
    Page page(int index) const override;

    // The scratch file the pages are written to; empty before the first page (tests).
    QString scratchFile() const;

private:
    struct Stored {
        qint64 offset = 0;
        qint64 size = 0;
    };
    struct Cached {
        int index;
        LaidOutPage page;
    };
    void store(LaidOutPage page);
    LaidOutPage load(int index) const;

    DocumentInfo info_;
    Pager pager_;
    mutable QTemporaryFile scratch_;
    std::vector<Stored> offsets_;
    mutable std::list<Cached> cache_;  // the last read first
};

// Every page laid out and held, "%P" filled: what tests read.
Document wholeDocument(Pages& pages);

}  // namespace report
