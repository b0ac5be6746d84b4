#pragma once
// Working the two follow-up windows (orders to invoice, invoices and their payments) as the
// office does: the window opened and shown, or opened from the CRM hub; rows clicked and ticked,
// headers clicked, keys pressed, boxes typed over; what the database holds read as it is shown.

#include "CrmFixture.h"
#include "TestDb.h"
#include "core/Display.h"
#include "crm/frmCRM.h"
#include "kavro/Windows.h"
#include "platform/Db.h"
#include "shell/Launchers.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

// The helpers are in invtest::work, for a test to take them whole (using namespace) beside its
// own fixture.
namespace invtest::work {

template <class Window>
std::unique_ptr<Window> openWindow()
{
    auto w = std::make_unique<Window>();
    w->Form_Load();
    if (!crmtest::showActive(*w)) qFatal("the window did not come up");
    return w;
}

// The hub opened as the program's start-up registers it, its button (with the caption expected)
// clicked twice: `shown` is the one window of the kind shown, nullptr unless there is exactly one.
template <class Window>
void openFromHub(const char* button, const QString& caption, Window*& shown)
{
    shown = nullptr;
    kavro::registerWindows();
    QVERIFY(launchers::open("frmCRM", nullptr));
    frmCRM* hub = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<frmCRM*>(w); h && h->isVisible()) hub = h;
    QVERIFY(hub);
    auto* b = hub->findChild<QPushButton*>(QLatin1String(button));
    QCOMPARE(b->text().trimmed(), caption);
    for (int i = 0; i < 2; ++i) QTest::mouseClick(b, Qt::LeftButton);
    QList<Window*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Window*>(w); f && f->isVisible()) windows << f;
    QCOMPARE(windows.size(), 1);
    shown = windows.first();
}

template <class Window>
void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window*>(w) || qobject_cast<frmCRM*>(w)) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A list as shown: one column, top to bottom, every page fetched.
inline QStringList listColumn(QTableView* v, int c)
{
    QAbstractItemModel* m = v->model();
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
}

// A click on the tick in front of a row.
inline void clickTick(QAbstractItemView* v, const QRect& row)
{
    QStyle* s = v->style();
    const int x = row.left() + s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1 +
                  s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) / 2;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(x, row.center().y()));
}

inline void clickHeader(QHeaderView* h, int c)
{
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
}

inline QTreeWidget* tree(QWidget& w, const char* name)
{
    return w.findChild<QTreeWidget*>(QLatin1String(name));
}

inline QStringList treeColumn(QWidget& w, const char* name, int c)
{
    QStringList out;
    for (int i = 0; i < tree(w, name)->topLevelItemCount(); ++i) out << tree(w, name)->topLevelItem(i)->text(c);
    return out;
}

// The user clicks the row whose column c reads `text`.
inline void clickTreeRow(QWidget& w, const char* name, const QString& text, int c = 0)
{
    QTreeWidget* t = tree(w, name);
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->text(c) == text) {
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->topLevelItem(i)).center());
            return;
        }
    qFatal("no row %s in %s", qPrintable(text), name);
}

inline QLineEdit* line(QWidget& w, const char* name)
{
    return w.findChild<QLineEdit*>(QLatin1String(name));
}

inline QString text(QWidget& w, const char* name)
{
    return line(w, name)->text();
}

inline QAction* key(QWidget& w, const char* name)
{
    return w.findChild<QToolBar*>("Tb1")->findChild<QAction*>(QLatin1String(name));
}

inline void press(Qt::Key k)
{
    QTest::keyClick(QApplication::focusWidget(), k);
}

inline void option(QWidget& w, const char* name)
{
    QTest::mouseClick(w.findChild<QRadioButton*>(QLatin1String(name)), Qt::LeftButton);
}

// Typed over what the box holds.
inline void typeOver(QWidget* b, const QString& typed)
{
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(b, typed);
}

// Typed over what the focused box holds.
inline void typeOver(const QString& typed)
{
    typeOver(QApplication::focusWidget(), typed);
}

// The user clicks into a box and types over it.
inline void typeInto(QWidget& w, const char* name, const QString& typed)
{
    QLineEdit* b = line(w, name);
    QTest::mouseClick(b, Qt::LeftButton);
    typeOver(b, typed);
}

// The first value the statement reads, as a window shows it; "<none>" when it reads no row.
inline QString stored(testsupport::TestDb& t, const QString& sql)
{
    db::Query q(t.fixture(), sql);
    q.exec();
    if (!q.next()) return QStringLiteral("<none>");
    return core::displayText(q.value(0).typeId() == QMetaType::QString ? core::ValueKind::Text : core::ValueKind::Number,
                             q.value(0));
}

}  // namespace invtest::work
