#include "technologies/sheets/Boxes.h"

#include "core/Numbers.h"
#include "platform/TypingLimit.h"

#include <QLineEdit>

#include <cmath>

namespace technologies {

QLineEdit* numberBox(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // The sheet writes computed values longer than the typing room: they are shown whole.
    ui::limitTyping(e, maxLength);
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] { zeroIfNone(e); });
    return e;
}

QLineEdit* shownBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEnabled(false);
    return e;
}

double value(const QLineEdit* box)
{
    return core::leadingNumber(box->text());
}

void setNumber(QLineEdit* box, double v)
{
    box->setText(core::numberToText(v));
}

void zeroIfNone(QLineEdit* box)
{
    if (value(box) == 0 && box->text() != QLatin1String("0")) box->setText(QStringLiteral("0"));
}

QVariant numberOf(const db::ColumnDef& column, const QLineEdit* box, const QString& label)
{
    double v = value(box);
    // A box the sheet writes holds a computed value, stored with the decimals its column keeps;
    // what the user typed goes by the typed-value rule, more decimals refused.
    if (!box->isEnabled() || box->isReadOnly())
        v = core::roundHalfEven(v, column.type == db::ColType::Amount ? column.scale : 0);
    QString named = label.trimmed();
    if (named.endsWith(QLatin1Char(':'))) named.chop(1);
    // A whole number goes with all its digits ("1e15" read as 1000000000000000), so the column's
    // range judges it rather than the 15 digits of the shown form.
    const bool whole = values::isWhole(column) && std::isfinite(v) && std::trunc(v) == v;
    return values::toValue(column, whole ? QString::number(v, 'f', 0) : core::numberToText(v), named.trimmed());
}

}  // namespace technologies
