/*
 * Holds independent helpers for run keys, event pumping, log-in and number formatting; only the
 * log-in touches the session state.
 */
#include "shell/Module1.h"

#include "platform/Db.h"
#include "widgets/ErrorBox.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>

namespace Module1 {

QString Generare_uid()
{
    // The padding keeps the key at eight characters: 255 becomes "000000FF".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))
        .toUpper();
}

void Pauza()
{
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

void Conectare_server()
{
    try {
        db::closeAll();
        db::setSessionSpec(db::specFromServerBox(Nume_server, Utilizator_curent, Parola_utilizator));
        db::connection();
        // Reached only when connection() did not throw; after any DbError the connections are
        // closed again and this is false.
        Conectat = true;
    } catch (const db::DbError& e) {
        db::closeAll();
        Conectat = false;
        if (e.kind() != db::ErrorKind::AuthFailed) Afisare_eroare(e);
    }
}

void Setari_regionale()
{
    // Only this program's formatting: the desktop's own regional settings stay as they are.
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
}

}  // namespace Module1
