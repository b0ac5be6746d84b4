#include "shell/Intretinere.h"

#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Prompter.h"
#include "widgets/ErrorBox.h"

namespace Intretinere {

void Golire_tabele_lucru()
{
    QSqlDatabase db = db::connection();
    db::Transaction tx(db);
    for (const QString& table : Tabele_lucru) {
        // A table that a database below the program's level lacks holds no rows to remove.
        if (!db::dialect::tableExists(db, table)) continue;
        db::Query(db, QStringLiteral("DELETE FROM ") + table).exec();
    }
    tx.commit();
}

void Intretinere_Click(QWidget* parent)
{
    if (ui::message(kQuestion, ui::Icon::Critical, kTitle, ui::Buttons::OkCancel, parent) !=
        ui::Answer::Ok)
        return;
    try {
        BusyCursor busy;
        Golire_tabele_lucru();
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

}  // namespace Intretinere
