/*
 * Moves one user's settings between a database row and the text shown in the boxes, and checks
 * that text before it is stored. Lists of member pointers describe the text columns and number
 * boxes of a row type, and the templates walk those lists to build the SELECT, read its result,
 * validate and collect the values to write. Loading runs from selectSql through readCommon into
 * the struct; saving runs through validate, columnValues and writeRow, in that order, because
 * columnValues parses without checking again. Result columns are read by position, so the SELECT
 * and its reader must walk the lists in the same sequence.
 */
#include "shell/SettingsRows.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "platform/Db.h"
#include "schema/BaseTables.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace settingsrows {

namespace {

// Column ranges: numeric(5,2), numeric(7,2), int32, int16.
constexpr double kCm = 1000;
// Each limit is the first magnitude that no longer fits: numeric(7,2) leaves five digits before
// the point, so 99999.99 passes and 100000 does not.
constexpr double kRate = 100000;
// Compared with the absolute value, so 2147483647 passes and -2147483648 is refused, although an
// int32 could hold it.
constexpr double kInt = 2147483648.0;
constexpr double kSmall = 32768;

// Compared with the trimmed name in validate, which refuses a longer name instead of cutting it.
constexpr int kFontNameLength = 30;

// Index 0 names the start box and index 1 the end box; the message about a reversed period uses
// both.
const QString kDateLabels[2] = {QStringLiteral("Data inceput"), QStringLiteral("Data sfarsit")};

// Columns of a row that hold text (codes, flags and option letters), stored trimmed.
template <class Row>
struct TextColumn {
    // A pointer to member lets the same list serve both directions: columnValues reads the field
    // through it and readCommon writes it.
    QString Row::*value;
    const char* column;
};

// The general template has no body, so a row type without its own specialisation fails to build
// instead of getting a wrong list. The same holds for the other lookups by row type below.
template <class Row>
const std::vector<TextColumn<Row>>& textColumns();

template <>
const std::vector<TextColumn<CrmSettings>>& textColumns<CrmSettings>()
{
    using R = CrmSettings;
    // selectSql and readCommon both loop over this list, so entries may change places, but each
    // column name must stay beside its own member.
    static const std::vector<TextColumn<R>> columns = {
        {&R::ex_fin, "ex_fin"},           {&R::societate, "societate"},
        {&R::atent_super, "atent_super"}, {&R::atent_agent, "atent_agent"},
        {&R::sel_client, "sel_client"},   {&R::domeniu, "domeniu"},
        {&R::imprimanta, "imprimanta"},   {&R::imprimanta1, "imprimanta1"},
        {&R::dialog_print, "dialog_print"}, {&R::a4a5, "a4a5"},
        {&R::facturare, "facturare"},
    };
    return columns;
}

template <>
const std::vector<TextColumn<ProductionSettings>>& textColumns<ProductionSettings>()
{
    using R = ProductionSettings;
    // The compiler checks the member pointers against the struct; a misspelt column string only
    // shows when the SQL runs.
    static const std::vector<TextColumn<R>> columns = {
        {&R::ex_fin, "ex_fin"},         {&R::societate, "societate"},
        {&R::imprimanta, "imprimanta"}, {&R::imprimanta1, "imprimanta1"},
        {&R::dialog_print, "dialog_print"},
    };
    return columns;
}

template <class Row>
const std::vector<NumberBox<Row>>& numberBoxes();
template <>
const std::vector<NumberBox<CrmSettings>>& numberBoxes<CrmSettings>()
{
    return crmNumberBoxes();
}
template <>
const std::vector<NumberBox<ProductionSettings>>& numberBoxes<ProductionSettings>()
{
    return productionNumberBoxes();
}

template <class Row>
const char* tableOf();
template <>
const char* tableOf<CrmSettings>()
{
    return "RSetari";
}
template <>
const char* tableOf<ProductionSettings>()
{
    return "PSetari";
}

template <class Row>
int firstYearOf();
template <>
int firstYearOf<CrmSettings>()
{
    return kCrmFirstYear;
}
template <>
int firstYearOf<ProductionSettings>()
{
    return kProductionFirstYear;
}

QString numberText(const QVariant& v)
{
    // NULL becomes an empty box rather than "0". Saving that box untouched stores 0 through
    // numberValue, except for the VAT rate, which validate wants filled.
    return v.isNull() ? QString() : core::numberToText(v.toDouble());
}

QString dateText(const QVariant& v)
{
    return v.isNull() ? QString() : core::dateToText(v.toDate());
}

bool isPlainNumber(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return plain.match(text).hasMatch();
}

// A box's value as its column stores it; an empty box is 0, as the boxes show it once left.
QVariant numberValue(const QString& text, int decimals)
{
    const QString t = text.trimmed();
    const double v = t.isEmpty() ? 0.0 : t.toDouble();
    // Fractions and values beyond the limit were refused earlier, so the cast loses nothing:
    // "12.0" is stored as 12.
    if (decimals == 0) return QVariant(qlonglong(v));
    return core::roundHalfEven(v, decimals);
}

std::optional<Refusal> checkNumber(const QString& text, const char* box, const char* label,
                                   int decimals, double limit)
{
    const QString t = text.trimmed();
    const QString name = QString::fromUtf8(label);
    // Empty passes because numberValue turns it into 0. A box that must be filled needs its own
    // test, as validate has for cota_tva.
    if (t.isEmpty()) return std::nullopt;
    if (!isPlainNumber(t))
        return Refusal{QLatin1String(box), QStringLiteral("Valoare numerica incorecta! (%1)").arg(name)};
    // Compares the value, not the spelling: "5.0" is a whole number, "5.5" is not.
    if (decimals == 0 && std::trunc(t.toDouble()) != t.toDouble())
        return Refusal{QLatin1String(box), QStringLiteral("Se accepta doar numere intregi! (%1)").arg(name)};
    // The range is tested on the rounded value, the one that gets stored. With two decimals and a
    // limit of 1000, "999.996" rounds to 1000 and is refused, though as typed it is below the
    // limit.
    const double v = decimals == 0 ? t.toDouble() : core::roundHalfEven(t.toDouble(), decimals);
    // The negated comparison also refuses NaN, for which a plain "greater or equal" test would be
    // false.
    if (!(qAbs(v) < limit))
        return Refusal{QLatin1String(box), QStringLiteral("Valoare prea mare! (%1)").arg(name)};
    return std::nullopt;
}

// The year, the period and the number boxes, the checks both rows share.
template <class Row>
std::optional<Refusal> validateCommon(const Row& row)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString year = row.ex_fin.trimmed();
    const int first = firstYearOf<Row>();
    // The pattern is tested first, so toInt only sees four digits. With a first year of 2004,
    // "2003" is refused, "2004" passes and "20040" fails the pattern.
    if (!fourDigits.match(year).hasMatch() || year.toInt() < first)
        return Refusal{QStringLiteral("TxtEx_fin"),
                       QStringLiteral("An incorect, se accepta un an de patru cifre, de la %1 in sus! "
                                      "(Exercitiul financiar)")
                           .arg(first)};
    // Both isDate checks must come before the period comparison, which dereferences the results of
    // parseDate without testing them. Equal start and end dates pass.
    if (!core::isDate(row.data_inc))
        return Refusal{QStringLiteral("TxtData_inc"),
                       QStringLiteral("Data incorecta! (%1)").arg(kDateLabels[0])};
    if (!core::isDate(row.data_sf))
        return Refusal{QStringLiteral("TxtData_sf"),
                       QStringLiteral("Data incorecta! (%1)").arg(kDateLabels[1])};
    // The end box corrects itself when left, but a start changed afterwards is not.
    if (*core::parseDate(row.data_inc) > *core::parseDate(row.data_sf))
        return Refusal{QStringLiteral("TxtData_inc"),
                       QStringLiteral("%1 nu poate fi dupa %2!").arg(kDateLabels[0], kDateLabels[1])};
    // Stops at the first refusal, so the order of the box list decides which of several wrong
    // boxes is reported.
    for (const NumberBox<Row>& n : numberBoxes<Row>())
        if (auto r = checkNumber(row.*n.value, n.box, n.label, n.decimals, n.limit)) return r;
    return std::nullopt;
}

