#pragma once
// The production office's two queues of a company's orders, of every year: the design queue
// (validated, design not done) and the production queue (design done, production not done, with
// the order's second row). Each row carries its own key, year included, so loading, the
// technologies and saving work on that order whatever year the window was opened on. Also who may
// work the production frame.

#include "documents/DocumentRules.h"
#include "platform/Dialect.h"
#include "platform/KeysetModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace production {

using documents::DocumentKey;

enum class Queue { Design, Production };

struct QueueColumn {
    QString caption;
    QString table;   // the catalogue table the value comes from: its column says how it is shown
    QString column;
};

// The grid's columns, in the window's order. The statement reads one more after them, the
// order's year (queueYearColumn), which the grid does not show.
const std::vector<QueueColumn>& queueColumns(Queue queue);
int queueYearColumn(Queue queue);

// The queue of the company, newest first (then number and year): a page is one range of the
// queue's own index (company, the queue's marks, date, number, year). A header click sorts by
// that column (sortColumn >= 0), then by the same keys: the queue's rows only, which are the
// orders in flight, read through that index on either engine (`engine`), never a range of an
// index of the column over the company's orders of every year.
db::PagedStatement queueStatement(Queue queue, const QString& company, int sortColumn, bool ascending,
                                  db::Engine engine);

// Whether a click on the column's header sorts the queue: the design queue's "Denumire" does
// nothing, not even turn the direction.
bool headerSorts(Queue queue, int column);

// The key of a queue row from its number, date and year columns.
DocumentKey keyOfQueueRow(const QString& company, const QVariant& number, const QVariant& date, const QVariant& year);

// Which frames of the window the login may work, by his access code as stored (nothing without
// a rights row): "D" (the designer), an empty code, an unknown one or none keep the production
// frame closed; the design frame is open to all who reach the window.
struct FrameAccess {
    bool design = true;
    bool production = false;
    bool operator==(const FrameAccess&) const = default;
};
FrameAccess frameAccess(const std::optional<QString>& accessCode);

}  // namespace production
