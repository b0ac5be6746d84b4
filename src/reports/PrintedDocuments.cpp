/*
 * Turns stored invoices and receipts into rows that carry both header and line columns, and lays
 * an invoice out as text placed on a pre-printed form. invoiceData and receiptData read the
 * document, then the billing company, then the client, and end in either rows or a refusal text to
 * show. invoiceForm runs the form's path: the user's settings, the invoice's rows, the coordinates
 * kept for the billing company, then formPage, which works from these alone and asks the database
 * nothing. A refusal at any step ends the path before a page is handed out.
 */
#include "reports/PrintedDocuments.h"

#include "core/Display.h"
#include "core/Numbers.h"
#include "platform/Db.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace reports {

namespace {

// The value of tip that marks a receipt, both in RPlati and in the links of RPlati_ref; the two
// queries must use the same one to meet.
const QString kReceiptType = QStringLiteral("CH");

// The header's columns, named as the layouts bind them, then the form's own (the raw names), then
// the row's.
const QStringList kColumns = {
    // supplier
    QStringLiteral("societate"), QStringLiteral("denumire"), QStringLiteral("reg_com_furn"),
    QStringLiteral("cod_unic_soc"), QStringLiteral("cod_TVA_soc"), QStringLiteral("localitate"),
    QStringLiteral("adresa_soc"), QStringLiteral("cont_banca1"), QStringLiteral("denumire_banca1"),
    QStringLiteral("cont_banca2"), QStringLiteral("denumire_banca2"),
    // document
    QStringLiteral("ex_fin"), QStringLiteral("data_doc"), QStringLiteral("serie_doc"), QStringLiteral("nr_doc"),
    QStringLiteral("valoare"), QStringLiteral("valoare_tva"), QStringLiteral("total"), QStringLiteral("data_scadenta"),
    QStringLiteral("judet_sector"), QStringLiteral("text_suplim"), QStringLiteral("nume_resp"),
    QStringLiteral("cnp"), QStringLiteral("ci"), QStringLiteral("nume_resp_exp"), QStringLiteral("ci_exp"),
    QStringLiteral("mijloc_transport"), QStringLiteral("nume_intocmit"), QStringLiteral("prenume_intocmit"),
    QStringLiteral("nume_delegat"), QStringLiteral("prenume_delegat"),
    // buyer
    QStringLiteral("cod_tert"), QStringLiteral("denumire_tert"), QStringLiteral("reg_com_cli"), QStringLiteral("cod_unic"),
    QStringLiteral("cod_TVA"), QStringLiteral("localitate_tert"), QStringLiteral("adresa"), QStringLiteral("judet_tert"),
    QStringLiteral("cont_banca1_tert"), QStringLiteral("denumire_banca1_tert"),
    // row
    QStringLiteral("nr_crt"), QStringLiteral("nr_poz"), QStringLiteral("denumire_poz"), QStringLiteral("um"),
    QStringLiteral("cantitate"), QStringLiteral("pret"), QStringLiteral("valoare_poz"), QStringLiteral("cota_tva"),
    QStringLiteral("valoare_tva_poz"), QStringLiteral("adres1")};

using Values = std::map<QString, QVariant>;

// Trimmed; the columns' empty default "0" prints empty.
QString shownValue(const QVariant& v)
{
    return core::printedText(v.toString());
}

// A null amount becomes 0.0, so a layout that binds the column gets a number rather than an empty
// value.
QVariant number(const QVariant& v)
{
    return v.isNull() ? QVariant(0.0) : QVariant(v.toDouble());
}

// Joins the header to each line, so every row can be read on its own. A column is looked up in the
// line first and in the header second, and one found in neither stays an invalid value; that is
// how a receipt can leave out the columns it has no use for. Only names listed in kColumns get
// through: a value stored under another name is dropped here.
report::Rows rowsOf(const Values& header, const std::vector<Values>& lines)
{
    // One list of names serves all the rows; the values below must therefore be added for every
    // column, found or not, to stay in step with it.
    const auto names = std::make_shared<const QStringList>(kColumns);
    report::Rows rows;
    for (const Values& line : lines) {
        QVariantList values;
        for (const QString& c : kColumns) {
            auto found = line.find(c);
            if (found == line.end()) found = header.find(c);
            values << (found == header.end() ? QVariant() : found->second);
        }
        rows.emplace_back(names, values);
    }
    return rows;
}

// The billing company's columns; false when it has no row.
bool readSupplier(QSqlDatabase conn, const QString& code, Values& v)
{
    db::Query q(conn, QStringLiteral("SELECT denumire, regcom, cui, localitate, adresa, banca1, cont_banca1, banca2, "
                                     "cont_banca2 FROM RSocietati WHERE societate=?"));
    // Returns before anything is written, so v is unchanged when the company is not found.
    if (!q.exec({code}).next()) return false;
    v[QStringLiteral("societate")] = code;
    v[QStringLiteral("denumire")] = shownValue(q.value(0));
    v[QStringLiteral("reg_com_furn")] = shownValue(q.value(1));
    // The raw text is kept when there is something to print; printedText only decides whether
    // there is.
    v[QStringLiteral("cod_unic_soc")] = core::printedText(q.text(2)).isEmpty() ? QString() : q.text(2);
    v[QStringLiteral("cod_TVA_soc")] = supplierVatCode(q.text(2));
    v[QStringLiteral("localitate")] = shownValue(q.value(3));
    v[QStringLiteral("adresa_soc")] = shownValue(q.value(4));
    v[QStringLiteral("denumire_banca1")] = shownValue(q.value(5));
    v[QStringLiteral("cont_banca1")] = shownValue(q.value(6));
    // The second bank goes through its own rule: cut to 50 characters for the name and 30 for the
    // account, and not trimmed, unlike the first bank above.
    v[QStringLiteral("denumire_banca2")] = secondBankText(q.text(7), 50);
    v[QStringLiteral("cont_banca2")] = secondBankText(q.text(8), 30);
    return true;
}

// The buyer's columns from the client columns of a statement, from `at` on: client, denumire,
// regcom, cui, localitate, adresa, judet_sector, cont_banca1, banca1.
void readBuyer(const db::Query& q, int at, Values& v)
{
    // The offsets follow the order of kBuyerColumns; a column added or moved there must be moved
    // here too.
    v[QStringLiteral("cod_tert")] = shownValue(q.value(at));
    v[QStringLiteral("denumire_tert")] = shownValue(q.value(at + 1));
    v[QStringLiteral("reg_com_cli")] = shownValue(q.value(at + 2));
    v[QStringLiteral("cod_unic")] = shownValue(q.value(at + 3));
    // The same stored code fills both columns. No RO is put before it, as supplierVatCode does for
    // the supplier.
    v[QStringLiteral("cod_TVA")] = shownValue(q.value(at + 3));
    v[QStringLiteral("localitate_tert")] = shownValue(q.value(at + 4));
    v[QStringLiteral("adresa")] = shownValue(q.value(at + 5));
    v[QStringLiteral("judet_tert")] = shownValue(q.value(at + 6));
    v[QStringLiteral("cont_banca1_tert")] = shownValue(q.value(at + 7));
    v[QStringLiteral("denumire_banca1_tert")] = shownValue(q.value(at + 8));
}

const QString kBuyerColumns = QStringLiteral(
    "k.client, k.denumire, k.regcom, k.cui, k.localitate, k.adresa, k.judet_sector, k.cont_banca1, k.banca1");

// A result without rows: callers test refusal before they touch the rows, as invoiceForm does.
// With no icon or title given, it is plain information under an empty title.
DocumentData refused(const QString& text, ui::Icon icon = ui::Icon::Information, const QString& title = QString())
{
    DocumentData d;
    d.refusal = text;
    d.icon = icon;
    d.title = title;
    return d;
}

// An empty code and "0" both mean that no company is stored, spaces around them ignored.
bool isCode(const QString& billing)
{
    const QString t = billing.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// Accepts a flag stored as 1, as -1 or as the word true in any case. Anything else, null included,
// is off.
bool isSet(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The rates are listed in the order given, so "19" and "9" read as (19, 9) in the message.
QString mixedVatRatesText(const QStringList& rates)
{
    return QStringLiteral("Randurile facturii au cote TVA diferite (%1): pe tipizat se tipareste o singura cota.")
        .arg(rates.join(QStringLiteral(", ")));
}

// The outer trim removes the joining space when one of the two names is empty, so a lone surname
// or first name prints without a gap.
QString personText(const QString& surname, const QString& firstName)
{
    return (core::printedText(surname) + QLatin1Char(' ') + core::printedText(firstName)).trimmed();
}

// At most 15 characters of the surname and 14 of the first name, which with the space between them
// makes 30 at the longest.
QString delegateText(const QString& surname, const QString& firstName)
{
    return personText(core::printedText(surname).left(15), core::printedText(firstName).left(14));
}

// Only a lone "0" counts as empty; other text keeps its spaces and is cut at 200 characters.
QString supplementaryText(const QString& text)
{
    return text.trimmed() == QLatin1String("0") ? QString() : text.left(200);
}

// Adds RO unless the code already starts with it in any case: "123" gives "RO123", while "ro123"
// stays as it is. A code that prints empty gives an empty text, not a bare RO.
QString supplierVatCode(const QString& cui)
{
    const QString code = core::printedText(cui);
    if (code.isEmpty()) return {};
    return code.startsWith(QLatin1String("RO"), Qt::CaseInsensitive) ? cui : QStringLiteral("RO") + cui;
}

// A lone "0" gives an empty text; otherwise the first width characters, spaces included.
QString secondBankText(const QString& value, int width)
{
    return value.trimmed() == QLatin1String("0") ? QString() : value.left(width);
}

// Series AB, number 123 and 5 March 2024 give FF:AB-123/05.03.2024.
QString paidInvoiceReference(const QString& series, const QString& number, const QDate& date)
{
    return QStringLiteral("FF:") + series + QLatin1Char('-') + number + QLatin1Char('/') +
           date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Reads one invoice, found by its full key of company, year, date, series and number. The refusals
// come in a fixed order: no such invoice, no billing company, no client, no rows; an invoice that
// lacks several things reports the first.
DocumentData invoiceData(QSqlDatabase conn, const InvoicePrintRequest& r)
{
    Values v;
    db::Query doc(conn, QStringLiteral("SELECT f.soc_fact, f.valoare, f.valoare_tva, f.total, f.data_scad, f.curs, "
                                       "f.client, ") +
                            kBuyerColumns +
                            QStringLiteral(" FROM RFacturi f LEFT JOIN RClienti k ON k.societate=f.societate AND "
                                           "k.ex_fin=f.ex_fin AND k.client=f.client WHERE f.societate=? AND "
                                           "f.ex_fin=? AND f.data_doc=? AND f.serie_doc=? AND f.nr_doc=?"));
    if (!doc.exec({r.company, r.year, r.date, r.series, r.number}).next())
        return refused(kDocumentGone, ui::Icon::Exclamation);
    // The invoice prints under the billing company it names; one holding none, under the one
    // chosen for it.
    const QString stored = doc.text(0).trimmed();
    const QString billing = isCode(stored) ? stored : r.billingCompany.trimmed();
    if (!isCode(billing) || !readSupplier(conn, billing, v))
        return refused(kNoBillingCompany, ui::Icon::Critical, kBillingErrorTitle);
    // The left join keeps an invoice whose client is gone, with the client columns null. An inner
    // join would lose it, and the user would be told that the invoice itself no longer exists.
    if (doc.value(7).isNull()) return refused(kDocumentClientMissing);
    readBuyer(doc, 7, v);

    v[QStringLiteral("ex_fin")] = r.year;
    v[QStringLiteral("data_doc")] = r.date;
    v[QStringLiteral("serie_doc")] = r.series.trimmed();
    v[QStringLiteral("nr_doc")] = r.number.trimmed();
    v[QStringLiteral("valoare")] = number(doc.value(1));
    v[QStringLiteral("valoare_tva")] = number(doc.value(2));
    v[QStringLiteral("total")] = number(doc.value(3));
    const QDate due = core::dateOf(doc.value(4));
    // A date that cannot be read is passed on as an empty value, which the form prints as no date.
    v[QStringLiteral("data_scadenta")] = due.isValid() ? QVariant(due) : QVariant();
    const double rate = doc.value(5).toDouble();
    // This column carries the invoice's exchange rate, and the form's "Curs valutar" item reads it
    // from here. The buyer's own judet_sector travels as judet_tert. A rate of 0, or none stored,
    // leaves it empty.
    v[QStringLiteral("judet_sector")] = rate == 0 ? QString() : core::numberToText(rate);
    v[QStringLiteral("text_suplim")] = supplementaryText(r.supplementaryText);
    v[QStringLiteral("nume_resp")] = personText(r.issuerName, r.issuerFirstName);
    v[QStringLiteral("cnp")] = core::printedText(r.issuerCnp);
    v[QStringLiteral("ci")] = core::printedText(r.issuerCi);
    // The delegate goes out twice: joined and cut to length here, and as two separate full names
    // below, which the form joins for itself.
    v[QStringLiteral("nume_resp_exp")] = delegateText(r.delegateName, r.delegateFirstName);
    v[QStringLiteral("ci_exp")] = core::printedText(r.delegateCi);
    v[QStringLiteral("mijloc_transport")] = core::printedText(r.delegateTransport);
    v[QStringLiteral("nume_intocmit")] = core::printedText(r.issuerName);
    v[QStringLiteral("prenume_intocmit")] = core::printedText(r.issuerFirstName);
    v[QStringLiteral("nume_delegat")] = core::printedText(r.delegateName);
    v[QStringLiteral("prenume_delegat")] = core::printedText(r.delegateFirstName);

    db::Query rows(conn, QStringLiteral("SELECT nr_crt, denumire, um, cantitate, pret, valoare, cota_tva, valoare_tva "
                                        "FROM RFacturi_poz WHERE societate=? AND ex_fin=? AND data_doc=? AND "
                                        "serie_doc=? AND nr_doc=? ORDER BY nr_crt"));
    rows.exec({r.company, r.year, r.date, r.series, r.number});
    std::vector<Values> lines;
    while (rows.next()) {
        Values line;
        // Numbered afresh: gaps in the stored numbers do not show.
        line[QStringLiteral("nr_crt")] = int(lines.size()) + 1;
        // The stored number is kept beside the fresh one: rows stored as 1 and 3 get nr_crt 1 and
        // 2 but nr_poz 1 and 3, and the form prints the latter.
        line[QStringLiteral("nr_poz")] = rows.value(0).toInt();
        line[QStringLiteral("denumire_poz")] = shownValue(rows.value(1));
        // Four characters of the unit reach a document, as they reach the form.
        line[QStringLiteral("um")] = shownValue(rows.value(2)).left(4);
        line[QStringLiteral("cantitate")] = number(rows.value(3));
        line[QStringLiteral("pret")] = number(rows.value(4));
        // The line's amounts have names of their own. Under the header's valoare and valoare_tva
        // they would hide the document's totals, since rowsOf prefers the line.
        line[QStringLiteral("valoare_poz")] = number(rows.value(5));
        line[QStringLiteral("cota_tva")] = number(rows.value(6));
        line[QStringLiteral("valoare_tva_poz")] = number(rows.value(7));
        lines.push_back(std::move(line));
    }
    // Past this point the result has at least one row, which invoiceForm relies on when it takes
    // the first.
    if (lines.empty()) return refused(kDocumentWithoutRows);
    return {rowsOf(v, lines), std::nullopt, ui::Icon::Information, QString()};
}

// Reads one receipt by its key and type. The receipt row names no billing company in this query,
// so that comes from the first invoice it pays; a receipt linked to none is refused, as is one
// whose invoice is not found or holds no company.
DocumentData receiptData(QSqlDatabase conn, const ReceiptPrintRequest& r)
{
    Values v;
    db::Query doc(conn, QStringLiteral("SELECT p.valoare, p.denumire, p.client, ") + kBuyerColumns +
                            QStringLiteral(" FROM RPlati p LEFT JOIN RClienti k ON k.societate=p.societate AND "
                                           "k.ex_fin=p.ex_fin AND k.client=p.client WHERE p.societate=? AND "
                                           "p.ex_fin=? AND p.tip=? AND p.data_doc=? AND p.serie_doc=? AND p.nr_doc=?"));
    if (!doc.exec({r.company, r.year, kReceiptType, r.date, r.series, r.number}).next())
        return refused(kDocumentGone, ui::Icon::Exclamation);

    // The first invoice it pays names the reference and the company the receipt is issued by.
    db::Query link(conn, QStringLiteral("SELECT fdata_doc, fserie_doc, fnr_doc FROM RPlati_ref WHERE societate=? AND "
                                        "ex_fin=? AND tip=? AND data_doc=? AND serie_doc=? AND nr_doc=? "
                                        "ORDER BY fdata_doc, fserie_doc, fnr_doc LIMIT 1"));
    QString reference;
    QString billing;
    if (link.exec({r.company, r.year, kReceiptType, r.date, r.series, r.number}).next()) {
        const QDate invoiceDate = core::dateOf(link.value(0));
        reference = paidInvoiceReference(link.text(1), link.text(2), invoiceDate);
        // The link is read without the invoice's year, so the search leaves the year out and takes
        // the earliest one that matches the other keys.
        db::Query invoice(conn, QStringLiteral("SELECT soc_fact FROM RFacturi WHERE societate=? AND data_doc=? AND "
                                               "serie_doc=? AND nr_doc=? ORDER BY ex_fin LIMIT 1"));
        if (invoice.exec({r.company, invoiceDate, link.text(1), link.text(2)}).next())
            billing = invoice.text(0).trimmed();
    }
    if (!isCode(billing) || !readSupplier(conn, billing, v))
        return refused(kNoBillingCompany, ui::Icon::Critical, kBillingErrorTitle);
    if (doc.value(3).isNull()) return refused(kDocumentClientMissing);
    readBuyer(doc, 3, v);

    v[QStringLiteral("ex_fin")] = r.year;
    v[QStringLiteral("data_doc")] = r.date;
    v[QStringLiteral("serie_doc")] = r.series.trimmed();
    v[QStringLiteral("nr_doc")] = r.number.trimmed();
    v[QStringLiteral("valoare")] = number(doc.value(0));

    // Its one row: the receipt itself, what it represents and the invoice it pays.
    Values line;
    // Set by hand because the receipt has no stored lines; rowsOf joins this single line to the
    // header as it does an invoice's.
    line[QStringLiteral("nr_crt")] = 1;
    line[QStringLiteral("nr_poz")] = 1;
    line[QStringLiteral("denumire_poz")] = shownValue(doc.value(1));
    line[QStringLiteral("adres1")] = reference;
    return {rowsOf(v, {line}), std::nullopt, ui::Icon::Information, QString()};
}

// ---- The pre-printed form ----

std::optional<FormSettings> formSettings(QSqlDatabase conn, const QString& user)
{
    db::Query q(conn, QStringLiteral("SELECT a4a5, pas4, nr_rd_det4, m_sus4, m_stg4, pas5, nr_rd_det5, m_sus5, m_stg5, "
                                     "FontName, FontSize, FontBold, FontItalic FROM RSetari WHERE utiliz=?"));
    if (!q.exec({user}).next()) return std::nullopt;
    FormSettings s;
    // Only "4" chooses A4; any other value, empty included, means A5.
    s.size = q.text(0) == QLatin1String("4") ? FormSize::A4 : FormSize::A5;
    // The query lists the same four settings twice, in the order pitch, row limit, top, left: from
    // column 1 for A4 and from column 5 for A5. The offsets below hold for both only while that
    // order is kept.
    const int at = s.size == FormSize::A4 ? 1 : 5;
    s.pitch = q.value(at).toDouble();
    // A limit left null reads as 0, and formPage then refuses every invoice, since even one row is
    // above it.
    s.rowLimit = q.value(at + 1).toInt();
    // The margins are turned from centimetres into twips here, while the pitch stays as stored
    // because formPage adds it to the items' own heights.
    s.top = q.value(at + 2).toDouble() * report::kTwipsPerCm;
    s.left = q.value(at + 3).toDouble() * report::kTwipsPerCm;
    const QString family = q.text(9).trimmed();
    // An empty family or a size that is not above zero leaves the font that FormSettings starts
    // with.
    if (!family.isEmpty()) s.font.family = family;
    if (const double size = q.value(10).toDouble(); size > 0) s.font.pointSize = size;
    s.font.bold = isSet(q.value(11));
    s.font.italic = isSet(q.value(12));
    return s;
}

std::vector<FormItem> formItems(QSqlDatabase conn, FormSize size, const QString& billingCompany)
{
    // The table is one of two constants, never a name made of what a user typed.
    db::Query q(conn, QStringLiteral("SELECT denumire, continut, y, x, detaliu FROM %1 WHERE soc_fact=? ORDER BY denumire")
                          .arg(invoicing::coordinateTable(size)));
    q.exec({billingCompany});
    std::vector<FormItem> items;
    while (q.next())
        items.push_back({q.text(0).trimmed(), q.text(1), q.value(2).toDouble(), q.value(3).toDouble(),
                         q.text(4).trimmed() == QLatin1String("D")});
    // By name as the program compares them, whatever the server's collation.
    std::stable_sort(items.begin(), items.end(), [](const FormItem& a, const FormItem& b) { return a.item < b.item; });
    // The order matters beyond looks: formPage takes the height of all the lines from the first
    // detail item in this list. Items of equal name keep the order the server gave them.
    return items;
}

// The sign always takes one character, a minus or a space, so positive and negative numbers of the
// same length line up.
QString formNumber(double value)
{
    return value < 0 ? QStringLiteral("-") + core::numberToText(-value) : QStringLiteral(" ") + core::numberToText(value);
}

// Pads the digits to width and puts the sign after the padding, so the result is width + 1
// characters: five digits at width 12 give 7 spaces, the sign and the digits, 13 in all. A longer
// number gets no padding and is not cut.
QString formRightAligned(double value, int width)
{
    const qsizetype length = core::numberToText(std::fabs(value)).size();
    return QString(std::max<qsizetype>(0, width - length), QLatin1Char(' ')) + formNumber(value);
}

QString formQuantity(double value)
{
    const QString text = core::numberToText(std::fabs(value));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
    // The widths keep the whole part in the same place whatever follows it: "12" at 6, "12.5" at 8
    // and "12.25" at 9 all get 4 spaces. This holds for up to two decimals; a third moves the
    // number one place to the left.
    return formRightAligned(value, decimals == 0 ? 6 : decimals == 1 ? 8 : 9);
}

// Builds the one page of the form, header items first and then the lines, or returns a refusal
// with no document. The rows must come from one invoice, since the header is read from the first
// of them.
FormPage formPage(const FormSettings& settings, const std::vector<FormItem>& items, const report::Rows& data, int copy)
{
    if (data.empty()) return {std::nullopt, kDocumentWithoutRows};
    // Refused before any page: more lines than the form takes, or lines the one rate box cannot say.
    if (int(data.size()) > settings.rowLimit) return {std::nullopt, kRowsDoNotFit};
    QStringList rates;
    QSet<qint64> seen;
    for (const report::Row& line : data) {
        const double rate = line.value(QStringLiteral("cota_tva")).toDouble();
        // Rates are compared as whole hundredths, so 19 and 19.001 both count as 1900 and make one
        // rate. The list keeps the text of the first one met.
        if (!seen.contains(std::llround(rate * 100))) {
            seen.insert(std::llround(rate * 100));
            rates << core::numberToText(rate);
        }
    }
    if (rates.size() > 1) return {std::nullopt, mixedVatRatesText(rates)};

    // rowsOf repeats the header's columns on every row, so the first one has them all. Its
    // cota_tva can stand for the whole invoice because differing rates were refused above.
    const report::Row& h = data.front();
    auto text = [&](const char* column) { return h.value(QLatin1String(column)).toString(); };
    auto amount = [&](const char* column) { return h.value(QLatin1String(column)).toDouble(); };
    auto dateText = [&](const char* column) {
        const QDate d = h.value(QLatin1String(column)).toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
    // Holds back a lone "0" only; an empty text still goes to writeLine.
    auto unlessZero = [](const QString& value) {
        return value.trimmed() == QLatin1String("0") ? std::optional<QString>() : std::optional<QString>(value);
    };
    // Tests one text and writes another, so that a caption from the item's content disappears
    // together with the value it introduces.
    auto unlessEmpty = [](const QString& value, const QString& written) {
        return value.isEmpty() ? std::optional<QString>() : std::optional<QString>(written);
    };

    report::Document doc;
    doc.caption = QStringLiteral("Factura fiscala");
    doc.fileName = QStringLiteral("Factura_%1_%2").arg(text("serie_doc"), text("nr_doc"));
    doc.orientation = QPageLayout::Portrait;
    // The sheet is A4 for either form size; the size has already done its work in choosing the
    // settings and the coordinates.
    doc.pageSize = {report::kA4Width, report::kA4Height};
    report::Page page;
    report::Pen pen;

    // Header items: a name the form does not know prints nothing; an item whose condition fails
    // still moves the pen.
    for (const FormItem& item : items) {
        // Detail items are the columns of the lines and are placed further down, once for each
        // row.
        if (item.detail) continue;
        const QString& name = item.item;
        const QString content = item.content.trimmed();
        std::optional<QString> written;
        if (name == QLatin1String("Cumparator")) written = text("denumire_tert");
        else if (name == QLatin1String("Reg_com_cli")) written = text("reg_com_cli");
        else if (name == QLatin1String("CF cump.")) written = text("cod_unic");
        else if (name == QLatin1String("Localit.cump.")) written = unlessZero(text("localitate_tert"));
        else if (name == QLatin1String("Sediu cump.")) written = unlessZero(text("adresa").trimmed().left(25));
        else if (name == QLatin1String("Judet cump.")) written = unlessZero(text("judet_tert"));
        else if (name == QLatin1String("Cont cump.")) written = unlessZero(text("cont_banca1_tert"));
        else if (name == QLatin1String("Banca cump.")) written = unlessZero(text("denumire_banca1_tert"));
        else if (name == QLatin1String("Nr. factura")) written = text("nr_doc");
        else if (name == QLatin1String("Exemplar")) written = content + QLatin1Char(' ') + QString::number(copy);
        else if (name == QLatin1String("Data")) written = dateText("data_doc");
        else if (name == QLatin1String("Cota TVA")) written = formNumber(h.value(QStringLiteral("cota_tva")).toDouble());
        else if (name == QLatin1String("Total valoare")) written = formRightAligned(amount("valoare"), 12);
        else if (name == QLatin1String("Total TVA")) written = formRightAligned(amount("valoare_tva"), 12);
        else if (name == QLatin1String("Total de plata")) written = formRightAligned(amount("total"), 15);
        else if (name == QLatin1String("Nume"))
            written = unlessEmpty(text("nume_intocmit"), text("nume_intocmit") + QLatin1Char(' ') + text("prenume_intocmit"));
        else if (name == QLatin1String("CNP")) written = unlessEmpty(text("cnp"), content + text("cnp"));
        else if (name == QLatin1String("CI")) written = unlessEmpty(text("ci"), content + text("ci"));
        else if (name == QLatin1String("Nume_delegat"))
            written = (text("nume_delegat") + QLatin1Char(' ') + text("prenume_delegat")).trimmed();
        else if (name == QLatin1String("Mijloc_transp")) written = unlessEmpty(text("mijloc_transport"), text("mijloc_transport"));
        else if (name == QLatin1String("CI_delegat")) written = unlessEmpty(text("ci_exp"), content + text("ci_exp"));
        else if (name.startsWith(QLatin1String("Suplimentar")) && name.size() == 12 && name[11] >= QLatin1Char('1') &&
                 name[11] <= QLatin1Char('6'))
            written = unlessEmpty(content, content);
        else if (name == QLatin1String("Curs valutar"))
            written = content + QLatin1Char(' ') + text("judet_sector");
        else if (name == QLatin1String("Data scadenta")) written = content + QLatin1Char(' ') + dateText("data_scadenta");
        else continue;
        // Reached only by names recognised above; the others have already gone on to the next
        // item, leaving the pen where it was.
        report::moveToCm(pen, item.y, item.x, settings.top, settings.left);
        if (written) report::writeLine(page, pen, *written, settings.font);
    }

    // The lines' columns, by name; the lines go down from the first column's height at the pitch.
    std::vector<const FormItem*> columns;
    for (const FormItem& item : items)
        if (item.detail) columns.push_back(&item);
    // Without a column there is no height to start from, and front() below would have nothing to
    // return. The header already laid out is dropped with the page.
    if (columns.empty()) return {std::nullopt, kNoLineColumns};
    {
        // Only the first column's height counts; the others give just their x, so a row stays
        // level even if their heights differ. With a first height of 10 and a pitch of 0.5, the
        // rows go at 10, 10.5 and 11.
        double y = columns.front()->y;
        for (const report::Row& line : data) {
            for (const FormItem* c : columns) {
                const QString& name = c->item;
                QString written;
                if (name == QLatin1String("Nr. crt."))
                    written = QStringLiteral("%1").arg(line.value(QStringLiteral("nr_poz")).toInt(), 2, 10, QLatin1Char('0'));
                else if (name == QLatin1String("Denumire produs"))
                    written = line.value(QStringLiteral("denumire_poz")).toString().trimmed().left(30);
                else if (name == QLatin1String("U.M.")) written = line.value(QStringLiteral("um")).toString().trimmed();
                else if (name == QLatin1String("Cantitate"))
                    written = formQuantity(line.value(QStringLiteral("cantitate")).toDouble());
                else if (name == QLatin1String("Pret unitar"))
                    written = formRightAligned(line.value(QStringLiteral("pret")).toDouble(), 12);
                else if (name == QLatin1String("Valoare"))
                    written = formRightAligned(line.value(QStringLiteral("valoare_poz")).toDouble(), 12);
                else if (name == QLatin1String("Valoare TVA"))
                    written = formRightAligned(line.value(QStringLiteral("valoare_tva_poz")).toDouble(), 12);
                else
                    continue;
                report::moveToCm(pen, y, c->x, settings.top, settings.left);
                report::writeLine(page, pen, written, settings.font);
            }
            // Moves down once per row, after all its columns, even when none of them had a known
            // name.
            y += settings.pitch;
        }
    }
    doc.pages.push_back(std::move(page));
    return {std::move(doc), std::nullopt};
}

// Settings are checked first, so a user without any is told so before the invoice is read. A
// refusal from invoiceData keeps its own icon and title on the way out.
FormPage invoiceForm(QSqlDatabase conn, const QString& user, const InvoicePrintRequest& request)
{
    const std::optional<FormSettings> settings = formSettings(conn, user);
    if (!settings) return {std::nullopt, kNoFormSettings, ui::Icon::Exclamation, QString()};
    DocumentData d = invoiceData(conn, request);
    if (d.refusal) return {std::nullopt, d.refusal, d.icon, d.title};
    // The company actually used, whether stored on the invoice or chosen in the request:
    // readSupplier put it in the rows. Taking it from the request instead could fetch another
    // company's coordinates.
    const QString billing = d.rows.front().value(QStringLiteral("societate")).toString();
    return formPage(*settings, formItems(conn, settings->size, billing), d.rows, request.copy);
}

}  // namespace reports
