/*
 * Builds the bands that the landscape lists share and supplies their rows. StatementRows runs one
 * statement and walks it forward, KeysetRows reads batch after batch by key, and numberedRows()
 * drains a StatementRows into memory. Both sources build their column names once and share that
 * list among their rows, so the values of a row must follow the same order, with the running
 * number last.
 */
#include "reports/ListParts.h"

#include "core/Dates.h"
#include "reportengine/BandEngine.h"
#include "platform/Db.h"

#include <QSqlRecord>

#include <algorithm>
#include <utility>

namespace reports {

report::Font boldFont(double pointSize)
{
    report::Font f;
    f.bold = true;
    f.pointSize = pointSize;
    return f;
}

// Words are trimmed before joining and the date is added last, so a list whose words are all blank
// is named by the date alone, without a leading '_'.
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
    // Each height leaves 100 under the lowest label: 800 + 250 + 100 = 1150 with the period, 450 +
    // 300 + 100 = 850 without it.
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

report::Layout clientListLayout(const QString& caption, const QString& title)
{
    report::Layout l;
    l.caption = caption;
    l.orientation = QPageLayout::Landscape;
    l.margins = {567, 567, 567, 567};
    l.reportHeader = listReportHeader(title, true);
    // The client's line starts at 1150, where the header with a period ended, so the height must
    // grow with it: 1150 + 300 + 100 = 1550. The caption keeps its trailing space because the name
    // is appended straight to it.
    l.reportHeader.controls.push_back(
        report::label(QStringLiteral("Label4"), {0, 1150, 11000, 300}, QStringLiteral("Client : "), boldFont(10)));
    l.reportHeader.height = 1550;
    return l;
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

// Needs a header built with the period, as Label30 and Label31 exist only there. Each end is
// handled on its own: a missing one leaves its label empty.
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
    StatementRows source(sql, values);
    report::Rows rows;
    while (std::optional<report::Row> r = source.next()) rows.push_back(std::move(*r));
    return rows;
}

QString columnName(const QString& expression)
{
    const QString e = expression.trimmed();
    // The last " AS " counts, so "CAST(c.a AS INT) AS n" gives "n". A cast therefore needs an
    // alias of its own, or the type after its AS is taken for the name. Without an alias or a dot
    // the whole text is the name.
    const qsizetype as = e.lastIndexOf(QLatin1String(" AS "), -1, Qt::CaseInsensitive);
    if (as >= 0) return e.mid(as + 4).trimmed().toLower();
    return e.mid(e.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

namespace {
// Shared by all lists and read only when a KeysetRows is constructed, so one that already exists
// keeps its batch size.
int batchRowsSet = 0;
}  // namespace

void KeysetRows::setBatchRows(int rows)
{
    batchRowsSet = std::max(0, rows);
}

KeysetRows::KeysetRows(db::PagedStatement statement, QStringList extraNames, std::vector<Step> steps, int batchRows)
    : statement_(std::move(statement)),
      steps_(std::move(steps)),
      batchRows_(batchRows > 0 ? batchRows : batchRowsSet > 0 ? batchRowsSet : kBatchRows)
{
    // Read from the member, since the parameter has been moved from by now.
    QStringList names;
    for (const QString& c : statement_.columns) names << columnName(c);
    names << extraNames << QStringLiteral("nrc");
    names_ = std::make_shared<const QStringList>(std::move(names));
}

std::optional<report::Row> KeysetRows::next()
{
    // A loop, not a single test: a step may have no rows, and a batch may come back empty after a
    // full one, and both must lead on to the next step.
    while (at_ >= batch_.size()) {
        QVariantList after;
        // more_ is set only by a full batch, and a batch holds at least one row, so back() exists
        // here.
        if (reader_ && more_) {
            after = reader_->keyOf(batch_.back());
        } else {
            // On the first call there is no reader yet, so step 0 is not skipped.
            if (reader_) ++step_;
            if (step_ >= steps_.size()) return std::nullopt;
            // A copy, so that each step's values follow the statement's own and not those of the
            // steps before.
            db::PagedStatement s = statement_;
            s.values += steps_[step_].values;
            reader_.emplace(std::move(s), QSqlDatabase());
        }
        batch_ = reader_->read(after, db::KeysetReader::From::After, batchRows_);
        at_ = 0;
        // A short batch ends the step: 450 rows come as 200, 200, 50. With exactly 400, a third,
        // empty read finds the end.
        more_ = int(batch_.size()) == batchRows_;
    }
    const int columns = int(statement_.columns.size());
    const QVariantList& raw = batch_[at_++];
    // Whatever the reader holds beyond the statement's columns is cut off, so that the extra
    // values fall under extraNames. A step must give one value per extra name, or the running
    // number shifts; that number goes on across steps.
    QVariantList values = raw.mid(0, columns);
    values += steps_[step_].extra;
    values << ++number_;
    return report::Row(names_, std::move(values));
}

StatementRows::StatementRows(const QString& sql, const QVariantList& values) : query_(sql)
{
    for (int i = 0; i < values.size(); ++i) query_.bind(i, values[i]);
    query_.run();
    const QSqlRecord record = query_.raw().record();
    columns_ = record.count();
    QStringList names;
    for (int i = 0; i < columns_; ++i) names << record.fieldName(i).toLower();
    names << QStringLiteral("nrc");
    names_ = std::make_shared<const QStringList>(std::move(names));
}

std::optional<report::Row> StatementRows::next()
{
    if (!peeked_) return read();
    peeked_ = false;
    return std::exchange(ahead_, std::nullopt);
}

// Repeated calls give the same row without reading further. The pointer looks into ahead_, which
// next() empties, so it must not be used after that call.
const report::Row* StatementRows::peek()
{
    if (!peeked_) {
        ahead_ = read();
        peeked_ = true;
    }
    return ahead_ ? &*ahead_ : nullptr;
}

std::optional<report::Row> StatementRows::read()
{
    if (!query_.next()) return std::nullopt;
    QVariantList values;
    values.reserve(columns_ + 1);
    for (int i = 0; i < columns_; ++i) values << query_.value(i);
    values << ++number_;
    return report::Row(names_, std::move(values));
}

}  // namespace reports
