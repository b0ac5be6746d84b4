#pragma once
// The windows the program keeps one of: asked for again, the open one comes to the front.

#include <QPointer>
#include <QWidget>

namespace ui {

// Shows the one window of its kind, making it (and loading it, where it has a Form_Load) on first use.
template <typename W>
W* showSingle()
{
    static QPointer<W> window;
    if (!window) {
        window = new W;
        window->setAttribute(Qt::WA_DeleteOnClose);
        if constexpr (requires(W& w) { w.Form_Load(); }) window->Form_Load();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace ui
