/*
 * Builds captions owned by their parent; the named overload calls the plain one and then sets the
 * object name.
 */
#include "widgets/Labels.h"

#include <QLabel>

namespace widgets {

QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    if (buddy) l->setBuddy(buddy);
    return l;
}

QLabel* labelFor(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    QLabel* l = labelFor(parent, text, buddy);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace widgets
