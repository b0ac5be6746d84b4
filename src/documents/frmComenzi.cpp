/*
 * Supplies the texts, names and side that turn the shared DocumentRegister into the register of
 * orders. ordersConfig fills a configuration and the constructor hands it to the base class, which
 * holds all further behaviour.
 */
#include "documents/frmComenzi.h"

namespace {

documents::RegisterConfig ordersConfig()
{
    documents::RegisterConfig c;
    // This value makes headerTable choose Comenzi instead of Oferte.
    c.side = documents::Side::Order;
    c.objectName = QStringLiteral("frmComenzi");
    c.mark = QStringLiteral("Comenzi");
    c.title = QStringLiteral("Comenzi clienti");
    c.numberLabel = QStringLiteral("Comanda:   - Numar:");
    c.validLabel = QStringLiteral("Validare comanda");
    c.registeredLabel = QStringLiteral("Comanda inregistrata");
    c.reports = {QStringLiteral("Comanda curenta"), QStringLiteral("Comenzile clientului"),
                 QStringLiteral("Comenzi per tehnologie")};
    // The text ends in a space so that a number can follow it directly.
    c.deleteQuestion = QStringLiteral("Sigur doriti stergerea comenzii nr. ");
    c.generateButton = QStringLiteral("CmdComanda");
    c.generateWindow = QStringLiteral("frmGenCdaCda");
    c.unspecified = QStringLiteral("Comanda nespecificata!");
    c.unsavedMessage = QStringLiteral("Salvati/selectati intai comanda, pentru a obtine numarul ei!");
    c.unsavedTitle = QStringLiteral("CRM  Adaugare/modificare comenzi");
    c.saveTitle = QStringLiteral("CRM Actualizare comenzi");
    c.failTitle = QStringLiteral("CRM Actualizare comenzi");
    c.conflictMessage = QStringLiteral("Conflict la codificare comenzi; executati din nou comanda <Salvare>");
    return c;
}

}  // namespace

// The configuration comes from a free function because the base class needs it before any member
// of this class exists.
frmComenzi::frmComenzi(QWidget* parent) : DocumentRegister(ordersConfig(), parent) {}
