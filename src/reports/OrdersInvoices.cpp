#include "reports/InvoicingReports.h"
#include "reports/ListParts.h"

#include "core/Display.h"
#include "platform/Db.h"

#include <deque>

namespace reports {

namespace {

using report::Align;
using report::Format;

// Left and width of each column. An order's line and its invoices' lines share the columns at
// the left; the invoice's total stands under the order's quantity, the order's value and term
// are the rightmost.
struct Column {
    int x;
    int width;
};
constexpr Column kDate{0, 1300};        // order date; invoice date
constexpr Column kNumber{1400, 1100};   // order number; invoice series
constexpr Column kName{2800, 7200};     // the order's name over the invoice's number to its VAT
constexpr Column kInvoiceNr{2800, 1400};
constexpr Column kRate{4300, 1300};
constexpr Column kInvoiceValue{5700, 1700};
constexpr Column kVat{7500, 1700};
constexpr Column kQuantity{10100, 1800};  // order quantity; invoice total
constexpr Column kValue{12000, 2000};
constexpr Column kTerm{14200, 1400};
constexpr int kWidth = 15600;

const QString kHeader = QStringLiteral("Section4");

// The order's columns read, then the invoice's, named as the layout binds them.
const QStringList kOrderColumns = {QStringLiteral("C.data_com"), QStringLiteral("C.nr_com"),
                                   QStringLiteral("C.ex_fin"),   QStringLiteral("C.denumire"),
                                   QStringLiteral("C.cantitate"), QStringLiteral("C.pret_com"),
                                   QStringLiteral("C.termen")};
const QStringList kInvoiceColumns = {QStringLiteral("data_doc"), QStringLiteral("serie_doc"), QStringLiteral("nr_doc"),
                                     QStringLiteral("curs"),     QStringLiteral("valoare"),   QStringLiteral("valoare_tva"),
                                     QStringLiteral("total")};

QVariant number(const QVariant& v)
{
    // A figure as a number, whatever the engine hands back (a decimal as text on the server).
    return v.isNull() ? v : QVariant(v.toDouble());
}

// The client's orders read by key, each followed by one row per invoice that bills it: the
// order's values repeated on each, the invoice's added. An order without invoices is one row
// without them. The invoices of an order are read by its company, date and number, as the links
// name it, each joined to its invoice by the invoice's whole key.
class OrderInvoiceRows : public report::RowSource {
public:
    OrderInvoiceRows(db::PagedStatement orders, const QString& company, bool withInvoices)
        : orders_(std::move(orders)), company_(company)
    {
        QStringList names;
        for (const QString& c : kOrderColumns) names << columnName(c);
        if (withInvoices) {
            names += kInvoiceColumns;
            invoices_.emplace(QStringLiteral(
                "SELECT R.data_doc, R.serie_doc, R.nr_doc, F.curs, F.valoare, F.valoare_tva, F.total "
                "FROM RFacturi_ref R JOIN RFacturi F ON F.societate = R.societate AND F.ex_fin = R.ex_fin "
                "AND F.data_doc = R.data_doc AND F.serie_doc = R.serie_doc AND F.nr_doc = R.nr_doc "
                "WHERE R.societate = ? AND R.data_com = ? AND R.nr_com = ? "
                "ORDER BY R.data_doc, R.serie_doc, R.nr_doc, R.ex_fin"));
        }
        names_ = std::make_shared<const QStringList>(names);
    }

