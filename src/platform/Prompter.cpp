#include "platform/Prompter.h"

#include "platform/BusyCursor.h"

#include <QDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace ui {

namespace {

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
        switch (box.exec()) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;  // closed
        }
    }

    int modal(QDialog& dialog) override { return dialog.exec(); }

    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override
    {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent);
        if (!ok) return std::nullopt;
        return f;
    }
};

WidgetPrompter g_widgets;
Prompter* g_current = &g_widgets;

}  // namespace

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

void errorBox(const QString& code, const QString& text)
{
    BusyCursor::clearAll();
    message(QStringLiteral("Eroare:") + code + QStringLiteral("  ") + text, Icon::Exclamation);
}

}  // namespace ui
