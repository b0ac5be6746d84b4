#pragma once
// A rule the PostgreSQL server keeps on data (schema/ServerRules) said no: the statement raised a
// SQLSTATE of the class "KV" with the window's own message, which db::dialect::classify leaves as
// the error's text; a row policy's refusal is given the message below. Windows show that text
// alone, never the database's words; nothing of the transaction was kept. So is a save the server
// undid for meeting another one, and a log-in while the database is being restored.

#include "platform/Db.h"

#include <QString>

namespace db {

// What a login is told when a row policy keeps him from writing a row.
inline const QString kNotYoursMessage = QStringLiteral("Inregistrarea nu apartine agentului dumneavoastra.");

// What a login is told when the server undid his save because it met another one over the same
// rows (a deadlock or a serialization failure): nothing of it was kept, and it may simply be
// made again.
inline const QString kSaveAgainMessage =
    QStringLiteral("Alt utilizator lucra in acelasi timp cu aceleasi date; nu s-a salvat nimic. Salvati din nou.");

// What a login is told when the shop's database is closed to connections, or is renamed away in
// the instant he connects: only the installer's restore does either, until the restored database
// has taken its place.
inline const QString kRestoreRunningMessage =
    QStringLiteral("Baza de date se restaureaza acum pe server dintr-o salvare; conectati-va dupa ce "
                   "restaurarea se termina.");

// What a login is told when his transaction would leave a row naming one that is not there (an
// invoice's line or order link its invoice, a payment's part its payment), as the server's
// foreign keys find at commit: another workstation deleted or moved what it names meanwhile, or a
// statement typed by hand took a row away without what names it.
inline const QString kNamedRowMissingMessage =
    QStringLiteral("Salvarea ar lasa randuri legate de o inregistrare care nu mai exista; nu s-a salvat nimic.");

inline bool isSaveAgain(const DbError& e)
{
    return e.text() == kSaveAgainMessage;
}

inline bool isServerRefusal(const DbError& e)
{
    return e.code().startsWith(QLatin1String("KV")) || e.text() == kNotYoursMessage || isSaveAgain(e) ||
           e.text() == kNamedRowMissingMessage ||
           e.text() == kRestoreRunningMessage;
}

}  // namespace db