    std::optional<report::Row> next() override
    {
        if (pending_.empty() && !readOrder()) return std::nullopt;
        report::Row r = std::move(pending_.front());
        pending_.pop_front();
        return r;
    }

private:
    // The next order and its invoices into pending_; false after the last order.
    bool readOrder()
    {
        const std::optional<report::Row> order = orders_.next();
        if (!order) return false;
        QVariantList values;
        for (const QString& c : kOrderColumns) {
            const QString name = columnName(c);
            const QVariant v = order->value(name);
            if (name == QLatin1String("data_com") || name == QLatin1String("termen"))
                values << (v.isNull() ? v : QVariant(core::dateOf(v)));
            else if (name == QLatin1String("cantitate") || name == QLatin1String("pret_com"))
                values << number(v);
            else
                values << v;
        }
        if (invoices_) {
            // Read to its end before the next batch of orders is asked for.
            invoices_->exec({company_, values[0], values[1].toLongLong()});
            while (invoices_->next()) {
                QVariantList line = values;
                line << QVariant(core::dateOf(invoices_->value(0))) << invoices_->value(1) << invoices_->value(2);
                for (int i = 3; i < 7; ++i) line << number(invoices_->value(i));
                pending_.emplace_back(names_, line);
            }
            if (!pending_.empty()) return true;
            // No invoice: its columns stay empty, so the order prints no invoice line.
            for (qsizetype i = 0; i < kInvoiceColumns.size(); ++i) values << QVariant();
        }
        pending_.emplace_back(names_, values);
        return true;
    }

