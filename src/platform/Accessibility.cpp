#include "platform/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>

namespace ui {

namespace {

// The name given here, so a later run tells it from one set explicitly.
const char* const kGivenName = "kavroGivenName";

// After the name of the list box, the name of its typing box.
const QString kTypingBox = QStringLiteral(" (text)");

// A caption as Qt reads it: the mnemonic's '&' out, blanks kept.
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// A caption as it is read: the mnemonic's '&' out, blanks as one.
QString spoken(const QString& text)
{
    return withoutMnemonic(text).simplified();
}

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

// A command of a menu bar read by its caption trimmed: captions there carry blanks for spacing
// ("Utilitare   "), which Qt's own interface would read out. The rest as Qt's own.
class MenuBarItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuBarItem(QMenuBar* bar, QAction* action) : bar_(bar), action_(action) {}

    bool isValid() const override { return bar_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && childCount() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && childCount() && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (!action_) return {};
        if (t == QAccessible::Name) return spoken(action_->text());
        if (t == QAccessible::Accelerator) return action_->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        return bar_->actionGeometry(action_).translated(bar_->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) return s;
        s.invisible = !bar_->isVisible() || !action_->isVisible();
        s.focused = bar_->activeAction() == action_;
        s.hotTracked = bar_->style()->styleHint(QStyle::SH_Menu_MouseTracking);
        s.disabled = action_->isSeparator() || !action_->isEnabled();
        s.checked = action_->isChecked();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!action_ || action_->isSeparator()) return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !action_->isEnabled()) return;
        if (name == pressAction()) {
            action_->trigger();
        } else if (name == showMenuAction()) {
            if (action_->menu() && action_->menu()->isVisible())
                action_->menu()->hide();
            else
                bar_->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenuBar> bar_;
    QPointer<QAction> action_;
};

// A label or a frame read by its caption trimmed: captions carry blanks for their look on screen
// ("  Raportari  ", " productie publicitara"), which Qt's own interfaces would read out. Read
// when asked, so the name follows the caption as it changes; the rest as Qt's own.
class CaptionInterface final : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit CaptionInterface(QWidget* w) : QAccessibleWidget(w) {}

    QAccessible::Role role() const override
    {
        if (const QLabel* l = label())
            return l->pixmap().isNull() && !l->movie() ? QAccessible::StaticText : QAccessible::Graphic;
        return frame()->isCheckable() ? QAccessible::CheckBox : QAccessible::Grouping;
    }

    QString text(QAccessible::Text t) const override
    {
        // Not Qt's reading of a widget without a name, which takes the title of its frame.
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName().simplified();
        if (const QLabel* l = label()) {
            QString text = l->text();
            if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
                QTextDocument rich;
                rich.setHtml(text);
                text = rich.toPlainText();
            }
            return spoken(text);
        }
        return spoken(frame()->title());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (frame() && frame()->isCheckable()) {
            s.checkable = true;
            s.checked = frame()->isChecked();
        }
        return s;
    }

    // A label speaks for its buddy, a frame for what it holds.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto out = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Labelled)) return out;
        if (const QLabel* l = label()) {
            if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(l->buddy()))
                out.append({buddy, QAccessible::Labelled});
        } else if (!frame()->title().isEmpty()) {
            for (QWidget* child : frame()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!child->isWindow())
                    if (QAccessibleInterface* held = QAccessible::queryAccessibleInterface(child))
                        out.append({held, QAccessible::Label});
        }
        return out;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface && label() && role() == QAccessible::Graphic)
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        const QStringList own = QAccessibleWidget::actionNames();
        return frame() && frame()->isCheckable() ? QStringList{toggleAction()} + own : own;
    }
    void doAction(const QString& action) override
    {
        if (action != toggleAction() || !frame() || !frame()->isCheckable()) return QAccessibleWidget::doAction(action);
        frame()->setChecked(!frame()->isChecked());
    }

    QString imageDescription() const override { return widget()->toolTip(); }
    QSize imageSize() const override { return label() ? label()->pixmap().deviceIndependentSize().toSize() : QSize(); }
    QPoint imagePosition() const override { return rect().topLeft(); }

private:
    QLabel* label() const { return qobject_cast<QLabel*>(object()); }
    QGroupBox* frame() const { return qobject_cast<QGroupBox*>(object()); }
};

// A widget that only holds others (a panel, the area of a frame, a toolbar) read as Qt reads it,
// its name trimmed: without a name of its own Qt names it after the title of the frame it lies in,
// blanks and all ("  Atentionari / Vizualizari  ").
class HolderInterface final : public QAccessibleWidget {
public:
    explicit HolderInterface(QWidget* w, QAccessible::Role role = QAccessible::Client, const QString& name = {})
        : QAccessibleWidget(w, role, name)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString text = QAccessibleWidget::text(t);
        return t == QAccessible::Name ? text.simplified() : text;
    }
};

