#include "reports/InvoicingReports.h"
#include "reports/ListParts.h"

#include "core/Display.h"
#include "platform/Db.h"

#include <deque>

namespace reports {

namespace {

using report::Align;
using report::Format;

// Left and width of each column. The invoice's line and its payments' lines share the columns at
// the left; the part a payment settles stands under the invoice's total, its name over the
// invoice's value and VAT.
struct Column {
    int x;
    int width;
};
constexpr Column kDate{0, 1300};       // invoice date; payment date
constexpr Column kSeries{1400, 1000};  // invoice series; payment series
constexpr Column kNumber{2500, 1400};  // invoice number; payment number
constexpr Column kRate{4000, 1200};    // exchange rate; payment type
constexpr Column kType{4000, 900};
constexpr Column kValue{5300, 1800};
constexpr Column kVat{7200, 1800};
constexpr Column kPaymentName{5000, 4000};
constexpr Column kTotal{9100, 1900};   // invoice total; the part paid; their sums
constexpr Column kClient{11200, 4400};  // the company's list: the client's name
constexpr int kWidth = 15600;

const QString kHeader = QStringLiteral("Section4");

// The invoice's columns read, named as the layout binds them.
const QStringList kInvoiceColumns = {QStringLiteral("f.ex_fin"), QStringLiteral("f.data_doc"),
                                     QStringLiteral("f.serie_doc"), QStringLiteral("f.nr_doc"),
                                     QStringLiteral("f.curs"),     QStringLiteral("f.valoare"),
                                     QStringLiteral("f.valoare_tva"), QStringLiteral("f.total")};
// A payment's columns, after the invoice's: its own key, type and name, and the part of it that
// settles this invoice.
const QStringList kPaymentColumns = {QStringLiteral("pdata_doc"), QStringLiteral("pserie_doc"),
                                     QStringLiteral("pnr_doc"),   QStringLiteral("tip"),
                                     QStringLiteral("denumire"),  QStringLiteral("suma")};

QVariant number(const QVariant& v)
{
    // A figure as a number, whatever the engine hands back (a decimal as text on the server).
    return v.isNull() ? v : QVariant(v.toDouble());
}

// The invoice's values of a row read, as the layout prints them: dates as dates, figures as
// numbers.
void normalise(report::Row& r)
{
    r.set(QStringLiteral("data_doc"), core::dateOf(r.value(QStringLiteral("data_doc"))));
    for (const char* c : {"curs", "valoare", "valoare_tva", "total"}) {
        const QString name = QLatin1String(c);
        r.set(name, number(r.value(name)));
    }
}

// The client's invoices read by key, each followed by one row per payment that settles part of
// it: the invoice's values repeated on each, the payment's added. The payments of an invoice are
// read by its company, date, series and number, as the links name it, each joined to its payment
// by the payment's whole key; a link whose payment is gone is not a payment.
class InvoicePaymentRows : public report::RowSource {
public:
    InvoicePaymentRows(db::PagedStatement invoices, const QString& company)
        : invoices_(std::move(invoices)), company_(company),
          payments_(QStringLiteral(
              "SELECT r.data_doc, r.serie_doc, r.nr_doc, r.tip, p.denumire, r.suma "
              "FROM RPlati_ref r JOIN RPlati p ON p.societate = r.societate AND p.ex_fin = r.ex_fin "
              "AND p.tip = r.tip AND p.data_doc = r.data_doc AND p.serie_doc = r.serie_doc AND p.nr_doc = r.nr_doc "
              "WHERE r.societate = ? AND r.fdata_doc = ? AND r.fserie_doc = ? AND r.fnr_doc = ? "
              "ORDER BY r.data_doc, r.tip, r.serie_doc, r.nr_doc, r.ex_fin"))
    {
        for (const QString& c : kInvoiceColumns) invoiceNames_ << columnName(c);
        names_ = std::make_shared<const QStringList>(invoiceNames_ + kPaymentColumns);
    }