    KeysetRows orders_;
    QString company_;
    std::optional<db::Query> invoices_;
    std::shared_ptr<const QStringList> names_;
    std::deque<report::Row> pending_;
};

}  // namespace

report::Layout ordersInvoicesLayout()
{
    report::Layout l = clientListLayout(QStringLiteral("Comenzi-Facturi"), QStringLiteral("Situatia comenzilor facturate"));

    // Two caption rows: the order's columns, then its invoices'.
    constexpr int second = 320;
    l.pageHeader.height = 680;
    l.pageHeader.controls = {
        heading(QStringLiteral("Label5"), kDate.x, 0, kDate.width, QStringLiteral("Data comanda")),
        heading(QStringLiteral("Label6"), kNumber.x, 0, kNumber.width, QStringLiteral("Nr. comanda"), Align::Right),
        heading(QStringLiteral("Label7"), kName.x, 0, kName.width, QStringLiteral("Denumire comanda")),
        heading(QStringLiteral("Label8"), kQuantity.x, 0, kQuantity.width, QStringLiteral("Cantitate"), Align::Right),
        heading(QStringLiteral("Label9"), kValue.x, 0, kValue.width, QStringLiteral("Valoare"), Align::Right),
        heading(QStringLiteral("Label10"), kTerm.x, 0, kTerm.width, QStringLiteral("Termen")),
        report::line(QStringLiteral("Line1"), {0, 280, kWidth, 0}),
        heading(QStringLiteral("Label11"), kDate.x, second, kDate.width, QStringLiteral("Data factura")),
        heading(QStringLiteral("Label12"), kNumber.x, second, kNumber.width, QStringLiteral("Serie fact.")),
        heading(QStringLiteral("Label13"), kInvoiceNr.x, second, kInvoiceNr.width, QStringLiteral("Numar factura")),
        heading(QStringLiteral("Label14"), kRate.x, second, kRate.width, QStringLiteral("Curs"), Align::Right),
        heading(QStringLiteral("Label15"), kInvoiceValue.x, second, kInvoiceValue.width,
                QStringLiteral("Valoare factura"), Align::Right),
        heading(QStringLiteral("Label16"), kVat.x, second, kVat.width, QStringLiteral("Valoare TVA"), Align::Right),
        heading(QStringLiteral("Label17"), kQuantity.x, second, kQuantity.width, QStringLiteral("Valoare totala"),
                Align::Right),
        report::line(QStringLiteral("Line2"), {0, 610, kWidth, 0}),
    };

    // An order per group: its whole key, so two orders of one date and number in two years stay two.
    l.groupBy = {QStringLiteral("ex_fin"), QStringLiteral("data_com"), QStringLiteral("nr_com")};
    l.groupHeader.height = 280;
    l.groupHeader.controls = {
        value(QStringLiteral("Text5"), kDate.x, kDate.width, QStringLiteral("data_com"), Format::Date),
        value(QStringLiteral("Text2"), kNumber.x, kNumber.width, QStringLiteral("nr_com"), Format::Integer, Align::Right),
        value(QStringLiteral("Text4"), kName.x, kName.width, QStringLiteral("denumire"), Format::Text),
        value(QStringLiteral("Text6"), kQuantity.x, kQuantity.width, QStringLiteral("cantitate"), Format::Auto,
              Align::Right),
        value(QStringLiteral("Text7"), kValue.x, kValue.width, QStringLiteral("pret_com"), Format::Amount, Align::Right),
        value(QStringLiteral("Text8"), kTerm.x, kTerm.width, QStringLiteral("termen"), Format::Date),
    };
    // The order's line in bold, so its invoices' lines read as under it.
    for (report::Control& c : l.groupHeader.controls) c.font = boldFont();

    // The invoices of the order; an order without any prints none.
    l.detail.height = 260;
    l.detail.onlyWith = QStringLiteral("nr_doc");
    l.detail.controls = {
        value(QStringLiteral("Text1"), kDate.x, kDate.width, QStringLiteral("data_doc"), Format::Date),
        value(QStringLiteral("Text3"), kNumber.x, kNumber.width, QStringLiteral("serie_doc"), Format::Text),
        value(QStringLiteral("Text9"), kInvoiceNr.x, kInvoiceNr.width, QStringLiteral("nr_doc"), Format::Text),
        value(QStringLiteral("Text10"), kRate.x, kRate.width, QStringLiteral("curs"), Format::Auto, Align::Right),
        value(QStringLiteral("Text11"), kInvoiceValue.x, kInvoiceValue.width, QStringLiteral("valoare"),
              Format::Amount, Align::Right),
        value(QStringLiteral("Text12"), kVat.x, kVat.width, QStringLiteral("valoare_tva"), Format::Amount,
              Align::Right),
        value(QStringLiteral("Text13"), kQuantity.x, kQuantity.width, QStringLiteral("total"), Format::Amount,
              Align::Right),
    };

    // A little room after each order; the list has no totals.
    l.groupFooter.height = 80;
    l.pageFooter = listPageFooter();
    return l;
}

Prepared prepare(const OrdersAndInvoices& request, const RunContext& context)
{
    const bool invoiced = request.kind == OrdersAndInvoices::Kind::Invoiced;
    const QString client = request.client.trimmed();
    if (client.isEmpty())
        return {{}, {}, QStringLiteral("Pentru a preciza un client selectati o comanda!"), ui::Icon::Critical};

    // The client's name in the year the window works in; a client without a row there is
    // headed by his code.
    db::Query named(QStringLiteral("SELECT denumire FROM RClienti WHERE societate = ? AND ex_fin = ? AND client = ?"));
    named.exec({request.company, request.year, client});
    const QString name = named.next() ? named.text(0).trimmed() : QString();
    const QString heading = name.isEmpty() ? client : name;

    // The client's orders of every year of the company, by date and number, read by key. Without
    // a period nothing is listed.
    std::unique_ptr<report::RowSource> rows;
    if (context.periodStart && context.periodEnd) {
        db::PagedStatement s;
        s.columns = kOrderColumns;
        s.from = QStringLiteral("Comenzi C");
        s.where = QStringLiteral("C.societate = ? AND C.client = ? AND C.factura = ? AND C.data_com >= ? AND C.data_com <= ?");
        s.values = {request.company, client, invoiced ? QStringLiteral("D") : QStringLiteral("N"), *context.periodStart,
                    *context.periodEnd};
        s.order = {{QStringLiteral("C.data_com")}, {QStringLiteral("C.nr_com")}, {QStringLiteral("C.ex_fin")}};
        rows = std::make_unique<OrderInvoiceRows>(std::move(s), request.company, invoiced);
    }

    report::Layout layout = ordersInvoicesLayout();
    if (!invoiced) {
        layout.setCaption(kHeader, QStringLiteral("Label1"), QStringLiteral("Situatia comenzilor nefacturate"));
        layout.detail.visible = false;
    }
    layout.control(kHeader, QStringLiteral("Label4")).caption += heading;
    setPeriod(layout, context);
    const QString fileName = listFileName(
        {invoiced ? QStringLiteral("comenzi_facturate") : QStringLiteral("comenzi_nefacturate"), heading}, context);
    Prepared p{std::move(layout), {}, std::nullopt, ui::Icon::Exclamation, fileName};
    p.source = std::move(rows);
    return p;
}

}  // namespace reports
