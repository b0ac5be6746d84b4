#include "platform/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>

namespace ui {

namespace {

// The name given here, so a later run tells it from one set explicitly.
const char* const kGivenName = "kavroGivenName";

// The list of a list box shows its current item selected while it is closed (Qt selects it only
// when the list opens, and leaves the highlight of a list closed with Escape): a reader that asks
// the list what is chosen hears the list box's item.
class ChosenItem final : public QObject {
public:
    explicit ChosenItem(QComboBox* box) : QObject(box), box_(box)
    {
        setObjectName(QStringLiteral("kavroChosenItem"));
        connect(box, &QComboBox::currentIndexChanged, this, &ChosenItem::show);
        box->view()->installEventFilter(this);
        show();
    }

    static void watch(QComboBox* box)
    {
        if (!box->findChild<ChosenItem*>(QStringLiteral("kavroChosenItem"), Qt::FindDirectChildrenOnly))
            new ChosenItem(box);
    }

    void show()
    {
        QAbstractItemView* view = box_->view();
        QItemSelectionModel* selection = view->selectionModel();
        if (!selection || view->isVisible()) return;
        const QModelIndex at = box_->model()->index(box_->currentIndex(), box_->modelColumn(), box_->rootModelIndex());
        // Selecting, never moving the list's current item: the list hides before it hands the
        // item picked with Enter to the list box, and a list box says an item is highlighted
        // only while its list is open.
        if (at.isValid()) selection->select(at, QItemSelectionModel::ClearAndSelect);
        else selection->clearSelection();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == box_->view()) show();
        return false;
    }

private:
    QComboBox* box_;
};

// Qt's own list box interface speaks the current text as the name on Unix and ignores the
// accessible name; this one keeps the name and gives the current item as the value, as its text
// (AT-SPI reads a list box's text interface) and as the item its list has selected.
class ListBoxInterface final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ListBoxInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        ChosenItem::watch(box);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    // The typing box of an editable one, then the list it opens.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own) return QAccessibleWidget::child(index);
        return index == own ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && child->object() == box()->view()) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) return QAccessibleWidget::doAction(action);
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

    // The text: the current item, read only (an editable one's typing box has its own).
    QString text(int startOffset, int endOffset) const override
    {
        return box()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* listBoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new ListBoxInterface(static_cast<QComboBox*>(object));
    return nullptr;
}

class WindowWatch final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) return false;
        // The widgets' own factory is installed after start-up functions run; the factory
        // installed last is asked first, and no widget exists before QApplication does.
        if (!ahead_) {
            ahead_ = true;
            QAccessible::removeFactory(listBoxFactory);
            QAccessible::installFactory(listBoxFactory);
        }
        if (event->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) nameControls(*w);
        }
        return false;
    }

private:
    bool ahead_ = false;
};

// Of the window itself, not of a dialog or a popup it holds.
bool inWindow(const QWidget* w, const QWidget& window)
{
    if (w->isWindow()) return false;
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
        if (p->isWindow()) return false;
    return true;
}

// A caption as it is read: the mnemonic's '&' out, blanks as one.
QString spoken(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text.simplified();
}

QString frameTitle(const QWidget* w, const QWidget& window)
{
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
        const auto* frame = qobject_cast<const QGroupBox*>(p);
        if (!frame) continue;
        QString title = spoken(frame->title());
        if (title.endsWith(QLatin1Char(':'))) title.chop(1);
        if (!title.trimmed().isEmpty()) return title.trimmed();
    }
    return {};
}

bool namedHere(const QWidget* w)
{
    const QString name = w->accessibleName();
    return name.isEmpty() || name == w->property(kGivenName).toString();
}

void give(QWidget* w, const QString& name)
{
    w->setProperty(kGivenName, name);
    w->setAccessibleName(name);
}

}  // namespace

void nameControls(QWidget& window)
{
    QHash<QWidget*, QString> captions;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (!buddy || !inWindow(label, window) || !inWindow(buddy, window) || !namedHere(buddy)) continue;
        const QString caption = spoken(label->text());
        if (!caption.isEmpty()) captions.insert(buddy, caption);
    }
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    QHash<QString, int> uses;
    for (QWidget* w : all) {
        if (!inWindow(w, window)) continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) view->setTabKeyNavigation(false);
        const auto caption = captions.constFind(w);
        if (caption != captions.constEnd())
            ++uses[*caption];
        else if (!namedHere(w))
            ++uses[w->accessibleName()];
    }
    for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
        const QString frame = uses.value(it.value()) > 1 ? frameTitle(it.key(), window) : QString();
        give(it.key(), frame.isEmpty() ? it.value() : frame + QLatin1Char(' ') + it.value());
    }
    // A button without a caption goes by its tool tip; the buttons of a toolbar and a menu bar
    // for what does not fit have neither, and readers list them hidden or shown.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!inWindow(b, window) || !spoken(b->text()).isEmpty() || !namedHere(b)) continue;
        if (b->toolTip().isEmpty() && qobject_cast<QToolBar*>(b->parentWidget()) &&
            b->objectName() == QLatin1String("qt_toolbar_ext_button"))
            b->setToolTip(QStringLiteral("Alte butoane"));
        if (b->toolTip().isEmpty() && qobject_cast<QMenuBar*>(b->parentWidget()) &&
            b->objectName() == QLatin1String("qt_menubar_ext_button"))
            b->setToolTip(QStringLiteral("Alte meniuri"));
        if (!b->toolTip().isEmpty()) give(b, spoken(b->toolTip()));
    }
    for (QWidget* w : all) {
        auto* box = qobject_cast<QComboBox*>(w);
        if (box && box->lineEdit() && inWindow(box, window) && namedHere(box->lineEdit()))
            give(box->lineEdit(), box->accessibleName());
    }
}

void installAccessibility()
{
    static bool done = false;
    if (done || !qApp) return;
    done = true;
    QAccessible::installFactory(listBoxFactory);
    qApp->installEventFilter(new WindowWatch(qApp));
}

}  // namespace ui

static void installAccessibilityAtStart()
{
    ui::installAccessibility();
}
Q_COREAPP_STARTUP_FUNCTION(installAccessibilityAtStart)