// The interfaces above, for the objects they serve; Qt's own for every other. A class the widgets'
// own factory knows is asked of it before its base classes: "QWidget" is asked last, of the
// widgets no class of which has an interface of its own.
QAccessibleInterface* ownInterfaces(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && !static_cast<QWidget*>(object)->isWindow()) {
        auto* w = static_cast<QWidget*>(object);
        if (className == QLatin1String("QWidget")) return new HolderInterface(w);
        if (className == QLatin1String("QToolBar")) return new HolderInterface(w, QAccessible::ToolBar, w->windowTitle());
    }
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new ListBoxInterface(static_cast<QComboBox*>(object));
    if ((className == QLatin1String("QLabel") || className == QLatin1String("QGroupBox")) && object &&
        object->isWidgetType())
        return new CaptionInterface(static_cast<QWidget*>(object));
    if (auto* action = qobject_cast<QAction*>(object)) {
        for (QObject* o : action->associatedObjects())
            if (auto* bar = qobject_cast<QMenuBar*>(o)) return new MenuBarItem(bar, action);
    }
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
            QAccessible::removeFactory(ownInterfaces);
            QAccessible::installFactory(ownInterfaces);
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
    // What each control would be read as: a label's buddy by the caption, a button by its own
    // caption (by its tool tip when it has none), a name set in code as it stands.
    QHash<QWidget*, QString> wanted;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (!buddy || !inWindow(label, window) || !inWindow(buddy, window) || !namedHere(buddy)) continue;
        const QString caption = spoken(label->text());
        if (!caption.isEmpty()) wanted.insert(buddy, caption);
    }
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    QHash<QString, int> uses;
    for (QWidget* w : all) {
        if (!inWindow(w, window)) continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) view->setTabKeyNavigation(false);
        // The commands of a menu bar keep their captions; a button of one of them gives way.
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (const QAction* a : bar->actions())
                if (!a->isSeparator() && !spoken(a->text()).isEmpty()) ++uses[spoken(a->text())];
            continue;
        }
        if (const auto caption = wanted.constFind(w); caption != wanted.constEnd()) {
            ++uses[*caption];
        } else if (!namedHere(w)) {
            ++uses[w->accessibleName()];
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // The buttons of a toolbar and a menu bar for what does not fit have neither caption
            // nor tip, and readers list them hidden or shown.
            if (b->toolTip().isEmpty() && qobject_cast<QToolBar*>(b->parentWidget()) &&
                b->objectName() == QLatin1String("qt_toolbar_ext_button"))
                b->setToolTip(QStringLiteral("Alte butoane"));
            if (b->toolTip().isEmpty() && qobject_cast<QMenuBar*>(b->parentWidget()) &&
                b->objectName() == QLatin1String("qt_menubar_ext_button"))
                b->setToolTip(QStringLiteral("Alte meniuri"));
            QString name = spoken(b->text());
            if (name.isEmpty()) name = spoken(b->toolTip());
            if (name.isEmpty()) continue;
            wanted.insert(b, name);
            ++uses[name];
        }
    }
    // Two controls of one name each take the title of their frame in front ("Contact urmator
    // Data:", "Afisare dialog imprimare Da"); a button outside a titled frame says what it is
    // ("Optiunea Film" beside the list "Film"). A button whose caption Qt reads as it is keeps
    // Qt's reading, which follows the caption as it changes.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        QWidget* w = it.key();
        auto* button = qobject_cast<QAbstractButton*>(w);
        QString frame = uses.value(it.value()) > 1 ? frameTitle(w, window) : QString();
        if (uses.value(it.value()) > 1 && frame.isEmpty() && button)
            frame = qobject_cast<QRadioButton*>(w) ? QStringLiteral("Optiunea") : QStringLiteral("Butonul");
        const QString name = frame.isEmpty() ? it.value() : frame + QLatin1Char(' ') + it.value();
        if (button && name == withoutMnemonic(button->text())) {
            if (!w->accessibleName().isEmpty()) give(w, QString());
        } else {
            give(w, name);
        }
    }
    // The typing box of an editable list box is read after the list box, by its name and what
    // it is.
    for (QWidget* w : all) {
        auto* box = qobject_cast<QComboBox*>(w);
        if (box && box->lineEdit() && inWindow(box, window) && namedHere(box->lineEdit()))
            give(box->lineEdit(), box->accessibleName().isEmpty() ? QString()
                                                                  : box->accessibleName() + kTypingBox);
    }
}

void installAccessibility()
{
    static bool done = false;
    if (done || !qApp) return;
    done = true;
    QAccessible::installFactory(ownInterfaces);
    qApp->installEventFilter(new WindowWatch(qApp));
}

}  // namespace ui

static void installAccessibilityAtStart()
{
    ui::installAccessibility();
}
Q_COREAPP_STARTUP_FUNCTION(installAccessibilityAtStart)
