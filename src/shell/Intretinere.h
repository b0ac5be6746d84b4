#pragma once
// Maintenance of the report work tables: rows of report runs that were broken off stay behind; this
// empties the tables of every run at once.

#include <QString>
#include <QStringList>

class QWidget;

namespace Intretinere {

// Emptied in this order. The document-printing work tables are not among them.
inline const QStringList Tabele_lucru = {
    QStringLiteral("R_RaportClienti"), QStringLiteral("R_RaportComenzi_Tehnologie"),
    QStringLiteral("R_RaportComis_Fact"), QStringLiteral("R_RaportContacte"),
    QStringLiteral("R_RaportProfit")};

inline const QString kTitle = QStringLiteral("Intretinere tabele de lucru");
inline const QString kQuestion = QStringLiteral(
    "In timpul executiei acestei faze nu trebuie sa fie in executie nici o faza de raportare (pe "
    "celelalte statii de lucru).\nAveti putina rabdare (chiar cateva minute)...");

// Empties the work tables that exist, all in one transaction on the session's connection: either
// every one is emptied or none. Throws db::DbError.
void Golire_tabele_lucru();

// The main window's command: asks first, then empties the tables under the busy pointer; a failure
// is shown in the common error box and leaves every row in place.
void Intretinere_Click(QWidget* parent = nullptr);

}  // namespace Intretinere
