#include "schema/PaymentParts.h"

#include "core/Display.h"
#include "core/Settlement.h"
#include "platform/Db.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace schema {

namespace {

qint64 cents(const QVariant& v)
{
    return core::toCents(v.toDouble());
}

struct Link {
    QVariantList key;  // the link's own key: the payment's, then the invoice's date, series, number
    QString invoice;   // company, date, series and number of the invoice it names
    qint64 total = 0;  // that invoice's total; 0 when it is gone
};

}  // namespace

void fillPaymentParts(QSqlDatabase conn)
{
    // A payment that names one invoice settles it with all of it: one statement for most links.
    db::Query(conn, QStringLiteral("UPDATE RPlati_ref SET suma=COALESCE((SELECT p.valoare FROM RPlati p WHERE "
                                   "p.societate=RPlati_ref.societate AND p.ex_fin=RPlati_ref.ex_fin AND "
                                   "p.tip=RPlati_ref.tip AND p.data_doc=RPlati_ref.data_doc AND "
                                   "p.serie_doc=RPlati_ref.serie_doc AND p.nr_doc=RPlati_ref.nr_doc), 0)"))
        .exec();

    // Every link in the order the money came; the invoices' parts follow from the payments before.
    db::Query q(conn, QStringLiteral(
        "SELECT r.societate, r.ex_fin, r.tip, r.data_doc, r.serie_doc, r.nr_doc, r.fdata_doc, r.fserie_doc, r.fnr_doc, "
        "r.suma, (SELECT MAX(f.total) FROM RFacturi f WHERE f.societate=r.societate AND f.data_doc=r.fdata_doc AND "
        "f.serie_doc=r.fserie_doc AND f.nr_doc=r.fnr_doc) "
        "FROM RPlati_ref r ORDER BY r.societate, r.data_doc, r.tip, r.ex_fin, r.serie_doc, r.nr_doc, "
        "r.fdata_doc, r.fserie_doc, length(r.fnr_doc), r.fnr_doc"));
    q.exec();
    std::vector<std::pair<qint64, std::vector<Link>>> payments;  // the payment's value, its links
    QVariantList last;
    while (q.next()) {
        QVariantList key;
        for (int i = 0; i < 9; ++i) key << q.value(i);
        const QVariantList payment = key.mid(0, 6);
        if (payments.empty() || payment != last) {
            payments.push_back({cents(q.value(9)), {}});
            last = payment;
        }
        const QString invoice = QStringList{q.text(0), core::dateOf(q.value(6)).toString(Qt::ISODate), q.text(7), q.text(8)}
                                    .join(QLatin1Char('\x1f'));
        payments.back().second.push_back({key, invoice, cents(q.value(10))});
    }

    QHash<QString, qint64> given;
    db::Query write(conn, QStringLiteral("UPDATE RPlati_ref SET suma=? WHERE societate=? AND ex_fin=? AND tip=? AND "
                                         "data_doc=? AND serie_doc=? AND nr_doc=? AND fdata_doc=? AND fserie_doc=? AND "
                                         "fnr_doc=?"));
    for (const auto& [value, links] : payments) {
        // The rule a changed payment is spread by: each invoice takes what it still lacks, the
        // last the rest.
        std::vector<qint64> lacking;
        for (const Link& l : links) lacking.push_back(l.total - given.value(l.invoice));
        const std::vector<qint64> parts = core::spreadPayment(value, lacking);
        for (size_t i = 0; i < links.size(); ++i) {
            const Link& l = links[i];
            const qint64 part = parts[i];
            given[l.invoice] += part;
            // A payment of one invoice already holds its whole value.
            if (links.size() == 1) continue;
            write.bind(0, double(part) / 100);
            for (int k = 0; k < l.key.size(); ++k) write.bind(k + 1, l.key[k]);
            write.run();
        }
    }

    // Paid when the parts reach the total, compared in whole cents (core::paidFlag, set-based here);
    // an invoice no payment names keeps its flag.
    const QString parts = QStringLiteral("FROM RPlati_ref r WHERE r.societate=RFacturi.societate AND "
                                         "r.fdata_doc=RFacturi.data_doc AND r.fserie_doc=RFacturi.serie_doc AND "
                                         "r.fnr_doc=RFacturi.nr_doc");
    db::Query(conn, QStringLiteral("UPDATE RFacturi SET plata=CASE WHEN ROUND(COALESCE((SELECT SUM(r.suma) %1), 0) * 100) "
                                   ">= ROUND(total * 100) THEN 'D' ELSE 'N' END WHERE EXISTS (SELECT 1 %1)")
                        .arg(parts))
        .exec();
}

}  // namespace schema