using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// Call it only with a row that validate accepted: the two parseDate results are dereferenced
// unchecked, which is undefined behaviour for an empty optional. The names come from constants,
// which matters because writeRow puts them straight into the SQL text.
template <class Row>
ColumnValues columnValues(const Row& row)
{
    ColumnValues out;
    for (const TextColumn<Row>& c : textColumns<Row>())
        out.emplace_back(QLatin1String(c.column), (row.*c.value).trimmed());
    out.emplace_back(QStringLiteral("data_inc"), *core::parseDate(row.data_inc));
    out.emplace_back(QStringLiteral("data_sf"), *core::parseDate(row.data_sf));
    for (const NumberBox<Row>& n : numberBoxes<Row>())
        out.emplace_back(QLatin1String(n.column), numberValue(row.*n.value, n.decimals));
    return out;
}

// Updates the user's row in place, or inserts it when he has none, as one transaction.
void writeRow(const char* table, const QString& user, const ColumnValues& values)
{
    const QString t = QLatin1String(table);
    // Opened before the count, so the test for a row and the write that depends on it belong to
    // one transaction. An exception on the way skips the commit.
    db::Transaction tx;
    const bool exists =
        db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE utiliz=?").arg(t), {user}).toInt() > 0;
    QStringList names;
    for (const auto& [column, value] : values) names << column;
    QString sql;
    if (exists) {
        // The separator supplies "=?" for each name but the last, and the pattern supplies that
        // one: columns a and b give "SET a=?, b=? WHERE utiliz=?".
        sql = QStringLiteral("UPDATE %1 SET %2=? WHERE utiliz=?").arg(t, names.join(QStringLiteral("=?, ")));
    } else {
        // One "?, " per column, then the bare "?" for utiliz: two columns give "VALUES (?, ?, ?)".
        sql = QStringLiteral("INSERT INTO %1 (%2, utiliz) VALUES (%3?)")
                  .arg(t, names.join(QStringLiteral(", ")), QStringLiteral("?, ").repeated(names.size()));
    }
    db::Query q(sql);
    int i = 0;
    // Both statements have the user's placeholder last, so one loop serves them: n values take
    // positions 0 to n-1 and the user takes n.
    for (const auto& [column, value] : values) q.bind(i++, value);
    q.bind(i, user);
    q.run();
    tx.commit();
}

