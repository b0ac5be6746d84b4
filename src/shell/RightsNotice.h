#pragma once
// A window that leaves commands disabled for the user's rights says so, once, in one message that
// names those commands and the rights that disable them: a greyed command is never left unexplained.

#include <QStringList>

#include <optional>

class QObject;
class QWidget;

namespace rightsnotice {

// Why, by the user's rights row (nothing: he has none).
QString byAccessCode(const QString& user, const std::optional<QString>& code);
// Why, by the type of his agent mark in a company and year.
QString byMark(const QString& user, const QString& type, const QString& company, const QString& year);

// A command as the message names it: its caption in quotes, without mnemonic or padding.
QString command(const QString& caption);
// The caption of a button, menu item, check box or option, or of the label a box is the buddy of.
QString command(const QObject* control);

// The whole message: why, then the commands.
QString text(const QString& why, const QStringList& commands);

// Shows the message for the commands the window has not told yet; nothing when there are none.
void tell(QWidget* window, const QString& why, const QStringList& commands);

}  // namespace rightsnotice
