/*
 * Edits a copy of the text held by another window's box. The three public constructors turn their
 * box into a read and a write function and pass both to the private constructor, which builds the
 * controls, connects the signals and loads the text. Changes made afterwards go through
 * limitTyping, which cuts what exceeds the limit and keeps the result in last_ for the next
 * comparison. Ok_Click alone writes back, so closing the dialog in another way leaves the caller's
 * box as it was.
 */
#include "shell/frmObs.h"

#include "platform/Prompter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

// The lambdas hold QPointers: if the box is destroyed while the editor is open, reading gives an
// empty string and writing does nothing. The box must exist at this point, as its own maxLength is
// read here.
frmObs::frmObs(QLineEdit* box, int maxLength, QWidget* parent)
    : frmObs(
          [b = QPointer<QLineEdit>(box)] { return b ? b->text() : QString(); },
          [b = QPointer<QLineEdit>(box)](const QString& t) { if (b) b->setText(t); },
          // The box would cut what it cannot hold without a word.
          std::min(maxLength, box->maxLength()), parent)
{
}

frmObs::frmObs(QPlainTextEdit* box, int maxLength, QWidget* parent)
    : frmObs(
          [b = QPointer<QPlainTextEdit>(box)] { return b ? b->toPlainText() : QString(); },
          [b = QPointer<QPlainTextEdit>(box)](const QString& t) { if (b) b->setPlainText(t); },
          maxLength, parent)
{
}

frmObs::frmObs(QTextEdit* box, int maxLength, QWidget* parent)
    : frmObs(
          [b = QPointer<QTextEdit>(box)] { return b ? b->toPlainText() : QString(); },
          [b = QPointer<QTextEdit>(box)](const QString& t) { if (b) b->setPlainText(t); },
          maxLength, parent)
{
}

frmObs::frmObs(std::function<QString()> read, std::function<void(const QString&)> write,
               int maxLength, QWidget* parent)
    : QDialog(parent), read_(std::move(read)), write_(std::move(write)),
      maxLength_(maxLength)
{
    setObjectName(QStringLiteral("frmObs"));
    setWindowTitle(QStringLiteral("Observatii (max. %1 caractere)").arg(maxLength_));

    TxtObs = new QPlainTextEdit(this);
    TxtObs->setObjectName(QStringLiteral("TxtObs"));
    TxtObs->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtObs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtObs->setMinimumSize(420, 200);
    TxtObs->setAccessibleName(QStringLiteral("Observatii"));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    Ok = new QPushButton(QStringLiteral("OK"), frame);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setAutoDefault(false);  // Enter starts a new line in the box
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addStretch();
    frameLayout->addWidget(Ok);
    frameLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TxtObs, 1);
    layout->addWidget(frame);

    connect(Ok, &QPushButton::clicked, this, &frmObs::Ok_Click);
    connect(TxtObs, &QPlainTextEdit::textChanged, this, &frmObs::limitTyping);
    Form_Load();
}

void frmObs::Form_Load()
{
    // The text comes in whole, even one longer than the limit: nothing stored is cut here.
    trimming_ = true;
    TxtObs->setPlainText(read_());
    trimming_ = false;
    // Read back from the box and not from read_(), because the box may give line ends in another
    // form and limitTyping compares with what the box returns.
    last_ = TxtObs->toPlainText();
    TxtObs->moveCursor(QTextCursor::End);
}

void frmObs::limitTyping()
{
    if (trimming_) return;
    const QString now = TxtObs->toPlainText();
    const qsizetype excess = now.size() - maxLength_;
    if (excess > 0) {
        // Only what was just typed or pasted is cut, from its end: typing stops at the limit.
        qsizetype prefix = 0;
        // The common start and end of the old and new text leave the inserted part between them.
        // With a limit of 5, "abcd" becoming "abXYcd" gives prefix 2, suffix 2, insertedEnd 4 and
        // excess 1, so keepEnd is 3 and only "Y" goes.
        while (prefix < last_.size() && prefix < now.size() && last_[prefix] == now[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // The suffix may use only what the prefix left over, or repeated letters would be counted
        // twice: "aa" becoming "aaa" gives prefix 2 and suffix 0.
        while (suffix < last_.size() - prefix && suffix < now.size() - prefix &&
               last_[last_.size() - 1 - suffix] == now[now.size() - 1 - suffix])
            ++suffix;
        const qsizetype insertedEnd = now.size() - suffix;
        // The cut never exceeds the insertion. A stored text of 8 under a limit of 5 stays at 8
        // when one character is typed, and a deletion from it cuts nothing.
        qsizetype keepEnd = insertedEnd - std::min(excess, insertedEnd - prefix);
        // A cut between the halves of a surrogate pair would leave a broken character, so the
        // whole pair goes.
        if (keepEnd > 0 && keepEnd < now.size() && now[keepEnd].isLowSurrogate()) --keepEnd;
        if (keepEnd < insertedEnd) {
            // Removing the text emits textChanged again; the flag makes that nested call return at
            // once.
            trimming_ = true;
            QTextCursor c(TxtObs->document());
            c.setPosition(int(keepEnd));
            c.setPosition(int(insertedEnd), QTextCursor::KeepAnchor);
            c.removeSelectedText();
            TxtObs->setTextCursor(c);
            trimming_ = false;
        }
    }
    last_ = TxtObs->toPlainText();
}

bool frmObs::runModal()
{
    return ui::modal(*this) == QDialog::Accepted;
}

void frmObs::Ok_Click()
{
    write_(TxtObs->toPlainText());
    accept();
}
