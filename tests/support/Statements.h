/*
 * Hooks a watcher into the database layer that appends each statement to a list, which matching
 * searches; the destructor leaves no watcher set, so two of these must not overlap.
 */
#pragma once
// Every statement sent to the database while it lives, with its values.

#include "platform/Db.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace testsupport {

class Statements {
public:
    Statements()
    {
        db::setStatementWatcher([this](const QString& sql, const QVariantList& values) { seen.push_back({sql, values}); });
    }
    ~Statements() { db::setStatementWatcher({}); }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;
    std::vector<std::pair<QString, QVariantList>> seen;
    // Ignores case and keeps the order sent; a repeated statement is listed each time.
    QStringList matching(const QString& part) const
    {
        QStringList out;
        for (const auto& s : seen)
            if (s.first.contains(part, Qt::CaseInsensitive)) out << s.first;
        return out;
    }
};

}  // namespace testsupport
