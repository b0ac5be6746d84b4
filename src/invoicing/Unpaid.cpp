#include "invoicing/Unpaid.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "invoicing/Printing.h"
#include "platform/Db.h"

#include <cmath>

namespace invoicing {

namespace {

qint64 cents(const QVariant& amount)
{
    return amount.isNull() ? 0 : qint64(std::llround(amount.toDouble() * 100.0));
}

QString padRight(const QString& s, int width)
{
    return s.size() >= width ? s : s + QString(width - s.size(), QLatin1Char(' '));
}

QString padLeft(const QString& s, int width)
{
    return s.size() >= width ? s : QString(width - s.size(), QLatin1Char(' ')) + s;
}

// The listing's line pitch and margins, in twips: a full page of 50 lines and the five of the
// totals (55) stand on an A4 landscape.
constexpr int kLineHeight = 200;
constexpr int kTop = 300;
constexpr int kLeft = 560;

}  // namespace

UnpaidList unpaidInvoices(QSqlDatabase conn, const QString& company, const QString& year, const QString& user)
{
    UnpaidList out;
    const std::optional<UserMark> mark = userMark(conn, company, year, user);
    if (!mark) return out;
    const bool ownClients = mark->type == QLatin1String("A");
    // The unpaid mark narrows the read to the invoices still open (the payments keep it); what
    // they collected is summed from the parts of the payments that settle each, a payment whose
    // row is gone counting nothing.
    QString sql = QStringLiteral(
        "SELECT f.data_scad, COALESCE(k.denumire, f.client, ''), f.data_doc, f.serie_doc, f.nr_doc, f.total, "
        "(SELECT SUM(r.suma) FROM RPlati_ref r JOIN RPlati p ON p.societate=r.societate AND p.ex_fin=r.ex_fin "
        "AND p.tip=r.tip AND p.data_doc=r.data_doc AND p.serie_doc=r.serie_doc AND p.nr_doc=r.nr_doc "
        "WHERE r.societate=f.societate AND r.fdata_doc=f.data_doc AND r.fserie_doc=f.serie_doc "
        "AND r.fnr_doc=f.nr_doc), "
        "f.agent, a.nume, a.prenume, f.ex_fin "
        "FROM RFacturi f "
        "LEFT JOIN RClienti k ON k.societate=f.societate AND k.ex_fin=f.ex_fin AND k.client=f.client "
        "LEFT JOIN RAgenti a ON a.societate=f.societate AND a.ex_fin=f.ex_fin AND CAST(a.agent AS VARCHAR(5))=TRIM(f.agent) "
        "WHERE f.societate=? AND f.plata=?");
    if (ownClients) sql += QStringLiteral(" AND TRIM(k.agent)=?");
    // By due date; one day's by date and number, so the order is the same at every opening.
    sql += QStringLiteral(" ORDER BY f.data_scad, f.data_doc, f.serie_doc, f.nr_doc");
    db::Query q(conn, sql);
    q.bind(0, company);
    q.bind(1, QStringLiteral("N"));
    if (ownClients) q.bind(2, mark->agent);
    q.run();
    while (q.next()) {
        UnpaidInvoice i;
        i.due = core::storedDate(q.value(0));
        i.client = q.value(1).toString().trimmed();
        i.date = core::dateOf(q.value(2));
        i.series = q.value(3).toString().trimmed();
        i.number = q.value(4).toString().trimmed();
        i.totalCents = cents(q.value(5));
        i.collectedCents = cents(q.value(6));
        const QString code = q.value(7).toString().trimmed();
        i.agent = q.value(8).isNull() ? code
                                      : q.value(8).toString().trimmed() + QLatin1Char(' ') +
                                            q.value(9).toString().trimmed();
        i.year = q.value(10).toString().trimmed();
        // Collected exactly or over its total: paid.
        if (i.collectedCents >= i.totalCents) continue;
        out.totalCents += i.totalCents;
        out.restCents += i.restCents();
        out.invoices.push_back(i);
    }
    return out;
}

QString centsText(qint64 c)
{
    return core::numberToText(double(c) / 100.0);
}

QString listingLine(int position, const ListingRow& row)
{
    const QString gap = QStringLiteral("  ");
    return padLeft(QString::number(position), 5) + gap + row.due + gap + padRight(row.client, 30).left(30) + gap +
           row.date + gap + padRight(row.series, 5) + gap + padRight(row.number, 10) + gap + padLeft(row.value, 13) +
           gap + padLeft(row.collected, 13) + gap + padLeft(row.rest, 13) + gap + row.agent.trimmed();
}

std::vector<QStringList> listingPages(const QList<ListingRow>& rows, const QDate& today, const QString& total,
                                      const QString& rest)
{
    std::vector<QStringList> pages;
    if (rows.isEmpty()) return pages;
    const QString indent(40, QLatin1Char(' '));
    QStringList page = {
        QString(),
        indent + QStringLiteral("Facturi neincasate la data ") + core::dateToText(today) + QLatin1Char(':'),
        indent + QString(38, QLatin1Char('-')),
        QString(),
        QStringLiteral("  Nrc.    Termen       Firma") + QString(25, QLatin1Char(' ')) +
            QStringLiteral("Data     Serie     Numar   ") +
            QStringLiteral("     Valoare          Incasat          Rest         Agent"),
        QString(),
    };
    // A line counter past the heading: a new page when it reaches 50, an empty line on its top.
    int counter = 6;
    for (int i = 0; i < rows.size(); ++i) {
        if (++counter == 50) {
            pages.push_back(page);
            page = {QString()};
            counter = 1;
        }
        page << listingLine(i + 1, rows.at(i));
    }
    const QString margin(7, QLatin1Char(' '));
    page << QString() << margin + QStringLiteral("Total facturi   = ") + total + QStringLiteral(" lei")
         << margin + QStringLiteral("Rest de incasat = ") + rest + QStringLiteral(" lei") << QString()
         << margin + QStringLiteral("Sfarsit listare");
    pages.push_back(page);
    return pages;
}

report::Document listingDocument(const std::vector<QStringList>& pages, const QDate& today)
{
    report::Document d;
    d.caption = QStringLiteral("Facturi neincasate");
    d.fileName = QStringLiteral("facturi_neincasate_") + core::dateToText(today);
    d.orientation = QPageLayout::Landscape;
    d.pageSize = QSize(report::kA4Height, report::kA4Width);
    const report::Font font{QStringLiteral("Courier New"), 9, true, false, false};
    for (const QStringList& lines : pages) {
        report::Page p;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).isEmpty()) continue;
            report::TextItem t;
            t.rect = QRect(kLeft, kTop + i * kLineHeight, d.pageSize.width() - 2 * kLeft, kLineHeight);
            t.text = lines.at(i);
            t.font = font;
            t.name = QStringLiteral("Linie");
            p.texts.push_back(std::move(t));
        }
        d.pages.push_back(std::move(p));
    }
    return d;
}

}  // namespace invoicing
