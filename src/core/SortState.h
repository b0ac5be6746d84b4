#pragma once
// A list's column-click sort: one direction per list, flipped at every click, whatever the column.

namespace core {

struct SortState {
    int column = -1;         // -1: the list's own order
    bool ascending = false;  // so the first click sorts ascending
    void click(int clickedColumn)
    {
        column = clickedColumn;
        ascending = !ascending;
    }
    // Back to the list's own order; the next click still flips the direction.
    void reset() { column = -1; }
};

}  // namespace core
