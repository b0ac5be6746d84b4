#pragma once
// A client or prospect chosen in a window's party box as the user does: click, type, wait for the
// list the database sends, take a match with the keys.

#include "CrmFixture.h"
#include "crm/PartyPicker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace crmtest {

inline crm::PartyPicker* partyBox(QWidget& w)
{
    auto* box = w.findChild<crm::PartyPicker*>("CmbClient");
    if (!box) qFatal("no party box");
    return box;
}

// The names in the list under the party box, while one is up.
inline QStringList listed()
{
    auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    QStringList out;
    if (list)
        for (int r = 0; r < list->model()->rowCount(); ++r) out << list->model()->index(r, 0).data().toString();
    return out;
}

// The user clicks into the party box and types over what it shows.
inline void typeParty(QWidget& w, const QString& typed)
{
    if (!w.isActiveWindow()) QVERIFY(showActive(w));
    QTest::mouseClick(partyBox(w)->lineEdit(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), partyBox(w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // Key by key, letters beyond Latin-1 (ă, ș, ț) included.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// Typed, and once the list is up its `nth` match taken with the arrows and Enter, which go to
// the list while it is up.
inline void chooseParty(QWidget& w, const QString& typed, int nth = 0)
{
    typeParty(w, typed);
    QTRY_VERIFY(!listed().isEmpty());
    for (int i = 0; i <= nth; ++i) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QVERIFY(!QApplication::activePopupWidget());
}

// Typed and Enter pressed at once, before any list comes up.
inline void typeAndEnter(QWidget& w, const QString& typed)
{
    typeParty(w, typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// What the party box lists when opened with nothing typed.
inline QStringList offered(QWidget& w)
{
    typeParty(w, QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    const QStringList out = listed();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    return out;
}

}  // namespace crmtest
