#pragma once
// The rows of a report as the pages pull them: one at a time, so a long list is laid out while it
// is read and never held whole.

#include "reportengine/Layout.h"

#include <optional>

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;
    // The next row, none at the end. Throws db::DbError when the rows cannot be read.
    virtual std::optional<Row> next() = 0;
};

// Rows already in memory: held by the source, or only looked at while `rows` lives.
class HeldRows : public RowSource {
public:
    explicit HeldRows(Rows rows) : held_(std::move(rows)), rows_(&held_) {}
    static HeldRows over(const Rows& rows) { return HeldRows(&rows); }

    HeldRows(HeldRows&& other) noexcept
        : held_(std::move(other.held_)), rows_(other.rows_ == &other.held_ ? &held_ : other.rows_), at_(other.at_)
    {
    }

    std::optional<Row> next() override
    {
        if (at_ >= rows_->size()) return std::nullopt;
        return (*rows_)[at_++];
    }

private:
    explicit HeldRows(const Rows* rows) : rows_(rows) {}
    Rows held_;
    const Rows* rows_;
    size_t at_ = 0;
};

}  // namespace report
