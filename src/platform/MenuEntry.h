#pragma once
// A window's menu bar entry ("Setari", "Iesire", ...): its caption, and what it runs. It is found
// by its caption without the blanks some captions carry for spacing.

#include <QAction>
#include <QMenuBar>

namespace ui {

template <typename Receiver, typename Slot>
QAction* menuEntry(QMenuBar* bar, const QString& caption, Receiver* receiver, Slot slot)
{
    QAction* a = bar->addAction(caption);
    a->setObjectName(caption.trimmed());
    QObject::connect(a, &QAction::triggered, receiver, slot);
    return a;
}

}  // namespace ui
