/*
 * Shows message boxes, dialogs and file or font choosers through one replaceable Prompter. The
 * free functions reorder their arguments and forward to the current prompter, which is the
 * widget-based one until another is installed. The widget-based one blocks in a nested event loop
 * and holds back the deletion of the owning windows until that loop has ended. Application set-up
 * puts a proxy style over the current one.
 */
#include "platform/Prompter.h"

#include "platform/BusyCursor.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>

#include <vector>

namespace ui {

// Filters the owner and each of its ancestors, since deleting any of them would delete the modal
// window as their child. A null owner leaves the list empty and nothing is filtered.
OwnersKept::OwnersKept(QWidget* owner, QDialog* modal) : modal_(modal)
{
    for (QWidget* w = owner; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        owners_.emplace_back(w);
    }
}

// deleteLater only posts a request, so the held-back windows outlive this destructor. The
// QPointers turn null for windows destroyed in the meantime, and those are skipped.
OwnersKept::~OwnersKept()
{
    for (const QPointer<QWidget>& w : owners_)
        if (w) w->removeEventFilter(this);
    for (const QPointer<QWidget>& w : deleted_)
        if (w) w->deleteLater();
}

// deleteLater arrives here as a DeferredDelete event. Returning true swallows it, so the window
// stays alive and is noted for the destructor; every other event passes through. The cast holds
// because the constructor installs the filter on widgets alone.
bool OwnersKept::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::DeferredDelete) return false;
    deleted_.emplace_back(static_cast<QWidget*>(watched));
    // One already answered keeps its answer.
    if (modal_ && modal_->isVisible()) modal_->reject();
    return true;
}

namespace {

// The guard is built before exec() and destroyed after it, so it covers the whole nested loop. A
// dialog without a parent has no owners to keep.
int runModal(QDialog& dialog)
{
    const OwnersKept kept(dialog.parentWidget(), &dialog);
    return dialog.exec();
}

class WidgetPrompter final : public Prompter {
public:
    Answer message(QWidget* parent, const QString& text, Icon icon, const QString& title,
                   Buttons buttons) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        // A question must be answered with the normal pointer, whatever work asked it.
        BusyCursor::Suspend normal;
        switch (runModal(box)) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        // A box rejected because its owner was closed returns 0, which is no button. A Yes/No
        // question then counts as No; the other kinds give Cancel, even a box that offers Ok
        // alone.
        default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;  // closed
        }
    }

    int modal(QDialog& dialog) override { return runModal(dialog); }

    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override
    {
        QFontDialog dialog(initial, parent);
        // A font that is not installed is shown as the nearest one that is; taking that as the
        // choice would change a stored font the user never touched.
        const QFont shown = dialog.currentFont();
        BusyCursor::Suspend normal;
        if (runModal(dialog) != QDialog::Accepted) return std::nullopt;
        const QFont chosen = dialog.selectedFont();
        // Compared with the font the dialog showed, not with initial: if A is stored but B is
        // shown in its place, confirming B gives A back. Picking another font and returning to B
        // counts as unchanged too.
        if (chosen == shown) return initial;
        return chosen;
    }

    std::optional<QString> saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                                        const QString& filter) override
    {
        BusyCursor::Suspend normal;
        // The static file dialog functions expose no dialog object, so none can be passed for
        // closing. An owner's deletion still waits, but the file dialog stays open until it is
        // answered.
        const OwnersKept kept(parent);
        const QString chosen = QFileDialog::getSaveFileName(parent, title, proposed, filter);
        // Qt reports a cancelled dialog as an empty string; callers get nullopt, so a name they
        // receive is not empty.
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    }

    std::optional<QString> openFileName(QWidget* parent, const QString& title) override
    {
        BusyCursor::Suspend normal;
        const OwnersKept kept(parent);
        const QString chosen = QFileDialog::getOpenFileName(parent, title);
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    }
};

// Wraps a base style and changes one hint, the password character; every other hint goes to the
// base style.
class ProgramStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

WidgetPrompter g_widgets;
// Not an owning pointer: a prompter installed here must stay alive until it is replaced.
Prompter* g_current = &g_widgets;

}  // namespace

std::optional<QString> Prompter::openFileName(QWidget*, const QString&)
{
    return std::nullopt;
}

Prompter& prompter()
{
    return *g_current;
}

void setPrompter(Prompter* p)
{
    g_current = p ? p : &g_widgets;
}

Answer message(const QString& text, Icon icon, const QString& title, Buttons buttons,
               QWidget* parent)
{
    // The default title is filled in before forwarding, so a replacement prompter sees the title a
    // user would see.
    return prompter().message(parent, text, icon, title.isEmpty() ? kAppTitle : title, buttons);
}

int modal(QDialog& dialog)
{
    return prompter().modal(dialog);
}

std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent)
{
    return prompter().chooseFont(parent, initial);
}

std::optional<QString> saveFileName(const QString& title, const QString& proposed, const QString& filter,
                                    QWidget* parent)
{
    return prompter().saveFileName(parent, title, proposed, filter);
}

std::optional<QString> openFileName(const QString& title, QWidget* parent)
{
    return prompter().openFileName(parent, title);
}

void setUpApplication()
{
    // The cast gives null when there is no application or it is a plain QCoreApplication. The call
    // then leaves done unset, so a later call can still succeed.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    static bool done = false;
    if (!app || done) return;
    done = true;
    // On top of whatever style the desktop or the command line chose.
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

void errorBox(const QString& code, const QString& text)
{
    BusyCursor::clearAll();
    // With code "12" and text "Abc" the box reads "Eroare:12  Abc".
    message(QStringLiteral("Eroare:") + code + QStringLiteral("  ") + text, Icon::Exclamation);
}

}  // namespace ui
