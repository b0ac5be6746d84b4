#include "WindowChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTest>

namespace testsupport {

QStringList unnamedControls(const QWidget& window)
{
    QStringList out;
    QMap<QString, QStringList> holders;  // a name and the controls that have it
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->objectName().startsWith(QLatin1String("qt_"))) continue;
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
        const auto* owner = qobject_cast<const QComboBox*>(w->parentWidget());
        const auto* check = qobject_cast<const QCheckBox*>(w);
        const auto* list = qobject_cast<const QComboBox*>(w);
        if (owner) {
            // The typing box of an editable list box, which goes by the list box's name.
            if (w == owner->lineEdit() && spoken.isEmpty()) out << code;
            continue;
        }
        if (qobject_cast<const QAbstractItemView*>(w)) {
            if (spoken.isEmpty()) out << code;
        } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || list ||
                   qobject_cast<const QAbstractSpinBox*>(w) || (check && check->text().trimmed().isEmpty())) {
            if (spoken.isEmpty() || spoken == w->objectName()) out << code;
            else if (list && spoken == list->currentText().trimmed() && w->accessibleName().trimmed() != spoken)
                out << code + QStringLiteral(" (its text)");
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
