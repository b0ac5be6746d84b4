#include "platform/Numbering.h"

#include "platform/Db.h"
#include "platform/Dialect.h"

namespace db {

void serialiseSeries(QSqlDatabase conn, const QString& series, const QString& company, const QString& year)
{
    if (dialect::engineOf(conn) != Engine::Postgres) return;
    // Two series that hash alike only wait for each other a moment longer.
    Query(conn, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"))
        .exec({series + QLatin1Char('\x1f') + company.trimmed() + QLatin1Char('\x1f') + year.trimmed()});
}

}  // namespace db