    std::optional<report::Row> next() override
    {
        if (pending_.empty() && !readInvoice()) return std::nullopt;
        report::Row r = std::move(pending_.front());
        pending_.pop_front();
        return r;
    }

private:
    // The next invoice and its payments into pending_; false after the last invoice.
    bool readInvoice()
    {
        std::optional<report::Row> invoice = invoices_.next();
        if (!invoice) return false;
        normalise(*invoice);
        // Read to its end before the next batch of invoices is asked for.
        payments_.exec({company_, invoice->value(QStringLiteral("data_doc")),
                        invoice->value(QStringLiteral("serie_doc")), invoice->value(QStringLiteral("nr_doc"))});
        QVariantList values;
        for (const QString& name : invoiceNames_) values << invoice->value(name);
        while (payments_.next()) {
            QVariantList line = values;
            line << QVariant(core::dateOf(payments_.value(0)));
            for (int i = 1; i < 5; ++i) line << payments_.value(i);
            line << number(payments_.value(5));
            pending_.emplace_back(names_, line);
        }
        if (!pending_.empty()) return true;
        // No payment: its columns stay empty, so the invoice prints no payment line and a sum of 0.
        for (qsizetype i = 0; i < kPaymentColumns.size(); ++i) values << QVariant();
        pending_.emplace_back(names_, values);
        return true;
    }

