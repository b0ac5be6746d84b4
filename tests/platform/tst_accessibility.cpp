// What a screen reader hears of a window's controls, and where Tab takes the focus.

#include "Picking.h"
#include "ScriptedPrompter.h"
#include "WindowChecks.h"
#include "platform/Accessibility.h"
#include "platform/LongWork.h"
#include "platform/Prompter.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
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

// A window as the main window, the settings and the registers build theirs: captions padded with
// blanks, options and toolbar keys repeating theirs from frame to frame, an option named like a
// list, a button named like a command of the menu bar.
struct Repeats {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    QMenuBar* bar = nullptr;
    QMenu* utilities = nullptr;
    QPushButton* parameters = nullptr;
    QPushButton* exit = nullptr;
    QPushButton* save = nullptr;
    QList<QRadioButton*> yes, no;
    QList<QWidget*> adds;
    QList<QGroupBox*> frames;
    QRadioButton* film = nullptr;
    QTableView* filmList = nullptr;
    QLabel* title = nullptr;
    QLabel* total = nullptr;
    QGroupBox* optional = nullptr;
    QWidget* panel = nullptr;  // the frame's area, no name of its own

    Repeats()
    {
        auto* layout = new QVBoxLayout(w.get());
        bar = new QMenuBar(w.get());
        utilities = bar->addMenu(QStringLiteral("Utilitare   "));
        utilities->addAction(QStringLiteral("Inceput de an"));
        bar->addAction(QStringLiteral("Iesire"));
        layout->setMenuBar(bar);
        parameters = new QPushButton(QStringLiteral("        PARAMETRI"), w.get());
        exit = new QPushButton(QStringLiteral("Iesire"), w.get());
        save = new QPushButton(QStringLiteral("&Salvare"), w.get());
        for (QWidget* b : {parameters, exit, save}) layout->addWidget(b);
        for (const char* title : {" Atentionare agent: ", " Afisare dialog imprimare: "}) {
            auto* frame = new QGroupBox(QLatin1String(title), w.get());
            frames << frame;
            auto* fl = new QHBoxLayout(frame);
            yes << new QRadioButton(QStringLiteral("Da"), frame);
            no << new QRadioButton(QStringLiteral("Nu"), frame);
            auto* toolbar = new QToolBar(frame);
            adds << toolbar->widgetForAction(toolbar->addAction(QStringLiteral("Adaugare")));
            for (QWidget* c : {static_cast<QWidget*>(yes.last()), static_cast<QWidget*>(no.last()),
                               static_cast<QWidget*>(toolbar)})
                fl->addWidget(c);
            layout->addWidget(frame);
        }
        film = new QRadioButton(QStringLiteral("Film"), w.get());
        filmList = new QTableView(w.get());
        filmList->setAccessibleName(QStringLiteral("Film"));
        layout->addWidget(film);
        layout->addWidget(filmList);
        title = new QLabel(QStringLiteral(" productie publicitara"), w.get());
        total = new QLabel(QStringLiteral("<b>  Total:  </b>"), w.get());
        optional = new QGroupBox(QStringLiteral("  Livrare  "), w.get());
        optional->setCheckable(true);
        panel = new QWidget(optional);
        (new QVBoxLayout(optional))->addWidget(panel);
        for (QWidget* c : {static_cast<QWidget*>(title), static_cast<QWidget*>(total), static_cast<QWidget*>(optional)})
            layout->addWidget(c);
        w->show();
    }
};

}  // namespace

class TstAccessibility : public QObject {
    Q_OBJECT
private slots:
    void shownWindowNamesEachControlOnce();
    void paddedAndRepeatedCaptionsAreNamedOnce();
    void listBoxSpeaksItsNameAndItsText();
    void listBoxReportsItsItemEveryWay();
    void namesFollowCaptionsOnTheNextShow();
    void tabLeavesTheGridArrowsMoveInside();
    void checkFindsSharedAndMissingNames();
    void windowClosedUnderItsModalOne_data();
    void windowClosedUnderItsModalOne();
    void windowClosedUnderLongWork();
};

void TstAccessibility::shownWindowNamesEachControlOnce()
{
    Window f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QCOMPARE(nameOf(f.paperPrice), QStringLiteral("Hartie - pret:"));
    QCOMPARE(nameOf(f.filmPrice), QStringLiteral("Film - pret:"));
    QCOMPARE(nameOf(f.type), QStringLiteral("Tip client:"));
    QCOMPARE(nameOf(f.client), QStringLiteral("Client:"));
    QCOMPARE(nameOf(f.client->lineEdit()), QStringLiteral("Client: (text)"));
    QCOMPARE(nameOf(f.code), QStringLiteral("Client Cod:"));
    QCOMPARE(nameOf(f.grid), QStringLiteral("Contacte"));
    // The toolbar's button for the keys that do not fit, which readers list even while hidden.
    QCOMPARE(nameOf(f.toolbar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))),
             QStringLiteral("Alte butoane"));
    QCOMPARE(testsupport::unnamedControls(*f.w), QStringList());
}

