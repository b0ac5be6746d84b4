#include "WindowChecks.h"

#include "platform/QtRomanian.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <QTreeView>

namespace testsupport {

namespace {

// A caption as a reader says it: the mnemonic's '&' out, blanks as one.
QString said(QString caption)
{
    caption.replace(QLatin1String("&&"), QString(QChar(0x1)));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(0x1), QLatin1Char('&'));
    return caption.simplified();
}

}  // namespace

QStringList unnamedControls(const QWidget& window)
{
    QStringList out;
    QMap<QString, QStringList> holders;  // a name and the controls that have it
    QHash<const QWidget*, QString> captions;  // of the labels' buddies
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() && label->isVisibleTo(&window) && !said(label->text()).isEmpty())
            captions.insert(label->buddy(), said(label->text()));
    // A name read with blanks around it ("        PARAMETRI").
    const auto padded = [&out](const QString& code, const QString& name) {
        if (name != name.trimmed()) out << code + QStringLiteral(" (padded \"%1\")").arg(name);
    };
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        bool elsewhere = false;  // of a dialog or popup the window holds
        bool part = false;       // of a list or a spin box, which name it
        for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
            elsewhere = elsewhere || p->isWindow();
            part = part || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p);
        }
        if (elsewhere || w->isWindow() || part) continue;
        const QString code = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
        const QString name = a ? a->text(QAccessible::Name) : QString();
        const QString spoken = name.trimmed();
        auto* button = qobject_cast<const QAbstractButton*>(w);
        if (!w->isVisibleTo(&window) || w->objectName().startsWith(QLatin1String("qt_"))) {
            // A reader also meets the push and tool buttons hidden and Qt's own (a toolbar's or a
            // menu bar's button for what does not fit): each needs a name.
            if (button && !qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w)) {
                if (spoken.isEmpty()) out << code;
                padded(code, name);
            }
            continue;
        }
        if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
            // Its commands, by their captions.
            for (int i = 0; a && i < a->childCount(); ++i) {
                QAccessibleInterface* item = a->child(i);
                if (!item || item->role() != QAccessible::MenuItem || item->state().invisible) continue;
                const auto* action = qobject_cast<const QAction*>(item->object());
                const QString itemCode = action && !action->objectName().isEmpty() ? action->objectName()
                                                                                    : bar->objectName() + QString::number(i);
                padded(itemCode, item->text(QAccessible::Name));
                if (!item->text(QAccessible::Name).trimmed().isEmpty())
                    holders[item->text(QAccessible::Name).trimmed()] << itemCode;
            }
            continue;
        }
        const auto* owner = qobject_cast<const QComboBox*>(w->parentWidget());
        const auto* check = qobject_cast<const QCheckBox*>(w);
        const auto* list = qobject_cast<const QComboBox*>(w);
        // The typing box of an editable list box goes by the list box's name; nothing else of a
        // list box is a control of its own.
        const bool typingBox = owner && w == owner->lineEdit();
        if (owner && !typingBox) continue;
        // A label's buddy goes by the caption, or by its frame's or page's subject and the caption
        // where the caption repeats.
        const auto caption = captions.constFind(w);
        if (caption != captions.constEnd() && !spoken.isEmpty() && spoken != *caption &&
            !(spoken.endsWith(QLatin1Char(' ') + *caption) && spoken.size() > caption->size() + 1))
            out << code + QStringLiteral(" (\"%1\" for \"%2\")").arg(spoken, *caption);
        if (typingBox || qobject_cast<const QAbstractItemView*>(w)) {
            if (spoken.isEmpty() || spoken == w->objectName()) out << code;
        } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || list ||
                   qobject_cast<const QAbstractSpinBox*>(w) || (check && check->text().trimmed().isEmpty())) {
            if (spoken.isEmpty() || spoken == w->objectName()) out << code;
            else if (list && spoken == list->currentText().trimmed() && w->accessibleName().trimmed() != spoken)
                out << code + QStringLiteral(" (its text)");
            // A list box tells its current item as its value.
            if (list && a && a->text(QAccessible::Value) != list->currentText())
                out << code + QStringLiteral(" (no value)");
        } else if (button) {
            // Buttons go by their caption, or by their tip when they have none.
            if (spoken.isEmpty()) out << code;
        } else {
            // Frames, labels and the widgets that hold others are read too, though not controls
            // that need a name of their own: a reader hears what each says, a widget in a frame
            // by the frame's title.
            padded(code, name);
            continue;
        }
        padded(code, name);
        if (!spoken.isEmpty()) holders[spoken] << code;
    }
    for (auto it = holders.cbegin(); it != holders.cend(); ++it)
        if (it.value().size() > 1) out << it.value().join(QStringLiteral(", ")) + QStringLiteral(": ") + it.key();
    return out;
}

