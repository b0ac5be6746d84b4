// What a screen reader hears of a window's controls, and where Tab takes the focus.

#include "Picking.h"
#include "WindowChecks.h"
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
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
    QToolBar* toolbar = nullptr;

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
        toolbar = new QToolBar(w.get());
        toolbar->addAction(QStringLiteral("Adaugare"));
        layout->addWidget(toolbar);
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
        code->setAccessibleName(QStringLiteral("Client Cod:"));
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
    void listBoxReportsItsItemEveryWay();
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
    QCOMPARE(nameOf(f.code), QStringLiteral("Client Cod:"));
    QCOMPARE(nameOf(f.grid), QStringLiteral("Contacte"));
    // The toolbar's button for the keys that do not fit, which readers list even while hidden.
    QCOMPARE(nameOf(f.toolbar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))),
             QStringLiteral("Alte butoane"));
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

namespace {

// What a reader from outside gets of a list box's current item: its value, its text interface's
// text, and the item its list reports selected.
QStringList reported(QComboBox* box)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    QAccessibleTextInterface* text = a->textInterface();
    QAccessibleInterface* list = a->child(a->childCount() - 1);
    QStringList selected;
    if (list && list->object() == box->view() && list->tableInterface())
        for (QAccessibleInterface* cell : list->tableInterface()->selectedCells())
            selected << cell->text(QAccessible::Name);
    return {a->text(QAccessible::Name), a->text(QAccessible::Value),
            text ? text->text(0, text->characterCount()) : QStringLiteral("(no text interface)"),
            selected.join(QLatin1Char('|'))};
}

}  // namespace

// A reader that knows no value (AT-SPI under Qt 6.4 reads a list box's text interface or its
// list's selected item) hears the item chosen, however it was chosen.
void TstAccessibility::listBoxReportsItsItemEveryWay()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    const QString name = QStringLiteral("Tip client:");
    QCOMPARE(reported(f.type), QStringList({name, "Agentie", "Agentie", "Agentie"}));

    f.type->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.type);
    QTest::keyClick(f.type, Qt::Key_Down);
    QCOMPARE(f.type->currentText(), QStringLiteral("Client final"));
    QCOMPARE(reported(f.type), QStringList({name, "Client final", "Client final", "Client final"}));

    testsupport::pickItem(f.type, QStringLiteral("Agentie"));
    QTRY_VERIFY(!f.type->view()->isVisible());
    QCOMPARE(reported(f.type), QStringList({name, "Agentie", "Agentie", "Agentie"}));

    // Opened, the highlight moved and the list closed with Escape: the item stays the one chosen.
    f.type->showPopup();
    QTRY_VERIFY(f.type->view()->isVisible());
    QTest::keyClick(f.type->view(), Qt::Key_Down);
    QTest::keyClick(f.type->view(), Qt::Key_Escape);
    QTRY_VERIFY(!f.type->view()->isVisible());
    QCOMPARE(reported(f.type), QStringList({name, "Agentie", "Agentie", "Agentie"}));

    f.type->setCurrentIndex(-1);
    QCOMPARE(reported(f.type), QStringList({name, "", "", ""}));
    QSignalSpy activated(f.type, &QComboBox::activated);
    testsupport::pickItem(f.type, QStringLiteral("Client final"));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(reported(f.type), QStringList({name, "Client final", "Client final", "Client final"}));

    // An editable one reports what is typed in it.
    f.client->addItems({QStringLiteral("Alfa"), QStringLiteral("Beta")});
    f.client->setCurrentIndex(1);
    QCOMPARE(reported(f.client), QStringList({"Client:", "Beta", "Beta", "Beta"}));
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
    QCOMPARE(nameOf(f.code), QStringLiteral("Client Cod:"));  // set in code: kept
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

namespace {

// Qt's own interface of a list box, which tells no value.
QAccessibleInterface* valuelessListBox(const QString&, QObject* object)
{
    auto* box = qobject_cast<QComboBox*>(object);
    if (!box || box->objectName() != QLatin1String("CmbFaraValoare")) return nullptr;
    return new QAccessibleWidget(box, QAccessible::ComboBox);
}

}  // namespace

void TstAccessibility::checkFindsSharedAndMissingNames()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.after->setAccessibleName(QStringLiteral("Client Cod:"));
    f.before->setAccessibleName(QStringLiteral("Inainte"));  // the caption less its colon
    f.paperPrice->setAccessibleName(QStringLiteral("Hartie - pret"));
    auto* loose = new QComboBox(f.w.get());  // no label, no name
    loose->setObjectName(QStringLiteral("CmbLiber"));
    loose->addItem(QStringLiteral("Tipar offset"));
    loose->show();
    QAccessible::installFactory(valuelessListBox);
    auto* valueless = new QComboBox(f.w.get());
    valueless->setObjectName(QStringLiteral("CmbFaraValoare"));
    valueless->setAccessibleName(QStringLiteral("Culori"));
    valueless->addItem(QStringLiteral("4+0"));
    valueless->show();
    (new QToolBar(f.w.get()))->show();  // shown since: its own button has no name yet
    QStringList found = testsupport::unnamedControls(*f.w);
    QAccessible::removeFactory(valuelessListBox);
    found.sort();
    QCOMPARE(found, QStringList({"CmbFaraValoare (no value)", "CmbLiber", "TxtClient, TxtDupa: Client Cod:",
                                 "TxtDupa (\"Client Cod:\" for \"Dupa:\")", "TxtInainte (\"Inainte\" for \"Inainte:\")",
                                 "TxtPret (\"Hartie - pret\" for \"- pret:\")", "qt_toolbar_ext_button"}));
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