template <class Row>
QString selectSql(const QStringList& extra)
{
    QStringList names;
    for (const TextColumn<Row>& c : textColumns<Row>()) names << QLatin1String(c.column);
    names << QStringLiteral("data_inc") << QStringLiteral("data_sf");
    for (const NumberBox<Row>& n : numberBoxes<Row>()) names << QLatin1String(n.column);
    // Extra columns go last, so that the index returned by readCommon points at the first of them.
    names << extra;
    return QStringLiteral("SELECT %1 FROM %2 WHERE utiliz=?")
        .arg(names.join(QStringLiteral(", ")), QLatin1String(tableOf<Row>()));
}

// Fills the columns both rows share from a query of selectSql(); returns the next column.
template <class Row>
int readCommon(const db::Query& q, Row& row)
{
    // The steps follow selectSql: texts, start date, end date, numbers. A column added in only one
    // of the two functions would shift the ones after it into the wrong members.
    int i = 0;
    for (const TextColumn<Row>& c : textColumns<Row>()) row.*c.value = q.text(i++).trimmed();
    row.data_inc = dateText(q.value(i++));
    row.data_sf = dateText(q.value(i++));
    for (const NumberBox<Row>& n : numberBoxes<Row>()) row.*n.value = numberText(q.value(i++));
    // For a CRM row this is 11 texts, 2 dates and 21 numbers, so 34, the zero-based position of
    // FontName.
    return i;
}

// The year, the period and the report margins of a first row, alike on both sides.
template <class Row>
Row proposedCommon(const QDate& today)
{
    // Starts from the struct's own initial values; option letters and font not set here keep
    // those.
    Row row;
    row.ex_fin = proposedYear(today);
    row.data_inc = core::dateToText(QDate(today.year(), 1, 1));
    row.data_sf = core::dateToText(QDate(today.year(), 12, 31));
    const QString margin = core::numberToText(schema::base::kNewRowMarginCm);
    for (QString Row::*m : {&Row::sus_l, &Row::jos_l, &Row::sus_m, &Row::jos_m, &Row::stg_m, &Row::stg_c})
        row.*m = margin;
    return row;
}

// loadCrm reads these by position, in this order, while save spells the names out again, so a
// change has to be made in all three places.
const QStringList kFontColumns = {QStringLiteral("FontName"), QStringLiteral("FontSize"),
                                  QStringLiteral("FontBold"), QStringLiteral("FontItalic")};

// Expects the code as the first selected column and the name as the second. No rows give an empty
// vector.
std::vector<CodeName> loadCodeNames(const QString& sql)
{
    std::vector<CodeName> out;
    db::Query q(sql);
    q.exec();
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed()});
    return out;
}

}  // namespace

