#pragma once
// Working a window as the user does: a control found by its name, clicked (an option or a tick
// on its mark), and an item of a list box picked (the list opened, the item reached and Enter
// pressed in it).

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace testsupport {

template <typename T = QWidget>
T* control(QWidget& w, const QString& name)
{
    auto* c = w.findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
}

inline void clickOn(QWidget& w, const QString& name)
{
    QWidget* c = control(w, name);
    const bool marked = qobject_cast<QRadioButton*>(c) || qobject_cast<QCheckBox*>(c);
    QTest::mouseClick(c, Qt::LeftButton, {}, marked ? QPoint(qMin(8, c->width() / 2), c->height() / 2) : QPoint());
}

inline void pickItem(QComboBox* box, const QString& text)
{
    const int at = box->findText(text);
    if (at < 0) qFatal("no item %s in %s", qPrintable(text), qPrintable(box->objectName()));
    box->showPopup();
    QAbstractItemView* list = box->view();
    list->setCurrentIndex(list->model()->index(at, box->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
}

}  // namespace testsupport
