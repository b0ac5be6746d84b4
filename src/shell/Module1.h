#pragma once
// The shared procedures of the client, beside the session state of core/Session.h; the common
// error box is widgets/ErrorBox.h.

#include "core/Session.h"

#include <QString>

namespace Module1 {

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
