#include "masters/Companies.h"

#include "masters/Records.h"
#include "platform/Dialect.h"
#include "platform/ServerRefusal.h"
#include "schema/Catalogue.h"

#include <QDate>

namespace masters::companies {

namespace {

const QString kCompanies = QStringLiteral("RSocietati");
const QString kCodeTaken = QStringLiteral("Exista deja o inregistrare cu acest cod!");

bool isEmpty(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

bool isLevelColumn(const QString& name)
{
    return name == QLatin1String("upg_nr") || name == QLatin1String("upg_data");
}

void refuseBlankCodeOrName(const QString& code, const values::Record& company)
{
    if (code.trimmed().isEmpty() || isEmpty(company.value(QStringLiteral("denumire")))) throw values::Refused(kNullFields);
}

// "1 tabel", "2 tabele", "20 de tabele": the counted word the way it is said.
QString counted(int n, const QString& one, const QString& many)
{
    if (n == 1) return QStringLiteral("1 ") + one;
    const int tail = n % 100;
    return QString::number(n) + (tail == 0 || tail >= 20 ? QStringLiteral(" de ") : QStringLiteral(" ")) + many;
}

}  // namespace

void normalise(values::Record& company)
{
    const db::TableDef* t = schema::table(kCompanies);
    for (auto it = company.begin(); it != company.end(); ++it) {
        if (it.key() == QLatin1String("societate") || !isEmpty(it.value())) continue;
        const db::ColumnDef* c = t->column(it.key());
        it.value() = c && c->type != db::ColType::Text ? QVariant(0) : QVariant(QStringLiteral("0"));
    }
}

void refuseSecondName(const QString& table, const QString& codeColumn, const QString& name,
                      const QString& ownCode)
{
    // Table and column come from the windows' own constants, checked against the catalogue.
    const db::TableDef* t = schema::table(table);
    if (!t || !t->column(codeColumn)) throw std::logic_error(("no column " + table + '.' + codeColumn).toStdString());
    db::Query q(QStringLiteral("SELECT 1 FROM %1 WHERE denumire=? AND %2<>?").arg(t->name, codeColumn));
    if (q.exec({name.trimmed(), ownCode.trimmed()}).next()) throw values::Refused(kNameTaken);
}

void insertCompany(const values::Record& typed)
{
    const QString code = typed.value(QStringLiteral("societate")).toString().trimmed();
    refuseBlankCodeOrName(code, typed);
    values::Record company = typed;
    normalise(company);
    company[QStringLiteral("societate")] = code;

    const db::TableDef* t = schema::table(kCompanies);
    QStringList names, marks;
    QVariantList values;
    for (auto it = company.cbegin(); it != company.cend(); ++it) {
        const db::ColumnDef* c = t->column(it.key());
        if (!c) throw std::logic_error(("no column RSocietati." + it.key()).toStdString());
        if (isLevelColumn(c->name)) continue;
        names << c->name;
        values << it.value();
    }
    // A company made here is at this program's level: start-up reads the level from the companies.
    names << QStringLiteral("upg_nr") << QStringLiteral("upg_data");
    values << schema::kLevel << QDate::currentDate();
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");

    db::Transaction tx;
    if (db::Query(QStringLiteral("SELECT 1 FROM RSocietati WHERE societate=?")).exec({code}).next())
        throw values::Refused(kCodeTaken);
    refuseSecondName(kCompanies, QStringLiteral("societate"), company.value(QStringLiteral("denumire")).toString(), code);
    db::Query ins(QStringLiteral("INSERT INTO RSocietati (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (int i = 0; i < values.size(); ++i) ins.bind(i, values[i]);
    try {
        ins.run();
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::DuplicateKey) throw values::Refused(kCodeTaken);
        throw;
    }
    // The items of both invoice forms; those a former company of the same code left behind keep
    // their edited positions.
    for (const QString& form : {QStringLiteral("Coord_FF_A4_soc"), QStringLiteral("Coord_FF_A5_soc")})
        db::Query(QStringLiteral("INSERT INTO %1 (soc_fact, denumire, continut, y, x, detaliu) "
                                 "SELECT ?, t.denumire, COALESCE(t.continut, ''), t.y, t.x, t.detaliu "
                                 "FROM Coord_FF_A4 t WHERE NOT EXISTS (SELECT 1 FROM %1 s "
                                 "WHERE s.soc_fact=? AND s.denumire=t.denumire)")
                      .arg(form))
            .exec({code, code});
    tx.commit();
}

void updateCompany(const QString& code, const values::Record& typed, const values::Record& loaded)
{
    refuseBlankCodeOrName(code, typed);
    values::Record company = typed;
    normalise(company);
    refuseSecondName(kCompanies, QStringLiteral("societate"), company.value(QStringLiteral("denumire")).toString(), code);
    company.remove(QStringLiteral("upg_nr"));
    company.remove(QStringLiteral("upg_data"));
    // A next number the user left as it was loaded is not his to write: written back, it would
    // undo the invoices and receipts numbered since, and compared, it would refuse every save of
    // a working day. One he typed over is his, and compared.
    if (!loaded.isEmpty()) {
        const db::TableDef* t = schema::table(kCompanies);
        for (const CounterPositions* kind : {&kInvoiceCounters, &kReceiptCounters})
            for (const CounterPosition& p : *kind) {
                const QString name = QLatin1String(p.counter);
                const db::ColumnDef* c = t->column(name);
                if (c && company.contains(name) && loaded.contains(name) &&
                    values::toText(*c, company.value(name)) == values::toText(*c, loaded.value(name)))
                    company.remove(name);
            }
    }
    RecordStore(TableBinding{kCompanies, false, {QStringLiteral("societate")}}).update(values::Scope{}, {code}, company, loaded);
}

Deletion deleteCompany(const QString& code)
{
    Deletion d;
    QSqlDatabase conn = db::connection();
    const db::Engine engine = db::dialect::engineOf(conn);
    db::Transaction tx(conn);
    db::Query find(conn, QStringLiteral("SELECT denumire FROM RSocietati WHERE societate=?"));
    if (!find.exec({code}).next()) return d;
    d.found = true;
    d.name = find.text(0).trimmed();
    // A printed invoice is money owed as it was handed out: it never goes, so neither does its
    // company.
    db::Query printed(conn, QStringLiteral("SELECT 1 FROM RFacturi WHERE societate=? AND TRIM(tiparit)='D' LIMIT 1"));
    if (printed.exec({code}).next()) throw values::Refused(kPrintedInvoices.arg(code.trimmed(), d.name));
    // The company row first: on a server, the rules that keep validated documents let them go
    // with a company that is gone.
    db::Query(conn, QStringLiteral("DELETE FROM RSocietati WHERE societate=?")).exec({code});

    for (const schema::CompanyTable& k : schema::companyTables(engine)) {
        if (k.table.compare(kCompanies, Qt::CaseInsensitive) == 0) continue;  // gone already
        if (!db::dialect::tableExists(conn, k.table)) continue;
        db::Query del(conn, QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(k.table, k.column));
        const int n = del.exec({code}).rowsAffected();
        if (n > 0) d.rows.emplace_back(k.table, n);
    }
    // A user whose working company is gone chooses another; a later company of the same code is
    // not taken for it.
    for (const QString& name : schema::companySettingsTables()) {
        const db::TableDef* t = schema::table(name);
        const db::ColumnDef* c = t ? t->column(QStringLiteral("societate")) : nullptr;
        if (!c || !db::dialect::tableExists(conn, name)) continue;
        const QVariant none = c->defaultValue.isValid() ? c->defaultValue : QVariant(QString());
        db::Query clear(conn, QStringLiteral("UPDATE %1 SET societate=? WHERE societate=?").arg(t->name));
        d.settingsCleared += clear.exec({none, code}).rowsAffected();
    }
    // On a server the company's check at commit refuses a deletion that left rows the login's
    // rules hid from him.
    try {
        tx.commit();
    } catch (const db::DbError& e) {
        if (db::isServerRefusal(e)) throw values::Refused(e.text());
        throw;
    }
    return d;
}

QString deletionReport(const QString& code, const Deletion& d)
{
    QString text = QStringLiteral("Societatea %1 - %2 a fost stearsa").arg(code.trimmed(), d.name);
    int total = 0;
    QStringList parts;
    for (const auto& [table, n] : d.rows) {
        total += n;
        parts << QStringLiteral("%1: %2").arg(table).arg(n);
    }
    if (total == 0)
        text += QStringLiteral("; nu avea alte inregistrari.");
    else
        text += QStringLiteral(", impreuna cu %1 din %2:\n%3.")
                    .arg(counted(total, QStringLiteral("inregistrare"), QStringLiteral("inregistrari")),
                         counted(int(d.rows.size()), QStringLiteral("tabel"), QStringLiteral("tabele")),
                         parts.join(QStringLiteral(", ")));
    if (d.settingsCleared > 0)
        text += QStringLiteral("\nUtilizatorii care lucrau pe ea (%1) au ramas fara societate de lucru in setari.")
                    .arg(d.settingsCleared);
    return text;
}

}  // namespace masters::companies
