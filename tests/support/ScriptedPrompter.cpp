#include "ScriptedPrompter.h"

#include <QDialog>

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
    if (modalHandlers.empty()) return QDialog::Rejected;
    ModalHandler h = std::move(modalHandlers.front());
    modalHandlers.pop_front();
    dialog.show();
    const int result = h(dialog);
    dialog.hide();
    return result;
}

std::optional<QFont> ScriptedPrompter::chooseFont(QWidget*, const QFont&)
{
    ++fontDialogs;
    if (fonts.empty()) return std::nullopt;
    const QFont f = fonts.front();
    fonts.pop_front();
    return f;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Shown& s : shown) out << s.text;
    return out;
}
