#include "WindowChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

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
        const QString spoken = a ? a->text(QAccessible::Name).trimmed() : QString();
        if (!w->isVisibleTo(&window) || w->objectName().startsWith(QLatin1String("qt_"))) {
            // A reader also meets the push and tool buttons hidden and Qt's own (a toolbar's or a
            // menu bar's button for what does not fit): each needs a name.
            if (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
                !qobject_cast<const QRadioButton*>(w) && spoken.isEmpty())
                out << code;
            continue;
        }
        const auto* owner = qobject_cast<const QComboBox*>(w->parentWidget());
        const auto* check = qobject_cast<const QCheckBox*>(w);
        const auto* list = qobject_cast<const QComboBox*>(w);
        if (owner) {
            // The typing box of an editable list box, which goes by the list box's name.
            if (w == owner->lineEdit() && spoken.isEmpty()) out << code;
            continue;
        }
        // A label's buddy goes by the caption, or by its frame's or page's subject and the caption
        // where the caption repeats.
        const auto caption = captions.constFind(w);
        if (caption != captions.constEnd() && !spoken.isEmpty() && spoken != *caption &&
            !(spoken.endsWith(QLatin1Char(' ') + *caption) && spoken.size() > caption->size() + 1))
            out << code + QStringLiteral(" (\"%1\" for \"%2\")").arg(spoken, *caption);
        if (qobject_cast<const QAbstractItemView*>(w)) {
            if (spoken.isEmpty()) out << code;
        } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || list ||
                   qobject_cast<const QAbstractSpinBox*>(w) || (check && check->text().trimmed().isEmpty())) {
            if (spoken.isEmpty() || spoken == w->objectName()) out << code;
            else if (list && spoken == list->currentText().trimmed() && w->accessibleName().trimmed() != spoken)
                out << code + QStringLiteral(" (its text)");
            // A list box tells its current item as its value.
            if (list && a && a->text(QAccessible::Value) != list->currentText())
                out << code + QStringLiteral(" (no value)");
        } else {
            // Buttons go by their caption, and options repeat theirs ("Da", "Nu") from group to group.
            auto* button = qobject_cast<const QAbstractButton*>(w);
            if (button && button->text().remove(QLatin1Char('&')).trimmed().isEmpty() && spoken.isEmpty())
                out << code;
            continue;
        }
        if (!spoken.isEmpty()) holders[spoken] << code;
    }
    for (auto it = holders.cbegin(); it != holders.cend(); ++it)
        if (it.value().size() > 1) out << it.value().join(QStringLiteral(", ")) + QStringLiteral(": ") + it.key();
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

}  // namespace testsupport