const std::vector<NumberBox<CrmSettings>>& crmNumberBoxes()
{
    using R = CrmSettings;
    // The order of entries is also the order of the columns in the SELECT and of the checks. The
    // limit has to match the column type: kSmall lets at most 32767 months through.
    static const std::vector<NumberBox<R>> boxes = {
        {&R::termen_elib_client, "termen_elib_client", "TxtElib",
         "Nr. zile eliberare automata client", 0, kInt, false},
        {&R::sus_l, "sus_l", "TxtSusL", "Sus Laser/Cerneala", 2, kCm, true},
        {&R::jos_l, "jos_l", "TxtJosL", "Jos Laser/Cerneala", 2, kCm, true},
        {&R::sus_m, "sus_m", "TxtSusM", "Sus Matriciala", 2, kCm, true},
        {&R::jos_m, "jos_m", "TxtJosM", "Jos Matriciala", 2, kCm, true},
        {&R::stg_m, "stg_m", "TxtStgM", "Stg Laser/Matriciala", 2, kCm, true},
        {&R::stg_c, "stg_c", "TxtStgC", "Stg Cerneala", 2, kCm, true},
        {&R::zile_term, "zile_term", "TxtScadente", "Marja nr.zile (+ / -)", 0, kInt, false},
        {&R::cota_tva, "cota_tva", "TxtTva", "Cota TVA", 2, kRate, false},
        {&R::nr_ex4, "nr_ex4", "TxtNr_ex4", "Nr. exemplare A4", 0, kInt, true},
        {&R::nr_rd_det4, "nr_rd_det4", "TxtRd4", "Nr. randuri detaliu A4", 0, kInt, true},
        {&R::pas4, "pas4", "TxtPas4", "Distanta randuri A4", 2, kCm, true},
        {&R::m_sus4, "m_sus4", "TxtSus4", "Margine sus A4", 2, kCm, true},
        {&R::m_stg4, "m_stg4", "TxtStg4", "Margine stanga A4", 2, kCm, true},
        {&R::nr_ex5, "nr_ex5", "TxtNr_ex5", "Nr. exemplare A5", 0, kInt, true},
        {&R::nr_rd_det5, "nr_rd_det5", "TxtRd5", "Nr. randuri detaliu A5", 0, kInt, true},
        {&R::pas5, "pas5", "TxtPas5", "Distanta randuri A5", 2, kCm, true},
        {&R::m_sus5, "m_sus5", "TxtSus5", "Margine sus A5", 2, kCm, true},
        {&R::m_stg5, "m_stg5", "TxtStg5", "Margine stanga A5", 2, kCm, true},
        {&R::nr_luni_clienti, "nr_luni_clienti", "TxtClCzi",
         "Nr. luni atentionare clienti fara comenzi", 0, kSmall, false},
        {&R::nr_luni_prospecti, "nr_luni_prospecti", "TxtPrNef",
         "Nr. luni atentionare prospecti nefinalizati", 0, kSmall, false},
    };
    return boxes;
}

const std::vector<NumberBox<ProductionSettings>>& productionNumberBoxes()
{
    using R = ProductionSettings;
    // Repeats the six margin entries of the CRM list because a pointer to member is tied to its
    // struct.
    static const std::vector<NumberBox<R>> boxes = {
        {&R::sus_l, "sus_l", "TxtSusL", "Sus Laser/Cerneala", 2, kCm, true},
        {&R::jos_l, "jos_l", "TxtJosL", "Jos Laser/Cerneala", 2, kCm, true},
        {&R::sus_m, "sus_m", "TxtSusM", "Sus Matriciala", 2, kCm, true},
        {&R::jos_m, "jos_m", "TxtJosM", "Jos Matriciala", 2, kCm, true},
        {&R::stg_m, "stg_m", "TxtStgM", "Stg Laser/Matriciala", 2, kCm, true},
        {&R::stg_c, "stg_c", "TxtStgC", "Stg Cerneala", 2, kCm, true},
    };
    return boxes;
}

QString proposedYear(const QDate& today)
{
    return QString::number(today.year());
}

CrmSettings proposedCrm(const QDate& today)
{
    CrmSettings row = proposedCommon<CrmSettings>(today);
    // Set before the loop below, which fills only members that are still empty and so leaves the
    // copies and margins alone.
    row.nr_ex4 = row.nr_ex5 = QString::number(schema::base::kNewRowCopies);
    // The others show what saving them empty would store; the VAT rate stays empty.
    for (const NumberBox<CrmSettings>& n : crmNumberBoxes())
        if ((row.*n.value).isEmpty() && n.value != &CrmSettings::cota_tva) row.*n.value = QStringLiteral("0");
    return row;
}

ProductionSettings proposedProduction(const QDate& today)
{
    return proposedCommon<ProductionSettings>(today);
}

