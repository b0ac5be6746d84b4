#pragma once
// Stands in for every message box and modal window while it lives: answers come from queues,
// and every text shown is kept for the test to read. Nothing ever blocks.

#include "platform/Prompter.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class QDialog;

class ScriptedPrompter : public ui::Prompter {
public:
    struct Shown {
        QString text;
        ui::Icon icon;
        QString title;
        ui::Buttons buttons;
    };
    using ModalHandler = std::function<int(QDialog&)>;

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    ui::Answer message(QWidget* parent, const QString& text, ui::Icon icon, const QString& title,
                       ui::Buttons buttons) override;
    int modal(QDialog& dialog) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                                        const QString& filter) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title) override;

    // Answers for the next questions, in order. Without one, Ok-only boxes answer Ok and
    // questions answer No or Cancel.
    std::deque<ui::Answer> answers;
    // Run in place of the next modal windows, in order; the dialog is shown first. Without one the
    // window is recorded and closed as if cancelled.
    std::deque<ModalHandler> modalHandlers;
    // The modal windows run as the program runs them, in a loop of their own; the test works them
    // through onNextModal.
    bool realModals = false;

    // Fonts "chosen" in the next font dialogs; without one the dialog is cancelled.
    std::deque<QFont> fonts;
    int fontDialogs = 0;
    // The real font dialog instead of the queue; the test works it through onNextModal.
    bool realFontDialogs = false;

    // Files "chosen" in the next save dialogs; without one the dialog is cancelled.
    std::deque<QString> saveFiles;
    QStringList saveDialogs;  // the title of every save dialog asked
    QStringList saveProposals;  // the file each of them proposed

    // Files "chosen" in the next open dialogs; without one the dialog is cancelled.
    std::deque<QString> openFiles;
    int openDialogs = 0;

    std::vector<Shown> shown;
    QStringList modals;  // objectName of every modal window run

    QStringList texts() const;

private:
    ui::Prompter* previous_;
};

// Runs act on the next real modal window once it is on screen; act must close it. A test answers
// a real message box or dialog this way and never blocks on it.
void onNextModal(std::function<void(QWidget*)> act);
