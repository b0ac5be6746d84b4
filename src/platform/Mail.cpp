#include "platform/Mail.h"

#include <QDesktopServices>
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

bool DesktopMailer::compose(const Message& message, QWidget*)
{
    if (!message.attachment.isEmpty() && QFileInfo(message.attachment).isFile()) {
        QStringList args;
        if (!message.cc.isEmpty()) args << QStringLiteral("--cc") << message.cc;
        if (!message.bcc.isEmpty()) args << QStringLiteral("--bcc") << message.bcc;
        if (!message.subject.isEmpty()) args << QStringLiteral("--subject") << message.subject;
        args << QStringLiteral("--attach") << QFileInfo(message.attachment).absoluteFilePath();
        if (!message.to.trimmed().isEmpty()) args << message.to.trimmed();
        if (QProcess::startDetached(QStringLiteral("xdg-email"), args)) return true;
    }
    return QDesktopServices::openUrl(QUrl(mailtoLink(message), QUrl::StrictMode));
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
