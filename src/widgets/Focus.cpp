/*
 * Moves the focus into a box as Tab would, and sorts focus-out events by their reason.
 */
#include "widgets/Focus.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace widgets {

void focusForTyping(QWidget* box)
{
    if (!box) return;
    box->setFocus(Qt::TabFocusReason);
    // Selected explicitly, since a box that already has the focus gets no new focus-in event.
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(box)) text->selectAll();
}

bool isLeave(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace widgets
