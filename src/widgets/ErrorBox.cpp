#include "widgets/ErrorBox.h"

#include "platform/Db.h"
#include "platform/Prompter.h"
#include "platform/ServerRefusal.h"

namespace Module1 {

void Afisare_eroare(const QString& number, const QString& description)
{
    ui::errorBox(number, description);
}

void Afisare_eroare(const db::DbError& error)
{
    // A rule the server keeps says what the window says for it, not the database's words.
    if (db::isServerRefusal(error)) {
        ui::message(error.text(), ui::Icon::Critical);
        return;
    }
    Afisare_eroare(error.code(), error.text());
}

}  // namespace Module1
