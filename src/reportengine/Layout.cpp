/*
 * Finds a layout's sections and controls by name, holds a row's values beside its column names,
 * and builds controls from a few arguments. The lookups return pointers or references into the
 * layout itself, so a change made through them lands there. A row pairs names with values by
 * position, so both lists must keep the same order.
 */
#include "reportengine/Layout.h"

#include <stdexcept>

namespace report {

Control* Section::control(const QString& name)
{
    // The pointer leads into `controls` and goes stale once that vector reallocates.
    for (Control& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

const Control* Section::control(const QString& name) const
{
    for (const Control& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

Section* Layout::section(const QString& name)
{
    for (Section* s : {&reportHeader, &pageHeader, &groupHeader, &detail, &groupFooter, &pageFooter, &reportFooter})
        if (s->name == name) return s;
    return nullptr;
}

const Section* Layout::section(const QString& name) const
{
    // The cast lets both overloads share one search; it changes nothing, and the result is const
    // again on return.
    return const_cast<Layout*>(this)->section(name);
}

Control& Layout::control(const QString& sectionName, const QString& name)
{
    Section* s = section(sectionName);
    Control* c = s ? s->control(name) : nullptr;
    // A missing section and a missing control end alike here, the message joining both names, as
    // in "Section1.Text3".
    if (!c) throw std::out_of_range((sectionName + QLatin1Char('.') + name).toStdString());
    return *c;
}

void Layout::setCaption(const QString& sectionName, const QString& name, const QString& caption)
{
    control(sectionName, name).caption = caption;
}

QSize Layout::pageSize() const
{
    return orientation == QPageLayout::Landscape ? QSize(kA4Height, kA4Width) : QSize(kA4Width, kA4Height);
}

Row::Row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QStringList names;
    for (const auto& [name, value] : values) {
        names << name;
        values_ << value;
    }
    names_ = std::make_shared<const QStringList>(std::move(names));
}

Row::Row(std::shared_ptr<const QStringList> names, QVariantList values)
    : names_(std::move(names)), values_(std::move(values))
{
}

QVariant Row::value(const QString& column) const
{
    const qsizetype i = names_ ? names_->indexOf(column) : -1;
    // Fewer values than names also gives an invalid value here, since QList::value checks the
    // index.
    return i < 0 ? QVariant() : values_.value(i);
}

void Row::set(const QString& column, const QVariant& value)
{
    const qsizetype i = names_ ? names_->indexOf(column) : -1;
    if (i >= 0) {
        values_[i] = value;
        return;
    }
    // Other rows may share the list of names, so the new column goes into a copy that this row
    // alone then holds. Appending to names and values alike keeps their positions matched.
    QStringList names = names_ ? *names_ : QStringList();
    names << column;
    names_ = std::make_shared<const QStringList>(std::move(names));
    values_ << value;
}

Control label(const QString& name, const QRect& rect, const QString& caption, Font font, Align align)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Label;
    c.rect = rect;
    c.caption = caption;
    c.font = font;
    c.align = align;
    return c;
}

Control field(const QString& name, const QRect& rect, const QString& fieldName, Format format, Font font, Align align)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Field;
    c.rect = rect;
    c.field = fieldName;
    c.format = format;
    c.font = font;
    c.align = align;
    return c;
}

Control line(const QString& name, const QRect& rect, int width)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Line;
    c.rect = rect;
    c.lineWidth = width;
    return c;
}

Control frame(const QString& name, const QRect& rect, int width)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Frame;
    c.rect = rect;
    c.lineWidth = width;
    return c;
}

}  // namespace report
