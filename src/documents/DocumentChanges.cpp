/*
 * Emits each announced change through one hub shared by all listeners.
 */
#include "documents/DocumentChanges.h"

namespace documents {

DocumentChanges& changes()
{
    static DocumentChanges hub;
    return hub;
}

void announce(const DocumentChange& change)
{
    emit changes().changed(change);
}

}  // namespace documents
