#pragma once
// Enter moves the focus to the next control, in the windows where the shop is used to it. A
// button keeps its own meaning: Enter on it presses it.

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

class EnterAsTab : public QObject {
    Q_OBJECT
public:
    // Watches every child of the window (boxes and buttons alike) for Enter.
    static EnterAsTab* install(QWidget* window);
    // Enter in `box` presses `button` instead of moving on: the last box of a short form.
    void pressOnEnter(QWidget* box, QAbstractButton* button);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    explicit EnterAsTab(QWidget* window);
    QWidget* window_;
    QPointer<QWidget> lastBox_;
    QPointer<QAbstractButton> lastButton_;
};