void TstAccessibility::paddedAndRepeatedCaptionsAreNamedOnce()
{
    Repeats f;
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QCOMPARE(nameOf(f.parameters), QStringLiteral("PARAMETRI"));
    QCOMPARE(nameOf(f.exit), QStringLiteral("Butonul Iesire"));
    QCOMPARE(nameOf(f.save), QStringLiteral("Salvare"));
    QCOMPARE(nameOf(f.yes[0]), QStringLiteral("Atentionare agent Da"));
    QCOMPARE(nameOf(f.no[1]), QStringLiteral("Afisare dialog imprimare Nu"));
    QCOMPARE(nameOf(f.adds[0]), QStringLiteral("Atentionare agent Adaugare"));
    QCOMPARE(nameOf(f.adds[1]), QStringLiteral("Afisare dialog imprimare Adaugare"));
    QCOMPARE(nameOf(f.film), QStringLiteral("Optiunea Film"));
    QCOMPARE(nameOf(f.filmList), QStringLiteral("Film"));
    // The menu bar's commands, trimmed, and still a menu to open.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(f.bar);
    QCOMPARE(bar->childCount(), 2);
    QAccessibleInterface* utilities = bar->child(0);
    QCOMPARE(utilities->role(), QAccessible::MenuItem);
    QCOMPARE(utilities->text(QAccessible::Name), QStringLiteral("Utilitare"));
    QCOMPARE(utilities->parent()->object(), f.bar);
    QCOMPARE(utilities->child(0)->object(), f.utilities);
    QCOMPARE(bar->indexOfChild(utilities), 0);
    QVERIFY(utilities->rect().intersects(bar->rect()));
    QCOMPARE(utilities->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::showMenuAction()});
    QCOMPARE(bar->child(1)->text(QAccessible::Name), QStringLiteral("Iesire"));
    // Frames and labels by their captions trimmed, rich text as read; a frame with a tick is still one.
    QCOMPARE(nameOf(f.frames[0]), QStringLiteral("Atentionare agent:"));
    QCOMPARE(nameOf(f.title), QStringLiteral("productie publicitara"));
    QCOMPARE(nameOf(f.total), QStringLiteral("Total:"));
    QCOMPARE(nameOf(f.optional), QStringLiteral("Livrare"));
    QAccessibleInterface* optional = QAccessible::queryAccessibleInterface(f.optional);
    QCOMPARE(optional->role(), QAccessible::CheckBox);
    QVERIFY(optional->state().checkable && optional->state().checked);
    optional->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!f.optional->isChecked());
    QCOMPARE(QAccessible::queryAccessibleInterface(f.frames[0])->role(), QAccessible::Grouping);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.title)->role(), QAccessible::StaticText);
    // What lies in a titled frame without a name of its own is read by the frame's title,
    // trimmed: a panel, a toolbar.
    QCOMPARE(nameOf(f.panel), QStringLiteral("Livrare"));
    QCOMPARE(QAccessible::queryAccessibleInterface(f.panel)->role(), QAccessible::Client);
    QCOMPARE(nameOf(f.adds[0]->parentWidget()), QStringLiteral("Atentionare agent:"));
    QCOMPARE(QAccessible::queryAccessibleInterface(f.adds[0]->parentWidget())->role(), QAccessible::ToolBar);
    // A name set on a frame or a label is read trimmed too.
    f.frames[1]->setAccessibleName(QStringLiteral(" Afisare dialog "));
    QCOMPARE(nameOf(f.frames[1]), QStringLiteral("Afisare dialog"));
    f.title->setAccessibleName(QStringLiteral("  Productie  "));
    QCOMPARE(nameOf(f.title), QStringLiteral("Productie"));
    QCOMPARE(testsupport::unnamedControls(*f.w), QStringList());
    f.frames[1]->setAccessibleName({});
    f.title->setAccessibleName({});
    // A label's name follows its text at once, shown or not.
    f.total->setText(QStringLiteral("  Total: 120  "));
    QCOMPARE(nameOf(f.total), QStringLiteral("Total: 120"));

    // A caption Qt reads as it stands is Qt's to read, as it changes; a button no longer
    // repeating a name goes by its caption again on the next show.
    f.save->setText(QStringLiteral("Modificare"));
    QCOMPARE(nameOf(f.save), QStringLiteral("Modificare"));
    f.yes[1]->setText(QStringLiteral("Intotdeauna"));
    f.w->hide();
    f.w->show();
    QCOMPARE(nameOf(f.yes[1]), QStringLiteral("Intotdeauna"));
    QCOMPARE(nameOf(f.yes[0]), QStringLiteral("Da"));
    QCOMPARE(nameOf(f.no[0]), QStringLiteral("Atentionare agent Nu"));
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
    QCOMPARE(nameOf(f.client->lineEdit()), QStringLiteral("Prospect: (text)"));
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
    auto* padded = new QPushButton(QStringLiteral("Salvare"), f.w.get());
    padded->setObjectName(QStringLiteral("CmdSalvare"));
    padded->setAccessibleName(QStringLiteral("  Salvare"));
    padded->show();
    for (const char* name : {"OptDa_0", "OptDa_1"}) {  // options alike, no frame between them
        auto* option = new QRadioButton(QStringLiteral("Da"), f.w.get());
        option->setObjectName(QLatin1String(name));
        option->setAccessibleName(QStringLiteral("Da"));
        option->show();
    }
    auto* bar = new QMenuBar(f.w.get());
    bar->setObjectName(QStringLiteral("Meniu"));
    bar->addAction(QStringLiteral("Inchidere"))->setObjectName(QStringLiteral("Inchidere"));
    bar->show();  // its own button, like the toolbar's, has no name yet
    auto* volume = new QSlider(f.w.get());  // read as Qt reads it: the name set, blanks and all
    volume->setObjectName(QStringLiteral("SldVolum"));
    volume->setAccessibleName(QStringLiteral(" Volum "));
    volume->show();
    auto* close = new QPushButton(QStringLiteral("Inchidere"), f.w.get());
    close->setObjectName(QStringLiteral("CmdInchidere"));
    close->setAccessibleName(QStringLiteral("Inchidere"));
    close->show();
    QStringList found = testsupport::unnamedControls(*f.w);
    QAccessible::removeFactory(valuelessListBox);
    found.sort();
    QCOMPARE(found, QStringList({"CmbFaraValoare (no value)", "CmbLiber", "CmdSalvare (padded \"  Salvare\")",
                                 "Inchidere, CmdInchidere: Inchidere", "OptDa_0, OptDa_1: Da", "SldVolum (padded \" Volum \")",
                                 "TxtClient, TxtDupa: Client Cod:",
                                 "TxtDupa (\"Client Cod:\" for \"Dupa:\")", "TxtInainte (\"Inainte\" for \"Inainte:\")",
                                 "TxtPret (\"Hartie - pret\" for \"- pret:\")", "qt_menubar_ext_button",
                                 "qt_toolbar_ext_button"}));
}

