#include "platform/TypingLimit.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace ui {

namespace {

class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* box, int length) : QValidator(box), box_(box), length_(length), before_(box->text())
    {
        // What the box held before an edit: its text after every change that stood.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { before_ = t; });
    }

    State validate(QString& input, int&) const override
    {
        // A text the program writes leaves no edit to undo; only the user's edits are weighed.
        if (box_ && box_->isUndoAvailable() && input.size() > length_ && input.size() > before_.size()) return Invalid;
        return Acceptable;
    }

    int length() const { return length_; }

private:
    QPointer<QLineEdit> box_;
    int length_;
    QString before_;
};

}  // namespace

void limitTyping(QLineEdit* box, int length)
{
    if (length <= 0) return;
    const QValidator* before = box->validator();
    box->setValidator(new TypingLimit(box, length));
    if (dynamic_cast<const TypingLimit*>(before)) delete before;
}

int typingLimit(const QLineEdit* box)
{
    const auto* limit = dynamic_cast<const TypingLimit*>(box->validator());
    return limit ? limit->length() : 0;
}

}  // namespace ui
