// What a screen reader hears of a window's controls, and where Tab takes the focus.

#include "WindowChecks.h"
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

QString nameOf(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// A window as the sheets and the contacts window build theirs: two frames repeating a caption,
// a list box, a typing list box, a box named in code, a grid between two boxes.
struct Window {
    QStandardItemModel model{3, 2};
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    QLineEdit* paperPrice = nullptr;
    QLineEdit* filmPrice = nullptr;
    QComboBox* type = nullptr;
    QComboBox* client = nullptr;
    QLabel* clientLabel = nullptr;
    QLineEdit* code = nullptr;
    QLabel* codeLabel = nullptr;
    QLabel* lastLabel = nullptr;
    QLineEdit* before = nullptr;
    QTableView* grid = nullptr;
    QLineEdit* after = nullptr;

    template <class T>
    T* add(QWidget* parent, QLayout* layout, const char* name, const QString& caption)
    {
        auto* c = new T(parent);
        c->setObjectName(QLatin1String(name));
        lastLabel = new QLabel(caption, parent);
        lastLabel->setBuddy(c);
        layout->addWidget(lastLabel);
        layout->addWidget(c);
        return c;
    }

    Window()
    {
        auto* layout = new QVBoxLayout(w.get());
        for (const char* title : {"Hartie", " Film: "}) {
            auto* frame = new QGroupBox(QLatin1String(title), w.get());
            auto* fl = new QVBoxLayout(frame);
            (paperPrice ? filmPrice : paperPrice) = add<QLineEdit>(frame, fl, "TxtPret", QStringLiteral("- pret:"));
            layout->addWidget(frame);
        }
        type = add<QComboBox>(w.get(), layout, "CmbTipCli", QStringLiteral("&Tip client:"));
        type->addItems({QStringLiteral("Agentie"), QStringLiteral("Client final")});
        client = add<QComboBox>(w.get(), layout, "CmbClient", QStringLiteral("Client:"));
        client->setEditable(true);
        clientLabel = lastLabel;
        code = add<QLineEdit>(w.get(), layout, "TxtClient", QStringLiteral("Cod:"));
        code->setAccessibleName(QStringLiteral("Cod client"));
        codeLabel = lastLabel;
        before = add<QLineEdit>(w.get(), layout, "TxtInainte", QStringLiteral("Inainte:"));
        grid = add<QTableView>(w.get(), layout, "DGContacte", QStringLiteral("Contacte"));
        grid->setModel(&model);
        after = add<QLineEdit>(w.get(), layout, "TxtDupa", QStringLiteral("Dupa:"));
        w->show();
    }
};

}  // namespace

class TstAccessibility : public QObject {
    Q_OBJECT
private slots:
    void shownWindowNamesEachControlOnce();
    void listBoxSpeaksItsNameAndItsText();
    void namesFollowCaptionsOnTheNextShow();
    void tabLeavesTheGridArrowsMoveInside();
    void checkFindsSharedAndMissingNames();
};

void TstAccessibility::shownWindowNamesEachControlOnce()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QCOMPARE(nameOf(f.paperPrice), QStringLiteral("Hartie - pret:"));
    QCOMPARE(nameOf(f.filmPrice), QStringLiteral("Film - pret:"));
    QCOMPARE(nameOf(f.type), QStringLiteral("Tip client:"));
    QCOMPARE(nameOf(f.client), QStringLiteral("Client:"));
    QCOMPARE(nameOf(f.client->lineEdit()), QStringLiteral("Client:"));
    QCOMPARE(nameOf(f.code), QStringLiteral("Cod client"));
    QCOMPARE(nameOf(f.grid), QStringLiteral("Contacte"));
    QCOMPARE(testsupport::unnamedControls(*f.w), QStringList());
}

void TstAccessibility::listBoxSpeaksItsNameAndItsText()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.type);
    QCOMPARE(a->role(), QAccessible::ComboBox);
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("Agentie"));
    f.type->setCurrentIndex(1);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Tip client:"));
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("Client final"));

    // A screen reader opens the list and reads its entries.
    QAccessibleActionInterface* actions = a->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    QVERIFY(!a->state().expanded);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(f.type->view()->isVisible());
    QVERIFY(a->state().expanded);
    QAccessibleInterface* list = a->child(a->childCount() - 1);
    QVERIFY(list);
    QCOMPARE(list->object(), f.type->view());
    QCOMPARE(a->indexOfChild(list), a->childCount() - 1);
    f.type->hidePopup();
}

void TstAccessibility::namesFollowCaptionsOnTheNextShow()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.clientLabel->setText(QStringLiteral("Prospect:"));
    f.codeLabel->setText(QStringLiteral("Cod prospect:"));
    f.w->hide();
    f.w->show();
    QCOMPARE(nameOf(f.client), QStringLiteral("Prospect:"));
    QCOMPARE(nameOf(f.client->lineEdit()), QStringLiteral("Prospect:"));
    QCOMPARE(nameOf(f.code), QStringLiteral("Cod client"));  // set in code: kept
}

void TstAccessibility::tabLeavesTheGridArrowsMoveInside()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.before->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.before);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.grid);
    f.grid->setCurrentIndex(f.model.index(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(f.grid->currentIndex(), f.model.index(1, 1));
    QCOMPARE(QApplication::focusWidget(), f.grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.after);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.before);
}

void TstAccessibility::checkFindsSharedAndMissingNames()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.after->setAccessibleName(QStringLiteral("Cod client"));
    auto* loose = new QComboBox(f.w.get());  // no label, no name
    loose->setObjectName(QStringLiteral("CmbLiber"));
    loose->addItem(QStringLiteral("Tipar offset"));
    loose->show();
    QCOMPARE(testsupport::unnamedControls(*f.w),
             QStringList({QStringLiteral("CmbLiber"), QStringLiteral("TxtClient, TxtDupa: Cod client")}));
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
