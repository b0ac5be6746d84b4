/*
 * Supplies the texts, names and side that turn the shared DocumentRegister into the register of
 * offers. offersConfig fills a configuration and the constructor passes it to the base class,
 * which holds all further behaviour.
 */
#include "documents/frmOferte.h"

namespace {

documents::RegisterConfig offersConfig()
{
    documents::RegisterConfig c;
    // With this value headerTable gives Oferte, and rowTable the tables whose names begin with
    // Oferte_.
    c.side = documents::Side::Offer;
    c.objectName = QStringLiteral("frmOferte");
    c.mark = QStringLiteral("Oferte");
    c.title = QStringLiteral("Oferte clienti");
    c.numberLabel = QStringLiteral("Oferta:  - Numar:");
    c.validLabel = QStringLiteral("Validare oferta");
    c.registeredLabel = QStringLiteral("Oferta inregistrata");
    c.reports = {QStringLiteral("Oferta curenta"), QStringLiteral("Ofertele clientului"),
                 QStringLiteral("Oferte per tehnologie")};
    // The closing space lets a number be appended as it is.
    c.deleteQuestion = QStringLiteral("Sigur doriti stergerea ofertei nr. ");
    c.generateButton = QStringLiteral("CmdOferta");
    c.generateWindow = QStringLiteral("frmGenComanda");
    c.unspecified = QStringLiteral("Oferta nespecificata!");
    c.unsavedMessage =
        QStringLiteral("Salvati intai oferta, pentru a obtine numarul ei si apoi selectati-o din lista!");
    c.unsavedTitle = QStringLiteral("CRM  Adaugare oferte");
    c.saveTitle = QStringLiteral("CRM Actualizare oferte");
    c.failTitle = QStringLiteral("CRM Actualizare Oferte");
    c.conflictMessage = QStringLiteral("Conflict la codificare oferte; executati din nou comanda <Salvare>");
    return c;
}

}  // namespace

// The configuration is complete before the base constructor runs, so the base can read it while
// building itself.
frmOferte::frmOferte(QWidget* parent) : DocumentRegister(offersConfig(), parent) {}
