#include "reports/ListParts.h"

#include "core/Dates.h"
#include "reportengine/BandEngine.h"
#include "platform/Db.h"

#include <QSqlRecord>

namespace reports {

report::Font boldFont(double pointSize)
{
    report::Font f;
    f.bold = true;
    f.pointSize = pointSize;
    return f;
}

QString listFileName(const QStringList& words, const RunContext& context)
{
    QStringList parts;
    for (const QString& w : words)
        if (!w.trimmed().isEmpty()) parts << w.trimmed();
    parts << core::dateToText(context.today);
    return parts.join(QLatin1Char('_'));
}

report::Control heading(const QString& name, int left, int top, int width, const QString& caption,
                        report::Align align)
{
    return report::label(name, {left, top, width, 250}, caption, boldFont(), align);
}

report::Control value(const QString& name, int left, int width, const QString& field, report::Format format,
                      report::Align align)
{
    return report::field(name, {left, 0, width, 250}, field, format, {}, align);
}

report::Section listReportHeader(const QString& title, bool period)
{
    using report::label;
    report::Section s{QStringLiteral("Section4")};
    s.height = period ? 1150 : 850;
    s.controls = {
        label(QStringLiteral("Label1"), {0, 0, 11000, 400}, title, boldFont(12)),
        label(QStringLiteral("Label29"), {13600, 0, 2000, 250}, QStringLiteral("%d"), {}, report::Align::Right),
        label(QStringLiteral("Label2"), {0, 450, 11000, 300}, QString(), boldFont(10)),
    };
    if (period) {
        s.controls.push_back(label(QStringLiteral("Label19"), {0, 800, 900, 250}, QStringLiteral("Perioada:")));
        s.controls.push_back(label(QStringLiteral("Label30"), {950, 800, 1100, 250}, QString()));
        s.controls.push_back(label(QStringLiteral("Label32"), {2050, 800, 200, 250}, QStringLiteral("-"), {},
                                   report::Align::Center));
        s.controls.push_back(label(QStringLiteral("Label31"), {2250, 800, 1100, 250}, QString()));
    }
    return s;
}

report::Section listPageFooter()
{
    using report::label;
    report::Section s{QStringLiteral("Section3")};
    s.height = 350;
    s.controls = {
        report::line(QStringLiteral("Line9"), {0, 0, 15600, 0}),
        label(QStringLiteral("Label24"), {0, 50, 11000, 250}, QString()),
        label(QStringLiteral("Label26"), {13600, 50, 2000, 250}, QStringLiteral("PAG : %p/%P"), {},
              report::Align::Right),
    };
    return s;
}

void setPeriod(report::Layout& layout, const RunContext& context)
{
    const auto text = [](const std::optional<QDate>& d) {
        return d ? report::formatValue(*d, report::Format::Date) : QString();
    };
    layout.setCaption(QStringLiteral("Section4"), QStringLiteral("Label30"), text(context.periodStart));
    layout.setCaption(QStringLiteral("Section4"), QStringLiteral("Label31"), text(context.periodEnd));
}

report::Rows numberedRows(const QString& sql, const QVariantList& values)
{
    db::Query q(sql);
    for (int i = 0; i < values.size(); ++i) q.bind(i, values[i]);
    q.run();
    const QSqlRecord record = q.raw().record();
    const int columns = record.count();
    QStringList names;
    for (int i = 0; i < columns; ++i) names << record.fieldName(i).toLower();
    names << QStringLiteral("nrc");
    const auto shared = std::make_shared<const QStringList>(std::move(names));
    report::Rows rows;
    while (q.next()) {
        QVariantList values;
        values.reserve(columns + 1);
        for (int i = 0; i < columns; ++i) values << q.value(i);
        values << int(rows.size()) + 1;
        rows.emplace_back(shared, std::move(values));
    }
    return rows;
}

}  // namespace reports
