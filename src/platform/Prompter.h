#pragma once
// Every message box, question and modal window goes through here, so a test can answer it and
// read what was shown.

#include "platform/MessageKinds.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace ui {

// The title of a message box that names none of its own.
inline const QString kAppTitle = QStringLiteral("TALVORN");

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer message(QWidget* parent, const QString& text, Icon icon, const QString& title,
                           Buttons buttons) = 0;
    // Runs the dialog modally and returns its result code (QDialog::Accepted, ...).
    virtual int modal(QDialog& dialog) = 0;
    // The standard font dialog; nothing when it is cancelled. Confirmed without a change it gives
    // back initial itself, not the installed font the dialog showed in its place.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    // The standard dialog asking where to save a file; nothing when it is cancelled.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                                                const QString& filter) = 0;
    // The standard dialog choosing an existing file to open (no filter, no folder of its own);
    // nothing when it is cancelled. A prompter that shows no dialogs cancels it.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title);
};

// While a modal window runs its own event loop, the windows it belongs to (its parent and theirs)
// stay: one deleted meanwhile would delete the modal window under its loop, and a dialog on the
// stack would be freed. A screen reader reaches windows that a modal one blocks, so one of them
// may be closed: its deletion (a window deleted on close, or deleteLater) waits until this is
// destroyed, and `modal`, a part of it, closes with it as if cancelled. ui::modal and the messages
// keep their owners so; so does long work's progress window.
class OwnersKept final : public QObject {
public:
    explicit OwnersKept(QWidget* owner, QDialog* modal = nullptr);
    ~OwnersKept() override;
    OwnersKept(const OwnersKept&) = delete;
    OwnersKept& operator=(const OwnersKept&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QDialog> modal_;
    std::vector<QPointer<QWidget>> owners_;
    std::vector<QPointer<QWidget>> deleted_;
};

// The prompter in use: the real one unless a test installed its own (nullptr restores it).
Prompter& prompter();
void setPrompter(Prompter* p);

// Shorthands. An empty title shows the application title.
Answer message(const QString& text, Icon icon = Icon::None, const QString& title = QString(),
               Buttons buttons = Buttons::Ok, QWidget* parent = nullptr);
int modal(QDialog& dialog);
std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent = nullptr);
std::optional<QString> saveFileName(const QString& title, const QString& proposed, const QString& filter,
                                    QWidget* parent = nullptr);
std::optional<QString> openFileName(const QString& title = QString(), QWidget* parent = nullptr);

// What every program sets on its application before its first window: "*" in password boxes (the
// toolkit's own texts in Romanian are installed at start, see QtRomanian). Needs a QApplication;
// a second call does nothing.
void setUpApplication();

// The common error box: "Eroare:" + the error's code + two blanks + its text, exclamation icon;
// it also puts back the normal pointer.
void errorBox(const QString& code, const QString& text);

}  // namespace ui
