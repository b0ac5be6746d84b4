/*
 * Finds printed texts by control name; the document's searches build on the page's, so results
 * keep page order.
 */
#include "reportengine/PageModel.h"

#include <QStringList>

namespace report {

std::vector<const TextItem*> Page::named(const QString& name) const
{
    std::vector<const TextItem*> found;
    // The pointers lead into `texts`, so they last only while the page lives and that vector is
    // unchanged.
    for (const TextItem& t : texts)
        if (t.name == name) found.push_back(&t);
    return found;
}

const TextItem* Page::first(const QString& name) const
{
    for (const TextItem& t : texts)
        if (t.name == name) return &t;
    return nullptr;
}

std::vector<const TextItem*> Document::named(const QString& name) const
{
    std::vector<const TextItem*> found;
    for (const Page& p : pages)
        for (const TextItem* t : p.named(name)) found.push_back(t);
    return found;
}

QStringList Document::textsOf(const QString& name) const
{
    QStringList texts;
    // Strings are copied out, so this list may outlive the document.
    for (const TextItem* t : named(name)) texts << t->text;
    return texts;
}

}  // namespace report