QStringList numberedColumns(const QWidget& window)
{
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+\\s*$"));
    QStringList out;
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        // The lists with headings: grids and lists of columns (a list box's popup has none).
        const auto* table = qobject_cast<const QTableView*>(view);
        const auto* tree = qobject_cast<const QTreeView*>(view);
        const QAbstractItemModel* model = view->model();
        if (!model || (table ? table->horizontalHeader()->isHidden() : !tree || tree->header()->isHidden())) continue;
        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            if (number.match(heading).hasMatch()) out << view->objectName() + QStringLiteral(": ") + heading;
        }
    }
    return out;
}

QWidget* focusAfterTab(QAbstractItemView& grid)
{
    const QModelIndex first = grid.model() ? grid.model()->index(0, 0) : QModelIndex();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      first.isValid() ? grid.visualRect(first).center() : grid.viewport()->rect().center());
    if (QApplication::focusWidget() != &grid) return nullptr;
    QTest::keyClick(&grid, Qt::Key_Tab);
    return QApplication::focusWidget();
}

QString tooLarge(const QWidget& window)
{
    const QSize size = window.size().expandedTo(window.minimumSizeHint());
    if (size.boundedTo(kScreenRoom) == size) return {};
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QStringList englishLeft(const QWidget& window)
{
    QSet<QString> english;
    for (const ui::QtText& t : ui::qtRomanianTexts())
        if (qstrcmp(t.source, t.romanian) != 0) english.insert(said(QString::fromUtf8(t.source)));
    QStringList out;
    const auto check = [&](const QObject* where, const QString& text) {
        // A menu's command is followed by its keys after a tab.
        if (!english.contains(said(text.section(QLatin1Char('\t'), 0, 0)))) return;
        const QString code = where->objectName().isEmpty() ? QString::fromLatin1(where->metaObject()->className())
                                                            : where->objectName();
        out << code + QStringLiteral(": ") + text;
    };
    check(&window, window.windowTitle());
    QList<const QWidget*> shown{&window};
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisibleTo(&window)) shown << w;
    for (const QWidget* w : shown) {
        check(w, w->toolTip());
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) check(w, b->text());
        if (auto* l = qobject_cast<const QLabel*>(w)) check(w, l->text());
        if (auto* g = qobject_cast<const QGroupBox*>(w)) check(w, g->title());
        if (auto* e = qobject_cast<const QLineEdit*>(w)) check(w, e->placeholderText());
        if (auto* tabs = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) check(w, tabs->tabText(i));
        if (auto* box = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i) check(w, box->itemText(i));
        if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
                check(w, view->model()->headerData(c, Qt::Horizontal).toString());
        for (const QAction* a : w->actions()) {
            if (!a->isVisible()) continue;
            check(a, a->text());
            check(a, a->toolTip());
        }
    }
    return out;
}

namespace {

class Recorder final : public QTranslator {
public:
    Recorder()
    {
        for (const ui::QtText& t : ui::qtRomanianTexts()) contexts_.insert(QByteArray(t.context));
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (context && source && contexts_.contains(QByteArray(context))) {
            const QString text = QString::fromLatin1(context) + QStringLiteral(": ") + QString::fromUtf8(source);
            if (!texts.contains(text)) texts << text;
        }
        return {};
    }
    mutable QStringList texts;

private:
    QSet<QByteArray> contexts_;
};

}  // namespace

UntranslatedTexts::UntranslatedTexts() : recorder_(std::make_unique<Recorder>())
{
    // Asked after the program's own, which is asked first as the one installed last.
    auto* romanian = QCoreApplication::instance()->findChild<ui::QtRomanian*>();
    const bool installed = romanian && QCoreApplication::removeTranslator(romanian);
    QCoreApplication::installTranslator(recorder_.get());
    if (installed) QCoreApplication::installTranslator(romanian);
    // What the application asked while the program's own was out.
    static_cast<Recorder*>(recorder_.get())->texts.clear();
}

UntranslatedTexts::~UntranslatedTexts()
{
    QCoreApplication::removeTranslator(recorder_.get());
}

QStringList UntranslatedTexts::texts() const
{
    return static_cast<Recorder*>(recorder_.get())->texts;
}

}  // namespace testsupport
