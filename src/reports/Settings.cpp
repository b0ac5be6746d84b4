/*
 * Reads a user's stored print columns and turns them into the dialog flag and the twip margins of
 * a run. readPrintColumns returns the values untouched, and printSettings interprets them without
 * going to the database. takesUserMargins stands apart: it decides from the report's code alone.
 */
#include "reports/Settings.h"

#include "core/Numbers.h"
#include "platform/Db.h"

namespace reports {

namespace {

double centimetres(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

bool isSet(const QVariant& v)
{
    // Compared as text, so 1, -1 and a boolean true all count; a null reads as empty text and
    // leaves the flag off.
    const QString t = v.toString().trimmed();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

int cmToTwips(double cm)
{
    // 1.5 cm gives 850.5 and becomes 850, while 2.5 cm gives 1417.5 and becomes 1418.
    return static_cast<int>(core::roundHalfEven(cm * 567.0, 0));
}

PrintSettings printSettings(const PrintColumns& row)
{
    PrintSettings s;
    s.dialog = isSet(row.dialog_print);
    const QString kind = row.imprimanta.toString().trimmed();
    if (kind == QLatin1String("M")) {
        s.margins.top = cmToTwips(centimetres(row.sus_m));
        s.margins.bottom = cmToTwips(centimetres(row.jos_m));
    } else if (kind == QLatin1String("L")) {
        s.margins.top = cmToTwips(centimetres(row.sus_l));
        s.margins.bottom = cmToTwips(centimetres(row.jos_l));
    }
    const QString left = row.imprimanta1.toString().trimmed();
    if (left == QLatin1String("L")) s.margins.left = cmToTwips(centimetres(row.stg_m));
    else if (left == QLatin1String("C")) s.margins.left = cmToTwips(centimetres(row.stg_c));
    return s;
}

bool takesUserMargins(const QString& code)
{
    // The CRM lists and one printed invoice or receipt.
    if (code == QLatin1String("FF") || code == QLatin1String("CH")) return true;
    // The size test comes first, so an empty code never reaches code[0] and "12" is refused.
    return code.size() == 1 && code[0] >= QLatin1Char('1') && code[0] <= QLatin1Char('5');
}

std::optional<PrintColumns> readPrintColumns(const QString& user, bool production)
{
    db::Query q(QStringLiteral("SELECT dialog_print, imprimanta, sus_m, jos_m, sus_l, jos_l, imprimanta1, stg_m, stg_c "
                               "FROM %1 WHERE utiliz = ?")
                    .arg(production ? QStringLiteral("PSetari") : QStringLiteral("RSetari")));
    q.exec({user});
    if (!q.next()) return std::nullopt;
    // Filled by position: the SELECT must keep the order of PrintColumns' members.
    return PrintColumns{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4),
                        q.value(5), q.value(6), q.value(7), q.value(8)};
}

}  // namespace reports
