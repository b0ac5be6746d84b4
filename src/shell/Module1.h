#pragma once
// The shared procedures of the client, beside the session state of core/Session.h.

#include "core/Session.h"

#include <QString>

namespace db {
class DbError;
}

namespace Module1 {

// The common error box: "Eroare:" + the error's code + two blanks + its text; it also clears the
// busy pointer.
void Afisare_eroare(const QString& number, const QString& description);
void Afisare_eroare(const db::DbError& error);

// Run key of one report run: 8 hexadecimal characters, made here on the client.
QString Generare_uid();

// Lets pending window events run in the middle of long work.
void Pauza();

// Proves the log-in's credentials on the server named in Nume_server and keeps the connection
// for the session. Sets Conectat; shows every failure but a wrong user or password.
void Conectare_server();

// The application's own formats: dd.MM.yyyy dates, "." decimals, "," thousands.
void Setari_regionale();

}  // namespace Module1
