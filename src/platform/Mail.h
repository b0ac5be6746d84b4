#pragma once
// Mail is handed to the desktop's mail program, never sent by us: the user reviews and sends it
// there. The hand-off sits behind Mailer so a test can record what would have been handed off.

#include <QString>
#include <QStringList>

class QWidget;

namespace mail {

inline const QString kNoMailProgram = QStringLiteral("Programul de posta electronica nu a putut fi pornit!");

struct Message {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString attachment;  // a file path; empty for none
};

// "mailto:" + address + "?cc=..&bcc=..&subject=..", each part only when it has a value, every
// value percent-encoded so a blank, "&" or "?" in it cannot change the link's meaning. It carries
// no attachment: the mailto scheme has none.
QString mailtoLink(const Message& message);

class Mailer {
public:
    virtual ~Mailer() = default;
    // Opens a compose window for the message; false when no mail program could be started.
    virtual bool compose(const Message& message, QWidget* parent) = 0;
};

// The desktop's mail program through its launcher (`xdg-email`), with the attachment when the file
// is there. The launcher starts the mail program and reports whether one took the message; a
// launcher that is still running after `wait` milliseconds runs a mail program itself and is left
// to it. A launcher that is missing, fails or ends in error means no mail program answered.
class DesktopMailer : public Mailer {
public:
    explicit DesktopMailer(QString launcher = QStringLiteral("xdg-email"), int wait = 5000);
    bool compose(const Message& message, QWidget* parent) override;

    // The launcher's arguments for the message: its options, the attachment when the file is
    // there, then the address as a mailto link.
    static QStringList arguments(const Message& message);

private:
    QString launcher_;
    int wait_;
};

// The mailer in use: the desktop's unless a test installed its own (nullptr restores it).
Mailer& mailer();
void setMailer(Mailer* m);

inline bool compose(const Message& message, QWidget* parent = nullptr)
{
    return mailer().compose(message, parent);
}

}  // namespace mail
