#include "platform/Mail.h"

#include "platform/BusyCursor.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace mail {

namespace {
Mailer* installed = nullptr;
}

QString mailtoLink(const Message& message)
{
    QString link = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(message.to.trimmed(), "@"));
    QStringList parts;
    auto add = [&parts](const char* key, const QString& value) {
        if (!value.isEmpty()) parts << QLatin1String(key) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    add("cc", message.cc);
    add("bcc", message.bcc);
    add("subject", message.subject);
    if (!parts.isEmpty()) link += QLatin1Char('?') + parts.join(QLatin1Char('&'));
    return link;
}

DesktopMailer::DesktopMailer(QString launcher, int wait) : launcher_(std::move(launcher)), wait_(wait) {}

QStringList DesktopMailer::arguments(const Message& message)
{
    QStringList args;
    if (!message.cc.isEmpty()) args << QStringLiteral("--cc") << message.cc;
    if (!message.bcc.isEmpty()) args << QStringLiteral("--bcc") << message.bcc;
    if (!message.subject.isEmpty()) args << QStringLiteral("--subject") << message.subject;
    if (!message.attachment.isEmpty() && QFileInfo(message.attachment).isFile())
        args << QStringLiteral("--attach") << QFileInfo(message.attachment).absoluteFilePath();
    // The address as a link, so the launcher takes whatever it holds (or none) as the address.
    args << mailtoLink(Message{message.to, {}, {}, {}, {}});
    return args;
}

bool DesktopMailer::compose(const Message& message, QWidget*)
{
    BusyCursor busy;
    // Started and waited for rather than started detached: only its exit status tells whether a
    // mail program took the message, and without one the user must hear of it here, not on a
    // terminal he does not see. Its complaints are read, not left on that terminal.
    auto* launcher = new QProcess;
    launcher->setProcessChannelMode(QProcess::MergedChannels);
    launcher->start(launcher_, arguments(message));
    if (!launcher->waitForStarted()) {
        delete launcher;
        return false;
    }
    if (launcher->waitForFinished(wait_)) {
        const bool handed = launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
        delete launcher;
        return handed;
    }
    // Still running: the mail program it started runs in its place. It is left to run, also after
    // this program ends (a QProcess destroyed would end it), and tidied away when it ends.
    QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
    QObject::connect(launcher, &QProcess::readyRead, launcher, [launcher] { launcher->readAll(); });
    return true;
}

Mailer& mailer()
{
    static DesktopMailer desktop;
    return installed ? *installed : desktop;
}

void setMailer(Mailer* m)
{
    installed = m;
}

}  // namespace mail
