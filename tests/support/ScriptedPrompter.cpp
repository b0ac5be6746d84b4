/*
 * Takes the place of the program's prompter when constructed and puts back the one it replaced
 * when destroyed. Each override first records what was asked, then takes the front of its queue;
 * an empty queue declines, or gives Ok where the box has no other button. onNextModal stands apart
 * from the class: it watches from a timer, so it must be called before the code that opens the
 * window and blocks.
 */
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <memory>

// previous_ is read in the initialiser list, before the body registers this object; read
// afterwards it would point at itself.
ScriptedPrompter::ScriptedPrompter() : previous_(&ui::prompter())
{
    ui::setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // A test may nest scripts; the outer one answers again.
    ui::setPrompter(previous_);
}

ui::Answer ScriptedPrompter::message(QWidget*, const QString& text, ui::Icon icon,
                                     const QString& title, ui::Buttons buttons)
{
    shown.push_back({text, icon, title, buttons});
    if (!answers.empty()) {
        const ui::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (buttons) {
    case ui::Buttons::Ok: return ui::Answer::Ok;
    case ui::Buttons::YesNo: return ui::Answer::No;
    default: return ui::Answer::Cancel;
    }
}

int ScriptedPrompter::modal(QDialog& dialog)
{
    modals << dialog.objectName();
    if (realModals) return previous_->modal(dialog);
    if (modalHandlers.empty()) return QDialog::Rejected;
    // Taken off the queue before it runs, so a handler that opens a second modal window gets the
    // next handler and not itself again.
    ModalHandler h = std::move(modalHandlers.front());
    modalHandlers.pop_front();
    dialog.show();
    const int result = h(dialog);
    dialog.hide();
    return result;
}

std::optional<QFont> ScriptedPrompter::chooseFont(QWidget* parent, const QFont& initial)
{
    ++fontDialogs;
    if (realFontDialogs) return previous_->chooseFont(parent, initial);
    if (fonts.empty()) return std::nullopt;
    const QFont f = fonts.front();
    fonts.pop_front();
    return f;
}

std::optional<QString> ScriptedPrompter::saveFileName(QWidget*, const QString& title, const QString& proposed,
                                                      const QString&)
{
    saveDialogs << title;
    saveProposals << proposed;
    if (saveFiles.empty()) return std::nullopt;
    QString f = saveFiles.front();
    saveFiles.pop_front();
    return f;
}

std::optional<QString> ScriptedPrompter::openFileName(QWidget*, const QString&)
{
    ++openDialogs;
    if (openFiles.empty()) return std::nullopt;
    QString f = openFiles.front();
    openFiles.pop_front();
    return f;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Shown& s : shown) out << s.text;
    return out;
}

void onNextModal(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(10);
    // Shared, because the lambda's own captures are const and a plain int could not be counted up.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Long work's progress comes and goes on its own: the window waited for is another.
        if (modal && modal->objectName() == QLatin1String("LongWork")) modal = nullptr;
        // Given up after ten seconds, so a window that never came fails the test instead.
        if (!(modal && modal->isVisible()) && ++*tries < 1000) return;
        // Stopped before act, which may run an event loop where another tick would call it twice.
        poll->stop();
        poll->deleteLater();
        if (modal) act(modal);
    });
    poll->start();
}
