#pragma once
// An item of a list box picked as the user does: the list opened, the item reached and Enter
// pressed in it.

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace testsupport {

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
