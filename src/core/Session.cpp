/*
 * Puts the session variables that Session.h declares back to their starting values.
 */
#include "core/Session.h"

namespace Module1 {

// Each variable in the header has its line here, in the same order. One added there needs a line
// here as well, or its value is carried over into the next session of the process. The connection
// held by the data layer is not touched.
void resetSession()
{
    Nume_server.clear();
    Utilizator_curent.clear();
    Parola_utilizator.clear();
    Conectat = false;
    Forma_curenta.clear();
    Sql_RSetari.clear();
    Sql_PSetari.clear();
    Subsol_document.clear();
    Imprimanta_portret.clear();
    Imprimanta_vedere.clear();
    Cod_raport.clear();
    Subcod_raport.clear();
    UID_raport.clear();
    Tip_contact_raport.clear();
    Sql_initial_Agenti.clear();
    An_raport.clear();
    Luna_raport.clear();
    Furnizori_selectati = 0;
    Nr_exemplar = 0;
    Mail_catre.clear();
    Mail_cc.clear();
    Mail_bcc.clear();
    Mail_subiect.clear();
    Societate_curenta.clear();
    Ex_fin_curent.clear();
    Agent_curent.clear();
    Client_curent.clear();
    Acces_utilizator.clear();
    Data_com_curenta = QDate();
    Nr_com_curent = 0;
    Mod_modificare = false;
    Utiliz_comanda.clear();
    Tehnologie_curenta.clear();
    Echip_curent.clear();
    Tip_curent.clear();
    Format_curent.clear();
    Grosime_curenta.clear();
    Taiere_curenta.clear();
    Film_curent.clear();
    Culoare_curenta.clear();
    Vopsea_curenta.clear();
    Apelant_comenzi.clear();
    Apelant_oferte.clear();
    // Back to an invalid QVariant, the state it is declared with.
    Pozitie_grila = QVariant();
    Nr_comenzi_grila = 0;
    Nr_oferte_grila = 0;
}

}  // namespace Module1
