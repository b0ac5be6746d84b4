#pragma once
// A rule the PostgreSQL server keeps on data (schema/ServerRules) said no: the statement raised a
// SQLSTATE of the class "KV" with the window's own message, which db::dialect::classify leaves as
// the error's text; a row policy's refusal is given the message below. Windows show that text
// alone, never the database's words; nothing of the transaction was kept.

#include "platform/Db.h"

#include <QString>

namespace db {

// What a login is told when a row policy keeps him from writing a row.
inline const QString kNotYoursMessage = QStringLiteral("Inregistrarea nu apartine agentului dumneavoastra.");

inline bool isServerRefusal(const DbError& e)
{
    return e.code().startsWith(QLatin1String("KV")) || e.text() == kNotYoursMessage;
}

}  // namespace db
