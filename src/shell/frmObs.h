#pragma once
// A larger box for the observations of the window that opens it. OK writes the text back into
// that window's box; the window saves it with its own record. Closing the editor discards the edit.

#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

class frmObs : public QDialog {
    Q_OBJECT
public:
    // `box` is the caller's observations box, `maxLength` the most it may hold.
    frmObs(QLineEdit* box, int maxLength, QWidget* parent = nullptr);
    frmObs(QPlainTextEdit* box, int maxLength, QWidget* parent = nullptr);
    frmObs(QTextEdit* box, int maxLength, QWidget* parent = nullptr);

    // Opens the editor modally on `box`; true when OK wrote the text back.
    template <typename Box>
    static bool edit(Box* box, int maxLength, QWidget* parent = nullptr)
    {
        frmObs editor(box, maxLength, parent);
        return editor.runModal();
    }

public slots:
    void Ok_Click();

private:
    frmObs(std::function<QString()> read, std::function<void(const QString&)> write, int maxLength,
           QWidget* parent);
    void Form_Load();
    bool runModal();
    void limitTyping();

    std::function<QString()> read_;
    std::function<void(const QString&)> write_;
    int maxLength_;
    QPlainTextEdit* TxtObs;
    QPushButton* Ok;
    QString last_;  // TxtObs before the latest change: what was typed is the difference
    bool trimming_ = false;
};
