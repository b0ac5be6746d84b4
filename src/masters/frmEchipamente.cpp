/*
 * Sets up a MasterWindow for the Echipamente table, on the production side. Its own rules sit in
 * two hooks on the panel: beforeSave keeps a name unique within a company and year, and references
 * lists the offer and order tables whose rows can hold an equipment code.
 */
#include "masters/frmEchipamente.h"

#include "core/Technologies.h"

#include "platform/Db.h"

#include <QTableView>

using namespace masters;

namespace {

// echip is the key, and RecordStore::update leaves key columns out of its SET list, so the code of
// a stored row keeps its value when the other columns are saved.
PanelConfig equipmentPanel()
{
    PanelConfig p;
    p.listName = QStringLiteral("LVEch");
    p.toolbarName = QStringLiteral("TbEch");
    p.binding = {QStringLiteral("Echipamente"), true, {QStringLiteral("echip")}};
    p.list = {{"Cod", "echip"},
              {"Denumire", "denumire"},
              {"Norma-val.", "norma_val"},
              {"Norma-ore", "norma_ore"},
              {"Diferenta", "dif_adm"}};
    p.fields = {
        {"TxtCod", "Cod:", "echip", 3},
        {"TxtDen", "Denumire:", "denumire", 20},
        {"TxtNVal", "Norma zilnica - valoare:", "norma_val", 5},
        {"TxtNOre", "Norma zilnica - ore:", "norma_ore", 5},
        {"TxtNDif", "Diferenta admisa la valoare (%):", "dif_adm", 6},
    };
    p.saveErrorTitle = QStringLiteral("PROD Eroare");
    p.saveFailed = QStringLiteral("Eroare salvare");
    p.deleteFailed = QStringLiteral("Eroare stergere");
    p.deleteErrorTitle = QStringLiteral("PROD Eroare");
    p.sortable = false;
    p.clearedText = QString();
    return p;
}

WindowConfig equipmentWindow()
{
    WindowConfig w;
    w.objectName = QStringLiteral("frmEchipamente");
    w.mark = QStringLiteral("Echipamente");
    // Makes Form_Load read the PSetari row and Setari_Click open frmPSetari.
    w.productionSide = true;
    w.module = QStringLiteral("PARAMETRI");
    w.blanksBefore = 20;
    w.title = QStringLiteral("Echipamente");
    w.blanksAfter = 50;
    w.companyBox = QStringLiteral("CmbSoc");
    return w;
}

}  // namespace

frmEchipamente::frmEchipamente(QWidget* parent) : MasterWindow(equipmentWindow(), equipmentPanel(), parent)
{
    MasterPanel* p = panel();
    p->beforeSave = [p](values::Record& r) {
        // The sheets look equipment up by its name: a second one of the same name would never be found.
        db::Query q(QStringLiteral("SELECT echip FROM Echipamente WHERE societate=? AND ex_fin=? AND denumire=?"));
        // Saving equipment under its unchanged name finds its own row, which passes because its
        // code equals the loaded key; both sides are trimmed, so trailing blanks make no
        // difference. A new record has no row of its own, so one hit refuses it.
        q.exec({p->scope().company, p->scope().year, r.value("denumire")});
        while (q.next())
            if (!p->Modificare() || q.text(0).trimmed() != p->loadedKey().value(0).toString().trimmed())
                throw values::Refused(QStringLiteral("Exista deja un echipament cu aceasta denumire!"));
    };
    // Equipment that a technology row of an offer or an order names is kept.
    p->references = [] {
        // Built afresh from the technology list at each call. A suffix "X" would give Oferte_X and
        // Comenzi_X, each searched by echip within the same company and year, with the
        // technology's name in the label so the refusal tells where the code is used.
        std::vector<Reference> held;
        // The sheets with the common block keep an equipment code with a job's hours.
        for (const core::Technology& t : core::technologies()) {
            if (!t.hasCommonBlock()) continue;
            held.push_back({QStringLiteral("Oferte_") + t.suffix, QStringLiteral("echip"), true,
                            QStringLiteral("oferte (%1)").arg(t.name)});
            held.push_back({QStringLiteral("Comenzi_") + t.suffix, QStringLiteral("echip"), true,
                            QStringLiteral("comenzi (%1)").arg(t.name)});
        }
        return held;
    };
}
