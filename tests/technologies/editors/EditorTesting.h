#pragma once
// Working a price-table editor as a user does: rows put in by the fixture, boxes typed into, list
// rows clicked (the lists read in pages: a row beyond those read is scrolled to), pages chosen, toolbar keys pressed; and what is stored, read back.

#include "ScriptedPrompter.h"
#include "Statements.h"
#include "TestDb.h"
#include "core/Session.h"
#include "schema/Catalogue.h"
#include "technologies/editors/EditorConfigs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTableView>

namespace editortest {

using testsupport::TestDb;
using editors::Scope;

inline const QString kYear = QStringLiteral("2025");
inline const Scope kScope{QStringLiteral("S1"), kYear};

inline void prepare(TestDb& t)
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima SRL"});
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S2", "A doua SRL"});
    db::Query(f, "INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({"ADMIN", kYear, "S1"});
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

// One row, columns by name.
inline void put(TestDb& t, const QString& table, const QVariantMap& row)
{
    QStringList marks;
    for (int i = 0; i < row.size(); ++i) marks << "?";
    db::Query q(t.fixture(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, QStringList(row.keys()).join(", "), marks.join(", ")));
    int at = 0;
    for (const QVariant& v : row) q.bind(at++, v);
    q.run();
}

// The rows of a table (of the company and year when it keeps them so), as "a|b|c" in the
// columns' order, each value read as the boxes show it.
inline QStringList stored(TestDb& t, const QString& table, const QStringList& columns, const QString& company = "S1")
{
    const db::TableDef* def = schema::table(table);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(", "), table);
    if (def->yearly) sql += " WHERE societate=? AND ex_fin=?";
    db::Query q(t.fixture(), sql + " ORDER BY " + columns.join(", "));
    if (def->yearly) q.bind(0, company).bind(1, kYear);
    q.run();
    QStringList out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) row << values::toText(*def->column(columns[i]), q.value(i));
        out << row.join('|');
    }
    return out;
}

inline bool showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

inline QString focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Typed box after box from the one with the focus, Enter moving on; an empty text only passes.
inline void typeRow(const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        QTest::keyClicks(QApplication::focusWidget(), texts[i]);
        if (i + 1 < texts.size()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
}

// The box gets the focus and what it holds is typed over.
inline void retype(QWidget& w, const QString& box, const QString& text)
{
    auto* e = w.findChild<QLineEdit*>(box);
    QVERIFY2(e && e->isEnabled(), qPrintable(box));
    e->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, text);
}

inline QString text(QWidget& w, const QString& box)
{
    return w.findChild<QLineEdit*>(box)->text();
}

inline QTableView* list(QWidget& w, const QString& name)
{
    return w.findChild<QTableView*>(name);
}

// What the list holds, every page read as the user scrolls to its end.
inline QAbstractItemModel* rowsOf(QTableView* l)
{
    QAbstractItemModel* m = l->model();
    while (m->canFetchMore({})) m->fetchMore({});
    return m;
}

inline QString cell(QTableView* l, int row, int column)
{
    return l->model()->index(row, column).data().toString();
}

inline void clickRow(QTableView* l, int row)
{
    const QModelIndex at = rowsOf(l)->index(row, 0);
    QVERIFY2(at.isValid(), qPrintable(QStringLiteral("%1: no row %2").arg(l->objectName()).arg(row)));
    l->scrollTo(at);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(at).center());
}

inline int rowOf(QTableView* l, const QString& first)
{
    QAbstractItemModel* m = rowsOf(l);
    for (int i = 0; i < m->rowCount(); ++i)
        if (cell(l, i, 0) == first) return i;
    return -1;
}

inline QStringList listed(QTableView* l)
{
    QAbstractItemModel* m = rowsOf(l);
    QStringList out;
    for (int i = 0; i < m->rowCount(); ++i) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c) row << cell(l, i, c);
        out << row.join('|');
    }
    return out;
}

inline void choose(QWidget& w, const QString& option)
{
    auto* b = w.findChild<QRadioButton*>(option);
    QVERIFY2(b, qPrintable(option));
    QTest::mouseClick(b, Qt::LeftButton);
}

template <typename Editor>
inline void press(Editor& w, const char* key)
{
    w.action(QLatin1String(key))->trigger();
}

inline QStringList headers(QTableView* l)
{
    QStringList out;
    for (int c = 0; c < l->model()->columnCount(); ++c) out << l->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

using testsupport::Statements;

}  // namespace editortest
