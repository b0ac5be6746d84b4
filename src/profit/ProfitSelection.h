#pragma once
// What the supervisor's profit window hands over when OK is pressed: its options and the four
// chosen lists, by code, as they stood at that moment. The monthly run and report "4" read this
// snapshot, never the window's controls, so nothing the user changes meanwhile reaches a run.

#include <QString>
#include <QStringList>
#include <QVector>

namespace profit {

// A row of a chosen list: the code the run and the report select by, and the name it was shown with.
struct PickedItem {
    QString code;
    QString name;
    bool operator==(const PickedItem&) const = default;
};

struct ProfitSelection {
    enum class Level { Company, Agents };                                  // " Profit la nivel de: "
    enum class Variant { MonthlyRun, WithoutModalityDetail, Normal };      // " Variante raport/calcul:"
    enum class Modalities { All, Chosen };                                 // " Modalitati: "
    enum class Suppliers { All, Chosen };                                  // " Furnizori: "
    enum class Clients { All, Agencies, FinalClients, Chosen };            // " Clienti: "

    Level level = Level::Company;
    Variant variant = Variant::MonthlyRun;
    bool print = false;  // "Listare"; otherwise "Afisare" previews
    Modalities modalities = Modalities::All;
    Suppliers suppliers = Suppliers::All;
    Clients clients = Clients::All;

    // The chosen lists in the order they are shown; empty: none chosen.
    QVector<PickedItem> agents;
    QVector<PickedItem> chosenModalities;
    QVector<PickedItem> chosenSuppliers;
    QVector<PickedItem> chosenClients;
};

}  // namespace profit