std::optional<CrmSettings> loadCrm(const QString& user)
{
    db::Query q(selectSql<CrmSettings>(kFontColumns));
    // A missing row is reported as nothing rather than as a default row, so the caller can tell it
    // from stored settings and offer proposedCrm.
    if (!q.exec({user}).next()) return std::nullopt;
    CrmSettings row;
    int i = readCommon(q, row);
    row.FontName = q.text(i++).trimmed();
    // A NULL size reads as 0, which validate refuses until a font is chosen.
    row.FontSize = q.value(i++).toDouble();
    // Only "1" counts as set, matching the "1" and "0" that save writes; other text reads as
    // false.
    row.FontBold = q.text(i++).trimmed() == QLatin1String("1");
    row.FontItalic = q.text(i++).trimmed() == QLatin1String("1");
    return row;
}

std::optional<ProductionSettings> loadProduction(const QString& user)
{
    db::Query q(selectSql<ProductionSettings>({}));
    if (!q.exec({user}).next()) return std::nullopt;
    ProductionSettings row;
    readCommon(q, row);
    return row;
}

std::vector<CodeName> loadCompanies()
{
    return loadCodeNames(QStringLiteral("SELECT societate, denumire FROM RSocietati"));
}

std::vector<CodeName> loadDomains()
{
    return loadCodeNames(QStringLiteral("SELECT domeniu, denumire FROM RDomenii"));
}

QString correctedYear(const QString& text, int firstYear)
{
    // Corrects only years that are too low: with a first year of 2004, "1999" becomes "2004". The
    // four-digit rule is left to validateCommon.
    return core::leadingNumber(text) < firstYear ? QString::number(firstYear) : text;
}

QString correctedDate(const QString& text, const QDate& today)
{
    return core::isDate(text) ? text : core::dateToText(today);
}

QString correctedEndDate(const QString& start, const QString& end, const QDate& today)
{
    // The end is corrected first, so its parse below can be dereferenced. A start that does not
    // parse leaves the end as it is; a start on the 15th with an end on the 1st of the same month
    // returns the start's text.
    const QString e = correctedDate(end, today);
    const auto s = core::parseDate(start);
    if (s && *s > *core::parseDate(e)) return start;
    return e;
}

QString correctedNumber(const QString& text)
{
    // Other text comes back as typed, even when it is no proper number; checkNumber judges it on
    // saving.
    return core::leadingNumber(text) == 0 ? QStringLiteral("0") : text;
}

std::optional<Refusal> validate(const CrmSettings& row)
{
    // The shared checks come first, so a rate that gets past them is either empty or a number
    // within range; a typed "0" is accepted.
    if (auto r = validateCommon(row)) return r;
    // No rate suits every shop, and an empty box would be stored as 0 %.
    if (row.cota_tva.trimmed().isEmpty())
        return Refusal{QStringLiteral("TxtTva"), QStringLiteral("Completati cota TVA! (Cota TVA)")};
    const QString font = QStringLiteral("Fonta");
    if (row.FontName.trimmed().size() > kFontNameLength)
        return Refusal{QStringLiteral("CmdFonta"),
                       QStringLiteral("Numele fontului are peste %1 de caractere! (%2)")
                           .arg(kFontNameLength)
                           .arg(font)};
    // The upper bound applies to the rounded size, as save stores it, so 999.996 is refused. NaN
    // fails the first comparison and is refused too.
    if (!(row.FontSize > 0 && core::roundHalfEven(row.FontSize, 2) < kCm))
        return Refusal{QStringLiteral("CmdFonta"),
                       QStringLiteral("Marime de font incorecta! (%1)").arg(font)};
    return std::nullopt;
}

std::optional<Refusal> validate(const ProductionSettings& row)
{
    return validateCommon(row);
}

void save(const QString& user, const CrmSettings& row)
{
    // Checked again here, whatever the caller did, because columnValues needs parsable dates and
    // numbers. The exception carries the message but not the box name.
    if (auto r = validate(row)) throw std::invalid_argument(r->message.toStdString());
    ColumnValues values = columnValues(row);
    values.emplace_back(QStringLiteral("FontName"), row.FontName.trimmed());
    values.emplace_back(QStringLiteral("FontSize"), core::roundHalfEven(row.FontSize, 2));
    values.emplace_back(QStringLiteral("FontBold"), row.FontBold ? QStringLiteral("1") : QStringLiteral("0"));
    values.emplace_back(QStringLiteral("FontItalic"),
                        row.FontItalic ? QStringLiteral("1") : QStringLiteral("0"));
    writeRow(tableOf<CrmSettings>(), user, values);
}

void save(const QString& user, const ProductionSettings& row)
{
    // Throws before writeRow is reached, so a refused row causes no database work.
    if (auto r = validate(row)) throw std::invalid_argument(r->message.toStdString());
    writeRow(tableOf<ProductionSettings>(), user, columnValues(row));
}

}  // namespace settingsrows