    KeysetRows invoices_;
    QString company_;
    db::Query payments_;
    QStringList invoiceNames_;
    std::shared_ptr<const QStringList> names_;
    std::deque<report::Row> pending_;
};

// The page header's invoice captions at `top`, and the company list's client column.
std::vector<report::Control> invoiceHeadings(int top, bool client)
{
    std::vector<report::Control> c = {
        heading(QStringLiteral("Label6"), kDate.x, top, kDate.width, QStringLiteral("Data factura")),
        heading(QStringLiteral("Label7"), kSeries.x, top, kSeries.width, QStringLiteral("Serie fact.")),
        heading(QStringLiteral("Label8"), kNumber.x, top, kNumber.width, QStringLiteral("Numar factura")),
        heading(QStringLiteral("Label9"), kRate.x, top, kRate.width, QStringLiteral("Curs"), Align::Right),
        heading(QStringLiteral("Label10"), kValue.x, top, kValue.width, QStringLiteral("Valoare factura"), Align::Right),
        heading(QStringLiteral("Label11"), kVat.x, top, kVat.width, QStringLiteral("Valoare TVA"), Align::Right),
        heading(QStringLiteral("Label12"), kTotal.x, top, kTotal.width, QStringLiteral("Valoare totala"), Align::Right),
    };
    if (client) c.push_back(heading(QStringLiteral("Label13"), kClient.x, top, kClient.width, QStringLiteral("Client")));
    return c;
}

// The invoice's values under those captions.
std::vector<report::Control> invoiceValues()
{
    return {
        value(QStringLiteral("Text5"), kDate.x, kDate.width, QStringLiteral("data_doc"), Format::Date),
        value(QStringLiteral("Text2"), kSeries.x, kSeries.width, QStringLiteral("serie_doc"), Format::Text),
        value(QStringLiteral("Text4"), kNumber.x, kNumber.width, QStringLiteral("nr_doc"), Format::Text),
        value(QStringLiteral("Text6"), kRate.x, kRate.width, QStringLiteral("curs"), Format::Auto, Align::Right),
        value(QStringLiteral("Text7"), kValue.x, kValue.width, QStringLiteral("valoare"), Format::Amount, Align::Right),
        value(QStringLiteral("Text8"), kVat.x, kVat.width, QStringLiteral("valoare_tva"), Format::Amount, Align::Right),
        value(QStringLiteral("Text14"), kTotal.x, kTotal.width, QStringLiteral("total"), Format::Amount, Align::Right),
    };
}

report::Control sum(const QString& name, const Column& column, const QString& field)
{
    report::Control c = report::field(name, {column.x, 50, column.width, 250}, field, Format::Amount, boldFont(),
                                      Align::Right);
    c.kind = report::ControlKind::Sum;
    return c;
}

// The client's name in the year the window works in; a client without a row there is headed by
// his code.
QString clientHeading(const ClientInvoices& request, const QString& client)
{
    db::Query named(QStringLiteral("SELECT denumire FROM RClienti WHERE societate = ? AND ex_fin = ? AND client = ?"));
    named.exec({request.company, request.year, client});
    const QString name = named.next() ? named.text(0).trimmed() : QString();
    return name.isEmpty() ? client : name;
}

// The whole company's unpaid invoices of the period, each with its client's name of the
// invoice's own year; an invoice whose client has no row there keeps its place, named by the
// client's code.
Prepared prepareCompanyUnpaid(const ClientInvoices& request, const RunContext& context)
{
    std::unique_ptr<report::RowSource> rows;
    if (context.periodStart && context.periodEnd) {
        db::PagedStatement s;
        s.columns = kInvoiceColumns + QStringList{QStringLiteral("f.client"), QStringLiteral("k.denumire AS expr1")};
        s.from = QStringLiteral("RFacturi f LEFT JOIN RClienti k ON k.societate = f.societate "
                                "AND k.ex_fin = f.ex_fin AND k.client = f.client");
        s.where = QStringLiteral("f.societate = ? AND f.plata = ? AND f.data_doc >= ? AND f.data_doc <= ?");
        s.values = {request.company, QStringLiteral("N"), *context.periodStart, *context.periodEnd};
        s.order = {{QStringLiteral("f.data_doc")}, {QStringLiteral("f.serie_doc")}, {QStringLiteral("f.nr_doc")},
                   {QStringLiteral("f.ex_fin")}};
        rows = std::make_unique<ChangedRows>(std::make_unique<KeysetRows>(std::move(s)), [](report::Row& r) {
            normalise(r);
            const QString name = r.value(QStringLiteral("expr1")).toString().trimmed();
            r.set(QStringLiteral("expr1"), name.isEmpty() ? r.value(QStringLiteral("client")).toString().trimmed() : name);
        });
    }
    report::Layout layout = companyUnpaidLayout();
    setPeriod(layout, context);
    Prepared p{std::move(layout), {}, std::nullopt, ui::Icon::Exclamation,
               listFileName({QStringLiteral("facturi_neplatite"), context.companyName}, context)};
    p.source = std::move(rows);
    return p;
}

}  // namespace

report::Layout invoicesPaymentsLayout()
{
    report::Layout l = clientListLayout(QStringLiteral("Facturi-Plati"), QStringLiteral("Situatia  facturilor platite"));

    // Two caption rows: the invoice's columns, then its payments'.
    constexpr int second = 320;
    l.pageHeader.height = 680;
    l.pageHeader.controls = invoiceHeadings(0, false);
    l.pageHeader.controls.push_back(report::line(QStringLiteral("Line1"), {0, 280, kWidth, 0}));
    for (report::Control c : {
             heading(QStringLiteral("Label14"), kDate.x, second, kDate.width, QStringLiteral("Data plata")),
             heading(QStringLiteral("Label15"), kSeries.x, second, kSeries.width, QStringLiteral("Serie plata")),
             heading(QStringLiteral("Label16"), kNumber.x, second, kNumber.width, QStringLiteral("Numar plata")),
             heading(QStringLiteral("Label17"), kType.x, second, kType.width, QStringLiteral("Tip plata")),
             heading(QStringLiteral("Label18"), kPaymentName.x, second, kPaymentName.width,
                     QStringLiteral("Denumire plata")),
             heading(QStringLiteral("Label20"), kTotal.x, second, kTotal.width, QStringLiteral("Valoare plata"),
                     Align::Right),
             report::line(QStringLiteral("Line2"), {0, 610, kWidth, 0}),
         })
        l.pageHeader.controls.push_back(c);

    // An invoice per group: its whole key, so two invoices of one date, series and number in two
    // years stay two.
    l.groupBy = {QStringLiteral("ex_fin"), QStringLiteral("data_doc"), QStringLiteral("serie_doc"),
                 QStringLiteral("nr_doc")};
    l.groupHeader.height = 280;
    l.groupHeader.controls = invoiceValues();
    // The invoice's line in bold, so its payments' lines read as under it.
    for (report::Control& c : l.groupHeader.controls) c.font = boldFont();

    // The payments of the invoice, each with the part of it that settles this invoice; an invoice
    // without any prints none.
    l.detail.height = 260;
    l.detail.onlyWith = QStringLiteral("tip");
    l.detail.controls = {
        value(QStringLiteral("Text1"), kDate.x, kDate.width, QStringLiteral("pdata_doc"), Format::Date),
        value(QStringLiteral("Text3"), kSeries.x, kSeries.width, QStringLiteral("pserie_doc"), Format::Text),
        value(QStringLiteral("Text9"), kNumber.x, kNumber.width, QStringLiteral("pnr_doc"), Format::Text),
        value(QStringLiteral("Text12"), kType.x, kType.width, QStringLiteral("tip"), Format::Text),
        value(QStringLiteral("Text10"), kPaymentName.x, kPaymentName.width, QStringLiteral("denumire"), Format::Text),
        value(QStringLiteral("Text11"), kTotal.x, kTotal.width, QStringLiteral("suma"), Format::Amount, Align::Right),
    };

    // What the payments settled of the invoice, under their parts.
    l.groupFooter.height = 400;
    l.groupFooter.controls = {
        report::label(QStringLiteral("Label5"), {kPaymentName.x, 50, kPaymentName.width, 250},
                      QStringLiteral("Total plata factura:"), boldFont(), Align::Right),
        sum(QStringLiteral("Function1"), kTotal, QStringLiteral("suma")),
    };
    l.pageFooter = listPageFooter();
    return l;
}

report::Layout companyUnpaidLayout()
{
    report::Layout l;
    l.caption = QStringLiteral("Facturi-Plati");
    l.orientation = QPageLayout::Landscape;
    l.margins = {567, 567, 567, 567};
    l.reportHeader = listReportHeader(QStringLiteral("Situatia  facturilor neplatite pe societate"), true);

    l.pageHeader.height = 350;
    l.pageHeader.controls = invoiceHeadings(0, true);
    l.pageHeader.controls.push_back(report::line(QStringLiteral("Line1"), {0, 280, kWidth, 0}));

    l.detail.height = 260;
    l.detail.controls = invoiceValues();
    l.detail.controls.push_back(
        value(QStringLiteral("Text13"), kClient.x, kClient.width, QStringLiteral("expr1"), Format::Text));

    l.reportFooter.height = 400;
    l.reportFooter.controls = {
        report::line(QStringLiteral("Line3"), {kTotal.x, 20, kTotal.width, 0}),
        report::label(QStringLiteral("Label5"), {kPaymentName.x, 50, kPaymentName.width, 250},
                      QStringLiteral("Total de incasat:"), boldFont(), Align::Right),
        sum(QStringLiteral("Function1"), kTotal, QStringLiteral("total")),
    };
    l.pageFooter = listPageFooter();
    return l;
}

Prepared prepare(const ClientInvoices& request, const RunContext& context)
{
    const bool paid = request.kind == ClientInvoices::Kind::Paid;
    const QString client = request.client.trimmed();
    if (client.isEmpty()) {
        if (paid)
            return {{}, {}, QStringLiteral("Pentru a preciza un client selectati o comanda!"), ui::Icon::Critical};
        return prepareCompanyUnpaid(request, context);
    }
    const QString heading = clientHeading(request, client);

    // The client's invoices of every year of the company, paid or not, by date, series and
    // number, read by key. Without a period nothing is listed.
    std::unique_ptr<report::RowSource> rows;
    if (context.periodStart && context.periodEnd) {
        db::PagedStatement s;
        s.columns = kInvoiceColumns;
        s.from = QStringLiteral("RFacturi f");
        s.where = QStringLiteral("f.societate = ? AND f.client = ? AND f.plata = ? AND f.data_doc >= ? AND f.data_doc <= ?");
        s.values = {request.company, client, paid ? QStringLiteral("D") : QStringLiteral("N"), *context.periodStart,
                    *context.periodEnd};
        s.order = {{QStringLiteral("f.data_doc")}, {QStringLiteral("f.serie_doc")}, {QStringLiteral("f.nr_doc")},
                   {QStringLiteral("f.ex_fin")}};
        if (paid)
            rows = std::make_unique<InvoicePaymentRows>(std::move(s), request.company);
        else
            rows = std::make_unique<ChangedRows>(std::make_unique<KeysetRows>(std::move(s)), normalise);
    }

    report::Layout layout = invoicesPaymentsLayout();
    if (!paid) {
        // One line per unpaid invoice: no payment and no sum, even of one partly paid; the
        // payments' captions stay in the page header as designed.
        layout.setCaption(kHeader, QStringLiteral("Label1"), QStringLiteral("Situatia facturilor neplatite"));
        layout.detail.visible = false;
        layout.groupFooter.visible = false;
    }
    layout.control(kHeader, QStringLiteral("Label4")).caption += heading;
    setPeriod(layout, context);
    const QString fileName =
        listFileName({paid ? QStringLiteral("facturi_platite") : QStringLiteral("facturi_neplatite"), heading}, context);
    Prepared p{std::move(layout), {}, std::nullopt, ui::Icon::Exclamation, fileName};
    p.source = std::move(rows);
    return p;
}

}  // namespace reports
