/*
 * Turns a plain Enter into a button press or a focus move, through one event filter set on a
 * window's children. A push or tool button is clicked, the box given to pressOnEnter() clicks its
 * button instead, and anything else hands the focus along the tab chain. Other keys, and Enter
 * with a modifier, take their usual way.
 */
#include "widgets/EnterAsTab.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

EnterAsTab::EnterAsTab(QWidget* window) : QObject(window), window_(window) {}

EnterAsTab* EnterAsTab::install(QWidget* window)
{
    auto* filter = new EnterAsTab(window);
    // Only children that exist now are watched, so install() comes after the window is built.
    for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(filter);
    return filter;
}

void EnterAsTab::pressOnEnter(QWidget* box, QAbstractButton* button)
{
    lastBox_ = box;
    lastButton_ = button;
}

namespace {

// Push and tool buttons are pressed by Enter; a check box or an option is a field, passed over.
QAbstractButton* pressable(QObject* o)
{
    if (auto* b = qobject_cast<QPushButton*>(o)) return b;
    if (auto* b = qobject_cast<QToolButton*>(o)) return b;
    return nullptr;
}

}  // namespace

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    QAbstractButton* press = pressable(watched);
    if (!press && lastBox_ && watched == lastBox_) press = lastButton_;
    if (press) {
        // Held down, Enter presses once.
        if (!key->isAutoRepeat() && press->isEnabled() && press->isVisibleTo(window_)) press->click();
        // Swallowed even when nothing was clicked, so the key goes no further.
        return true;
    }
    if (QWidget* w = qobject_cast<QWidget*>(watched)) {
        QWidget* next = w->nextInFocusChain();
        // The chain is a ring; coming back to w ends the search.
        while (next && next != w && (!next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus) ||
                                     !next->isVisibleTo(window_)))
            next = next->nextInFocusChain();
        if (next) next->setFocus(Qt::TabFocusReason);
    }
    return true;
}
