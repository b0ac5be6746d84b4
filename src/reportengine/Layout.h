#pragma once
// A report layout: the page, its design margins and its bands (sections) of controls, in twips.
// A layout is a value: a function per report returns a fresh one and a run changes only its copy.

#include "reportengine/PageModel.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <vector>

namespace report {

// How a field's value is written: dates dd.MM.yyyy, amounts with 2 decimals, a unit price with the
// decimals it was computed with (2 to 4, so a line's quantity times its price makes its value),
// anything else as the grids show it.
enum class Format { Auto, Text, Date, Amount, Price, Integer };

enum class ControlKind {
    Label,   // a fixed caption; "%d" the print date, "%p" the page, "%P" the pages
    Field,   // a value of the row (detail) or of the group's first row (group bands)
    Count,   // the rows counted in the band's scope: the group in a group footer, else all
    Sum,     // a field's sum over the same scope, to the cent
    Line,    // from the rectangle's top-left to its bottom-right corner
    Frame,   // the rectangle's outline
};

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    QRect rect;        // twips from the section's top and the left margin
    QString caption;   // labels
    QString field;     // fields and sums
    Format format = Format::Auto;
    Font font;
    Align align = Align::Left;
    bool wrap = false;
    // With wrap: the box grows downwards to hold every line of its text, its band as much, and
    // what stands below the box in the band moves down with it.
    bool grow = false;
    int lineWidth = 15;
};

struct Section {
    QString name;      // "Section4" report header, "Section2" page header, ...
    int height = 0;    // twips
    bool visible = true;
    // A detail band prints only for the rows that hold a value of this field (an order without
    // invoices under its group header prints no invoice line); empty: for every row.
    QString onlyWith;
    std::vector<Control> controls;

    Control* control(const QString& name);
    const Control* control(const QString& name) const;
};

struct Margins {
    int top = 0;  // twips
    int bottom = 0;
    int left = 0;
    int right = 0;
    bool operator==(const Margins&) const = default;
};

struct Layout {
    QString caption;  // the preview window's caption
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Margins margins;  // the design's; a run may set top, bottom and left

    Section reportHeader{QStringLiteral("Section4")};
    Section pageHeader{QStringLiteral("Section2")};
    Section groupHeader{QStringLiteral("Section6")};
    Section detail{QStringLiteral("Section1")};
    Section groupFooter{QStringLiteral("Section7")};
    Section pageFooter{QStringLiteral("Section3")};
    Section reportFooter{QStringLiteral("Section5")};

    // The fields whose change starts a new group; empty: the group bands wrap the whole report.
    QStringList groupBy;

    Section* section(const QString& name);
    const Section* section(const QString& name) const;
    // The control named in the section; throws std::out_of_range when the layout has none, so a
    // run that names a control the layout lacks fails loudly rather than printing without it.
    Control& control(const QString& section, const QString& name);
    void setCaption(const QString& section, const QString& name, const QString& caption);
    QSize pageSize() const;
};

// One row of a report's data: values by column name. The rows a statement reads share one list
// of names, so a long report holds its values and little else.
class Row {
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> values);
    // The values of `names`, in that order.
    Row(std::shared_ptr<const QStringList> names, QVariantList values);

    // Invalid when the row has no such column.
    QVariant value(const QString& column) const;
    // Sets a column's value, adding the column when the row has none.
    void set(const QString& column, const QVariant& value);

private:
    std::shared_ptr<const QStringList> names_;
    QVariantList values_;
};
using Rows = std::vector<Row>;

// Shorthands for building layouts.
Control label(const QString& name, const QRect& rect, const QString& caption, Font font = {},
              Align align = Align::Left);
Control field(const QString& name, const QRect& rect, const QString& field, Format format = Format::Auto,
              Font font = {}, Align align = Align::Left);
Control line(const QString& name, const QRect& rect, int width = 15);
Control frame(const QString& name, const QRect& rect, int width = 15);

}  // namespace report
