/*
 * Makes a plain Enter in a window's widgets move the focus to the next usable field, as Tab does.
 */
#include "shell/EnterAsTab.h"

#include <QKeyEvent>
#include <QWidget>

EnterAsTab::EnterAsTab(QWidget* window) : QObject(window), window_(window) {}

void EnterAsTab::install(QWidget* window)
{
    auto* filter = new EnterAsTab(window);
    // Only widgets that exist at this moment are covered; ones added later need their own filter.
    for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(filter);
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter counts too, but combinations such as Ctrl+Enter pass through.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    if (QWidget* w = qobject_cast<QWidget*>(watched)) {
        QWidget* next = w->nextInFocusChain();
        // The chain is a ring, so coming back to w ends the search and leaves the focus there.
        while (next && next != w && (!next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus) ||
                                     !next->isVisibleTo(window_)))
            next = next->nextInFocusChain();
        if (next) next->setFocus(Qt::TabFocusReason);
    }
    // The key is consumed, so the widget itself never sees it.
    return true;
}
