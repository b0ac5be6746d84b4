#pragma once
// A document's stored state changed: whoever wrote it (a register, a technology sheet, later
// production and invoicing) announces it once after the commit, and every open window that shows
// the document refreshes from that; nobody reaches into another window to refresh it.

#include "documents/DocumentRules.h"

#include <QObject>

#include <optional>

namespace documents {

struct DocumentChange {
    Side side = Side::Offer;
    DocumentKey key;
    std::optional<Totals> totals;  // what the write summed, when it did: read again otherwise
    bool deleted = false;
    bool added = false;  // a new document; otherwise one changed in place
};

class DocumentChanges : public QObject {
    Q_OBJECT
signals:
    void changed(const documents::DocumentChange& change);
};

DocumentChanges& changes();
void announce(const DocumentChange& change);

}  // namespace documents
