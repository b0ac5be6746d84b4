#pragma once
// Enter moves the focus to the next control, in the windows where the shop is used to it.

#include <QObject>

class QWidget;

class EnterAsTab : public QObject {
    Q_OBJECT
public:
    // Watches every child of the window (boxes and buttons alike) for Enter.
    static void install(QWidget* window);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    explicit EnterAsTab(QWidget* window);
    QWidget* window_;
};
