/*
 * Puts the refusal's message up first and only then moves the focus to the control it names.
 */
#include "widgets/Refusal.h"

#include "platform/Prompter.h"
#include "widgets/Focus.h"

#include <QWidget>

namespace widgets {

void showRefusal(QWidget* window, const values::Refused& refusal, const QString& defaultTitle)
{
    const bool plain = refusal.icon == ui::Icon::None;
    ui::message(refusal.message, refusal.icon, refusal.title.isEmpty() && !plain ? defaultTitle : refusal.title,
                ui::Buttons::Ok, window);
    if (refusal.focus.isEmpty() || !window) return;
    // A name that matches no enabled widget leaves the focus alone.
    if (auto* w = window->findChild<QWidget*>(refusal.focus); w && w->isEnabled()) focusForTyping(w);
}

}  // namespace widgets