void TstAccessibility::windowClosedUnderItsModalOne_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("question");
    QTest::newRow("a question") << false << true;
    QTest::newRow("a dialog") << true << false;
    QTest::newRow("a question over a dialog") << true << true;
}

// A window deleted on close, closed through a screen reader while its modal windows (on the
// stack, as the program keeps them) run: they close as if cancelled, and the window is deleted
// only once they are.
void TstAccessibility::windowClosedUnderItsModalOne()
{
    QFETCH(bool, dialog);
    QFETCH(bool, question);
    QPointer<QWidget> w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(w);
    auto* box = new QLineEdit(w);
    auto* exit = new QPushButton(QStringLiteral("Iesire"), w);
    layout->addWidget(box);
    layout->addWidget(exit);
    connect(exit, &QPushButton::clicked, w, &QWidget::close);
    w->show();

    auto pressExit = [&](QWidget*) {
        QAccessible::queryAccessibleInterface(exit)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    };
    std::optional<ui::Answer> answer;
    std::optional<int> result;
    bool keptMeanwhile = false;
    auto ask = [&](QWidget* parent) {
        onNextModal(pressExit);
        answer = ui::message(QStringLiteral("Sigur?"), ui::Icon::Question, QString(), ui::Buttons::YesNo, parent);
        keptMeanwhile = bool(w);
    };
    if (dialog) {
        QDialog d(w);
        d.setObjectName(QStringLiteral("Dialog"));
        onNextModal([&](QWidget* shown) {
            if (question) ask(shown);
            else pressExit(shown);
        });
        result = ui::modal(d);
    } else {
        ask(box);
    }
    QCOMPARE(answer, question ? std::optional(ui::Answer::No) : std::nullopt);
    QCOMPARE(result, dialog ? std::optional(int(QDialog::Rejected)) : std::nullopt);
    QCOMPARE(keptMeanwhile, question);
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
}

// Closed through a screen reader while long work shows its progress over it (a report being
// prepared): the window stays until the work is done, then goes with its progress window.
void TstAccessibility::windowClosedUnderLongWork()
{
    QPointer<QWidget> w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* exit = new QPushButton(QStringLiteral("Iesire"), w);
    connect(exit, &QPushButton::clicked, w, &QWidget::close);
    w->show();
    {
        LongWork work(QStringLiteral("Pregatire raport..."), 0, w);
        QAccessible::queryAccessibleInterface(exit)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        // The reader's press is a click shown for a moment; the program runs on meanwhile.
        QTest::qWait(300);
        QVERIFY(w);
        QVERIFY(!w->isVisible());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
