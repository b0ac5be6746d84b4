#pragma once
// The session: process-wide state of the client, filled at log-in and read by every window.
// The working connection itself is held by the data layer (db::sessionSpec()), opened with the
// user's own credentials.

#include <QDate>
#include <QString>
#include <QVariant>

namespace Module1 {

// Log-in
inline QString Nume_server;        // server box of the log-in, trimmed
inline QString Utilizator_curent;  // log-in name, trimmed, upper case
inline QString Parola_utilizator;  // used only to prove the credentials
inline bool Conectat = false;
inline QString Forma_curenta;      // short name of the window that loaded last

// Set once by the main window
inline QString Sql_RSetari;
inline QString Sql_PSetari;
inline QString Subsol_document;    // footer printed on reports and documents

// Printers
inline QString Imprimanta_portret;
inline QString Imprimanta_vedere;

// Reports
inline QString Cod_raport;
inline QString Subcod_raport;
inline QString UID_raport;
inline QString Tip_contact_raport;
inline QString Sql_initial_Agenti;
inline QString An_raport;
inline QString Luna_raport;
inline int Furnizori_selectati = 0;
inline int Nr_exemplar = 0;

// Mail being built
inline QString Mail_catre;
inline QString Mail_cc;
inline QString Mail_bcc;
inline QString Mail_subiect;

// Working company and year, agent and client in focus
inline QString Societate_curenta;
inline QString Ex_fin_curent;
inline QString Agent_curent;
inline QString Client_curent;
inline QString Acces_utilizator;

// The offer or order being edited and the choices of its technology sheets
inline QDate Data_com_curenta;
inline double Nr_com_curent = 0;
inline bool Mod_modificare = false;
inline QString Utiliz_comanda;
inline QString Tehnologie_curenta;
inline QString Echip_curent;
inline QString Tip_curent;
inline QString Format_curent;
inline QString Grosime_curenta;
inline QString Taiere_curenta;
inline QString Film_curent;
inline QString Culoare_curenta;
inline QString Vopsea_curenta;
inline QString Apelant_comenzi;
inline QString Apelant_oferte;
inline QVariant Pozitie_grila;
inline double Nr_comenzi_grila = 0;
inline double Nr_oferte_grila = 0;

// Back to the state of a new process (tests run several sessions in one process).
void resetSession();

}  // namespace Module1
