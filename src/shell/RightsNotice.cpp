/*
 * Builds and shows the message that explains disabled commands. A caller gets the reason from
 * byAccessCode or byMark and the names from command, then passes both to tell, which remembers on
 * the window itself what was already told.
 */
#include "shell/RightsNotice.h"

#include "platform/Prompter.h"
#include "shell/UserAdmin.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace rightsnotice {

namespace {

const char* const kTold = "kavroRightsTold";

// "A - Agent" for a known code, the code itself otherwise.
QString rightName(const QString& code)
{
    // The separator is part of the match, so code "A" finds "A - Agent" but not an item whose
    // longer code merely starts with A.
    for (const QString& item : useradmin::rightItems())
        if (item.startsWith(code + QStringLiteral(" - "))) return item;
    return code;
}

}  // namespace

QString byAccessCode(const QString& user, const std::optional<QString>& code)
{
    if (!code || code->trimmed().isEmpty())
        return QStringLiteral("Utilizatorul %1 nu are drepturi atribuite in \"Administrare utilizatori\"").arg(user);
    return QStringLiteral("Utilizatorul %1 are drepturile \"%2\"").arg(user, rightName(code->trimmed()));
}

QString byMark(const QString& user, const QString& type, const QString& company, const QString& year)
{
    return QStringLiteral("Utilizatorul %1 are in societatea %2, anul %3, marca de tip \"%4\"")
        .arg(user, company, year, rightName(type.trimmed()));
}

QString command(const QString& caption)
{
    QString c = caption;
    c.remove(QLatin1Char('&'));
    // Trimmed before the colon test, since a trailing blank would hide the colon: "&Client: "
    // becomes "Client" in quotes.
    c = c.trimmed();
    if (c.endsWith(QLatin1Char(':'))) c.chop(1);
    return QLatin1Char('"') + c.trimmed() + QLatin1Char('"');
}

QString command(const QObject* control)
{
    if (auto* a = qobject_cast<const QAction*>(control)) return command(a->text());
    // A button without text, such as one with only an icon, falls through to the label and
    // accessible name below.
    if (auto* b = qobject_cast<const QAbstractButton*>(control); b && !b->text().trimmed().isEmpty())
        return command(b->text());
    if (auto* w = qobject_cast<const QWidget*>(control)) {
        // The search starts at the top window because the label may sit in another container than
        // its box.
        for (const QLabel* l : w->window()->findChildren<QLabel*>())
            if (l->buddy() == w) return command(l->text());
        if (!w->accessibleName().trimmed().isEmpty()) return command(w->accessibleName());
    }
    return command(control ? control->objectName() : QString());
}

QString text(const QString& why, const QStringList& commands)
{
    return why + QStringLiteral("; de aceea nu poate folosi in aceasta fereastra: ") +
           commands.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void tell(QWidget* window, const QString& why, const QStringList& commands)
{
    QStringList told = window->property(kTold).toStringList();
    QStringList fresh;
    // Skips commands told earlier and repeats within this list, so a command shared by two
    // controls is named once.
    for (const QString& c : commands)
        if (!told.contains(c) && !fresh.contains(c)) fresh << c;
    if (fresh.isEmpty()) return;
    told << fresh;
    // Recorded before the message appears, so another call while it is open does not name the same
    // commands again.
    window->setProperty(kTold, told);
    ui::message(text(why, fresh), ui::Icon::Information, QString(), ui::Buttons::Ok, window);
}

}  // namespace rightsnotice
