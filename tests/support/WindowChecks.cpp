#include "WindowChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

namespace testsupport {

QStringList unnamedControls(const QWidget& window)
{
    QSet<const QWidget*> labelled;
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy() && !l->text().trimmed().isEmpty()) labelled << l->buddy();
    QStringList out;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        bool part = false;  // of a pick list, a list or a spin box, which name it
        for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            part = part || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
                   qobject_cast<const QAbstractSpinBox*>(p);
        if (part) continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                       : w->objectName();
        const QString spoken = w->accessibleName().trimmed();
        const auto* check = qobject_cast<const QCheckBox*>(w);
        if (qobject_cast<const QAbstractItemView*>(w)) {
            if (!labelled.contains(w) && spoken.isEmpty()) out << name;
        } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                   qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                   (check && check->text().trimmed().isEmpty())) {
            if (!labelled.contains(w) && (spoken.isEmpty() || spoken == w->objectName())) out << name;
        } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->text().remove(QLatin1Char('&')).trimmed().isEmpty() && spoken.isEmpty()) out << name;
        }
    }
    return out;
}

QString tooLarge(const QWidget& window)
{
    const QSize size = window.size().expandedTo(window.minimumSizeHint());
    if (size.boundedTo(kScreenRoom) == size) return {};
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

}  // namespace testsupport
