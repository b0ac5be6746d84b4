#pragma once
// The common error box every window shows for a failed statement, under the shop's own name.

#include <QString>

namespace db {
class DbError;
}

namespace Module1 {

// The common error box: "Eroare:" + the error's code + two blanks + its text; it also clears the
// busy pointer.
void Afisare_eroare(const QString& number, const QString& description);
void Afisare_eroare(const db::DbError& error);

}  // namespace Module1
