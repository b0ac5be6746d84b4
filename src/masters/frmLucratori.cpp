/*
 * Builds the window for the production workers of a company and year, and keeps two views of the
 * training level in step. The level that is stored sits in the display field TxtC_5, while the
 * combo box CmbUtiliz only offers the choice: picking an entry writes the letter, and loading or
 * clearing a worker sets the box from code. Before a save both dates are checked and brought to
 * one spelling.
 */
#include "masters/frmLucratori.h"

#include "core/Dates.h"

#include <QComboBox>
#include <QTableView>

using namespace masters;

namespace {

// The first letter is what workerLevel reads, so these texts must keep starting with their code.
const QString kQualified = QStringLiteral("C - calificat");
const QString kUnqualified = QStringLiteral("N - necalificat");

PanelConfig workersPanel()
{
    PanelConfig p;
    p.listName = QStringLiteral("DGAgenti");
    p.toolbarName = QStringLiteral("Tb1");
    p.binding = {QStringLiteral("RLucratori"), true, {QStringLiteral("lucrator")}};
    p.list = {{"Lucrator", "lucrator"},  {"Nume", "nume"},        {"Prenume", "prenume"},
              {"Angajare", "data_angaj"}, {"Plecare", "data_incet"}, {"Pregatire", "nivel"},
              {"Observatii", "diverse"}};
    // CmbUtiliz names no column; the level reaches the record through TxtC_5, bound to nivel.
    p.fields = {
        {"TxtC_0", "Marca:", "lucrator", 5},
        {"TxtC_1", "Nume:", "nume", 40},
        {"TxtC_2", "Prenume:", "prenume", 40},
        {"TxtC_3", "Data angajarii:", "data_angaj", 10, FieldKind::Date},
        {"TxtC_4", "Data incetarii:", "data_incet", 10, FieldKind::Date},
        {"CmbUtiliz", "Nivel pregatire:", "", 0, FieldKind::Combo},
        {"TxtC_5", "Cod nivel:", "nivel", 1, FieldKind::Display},
        // The column keeps 100 characters: a longer note could never be saved.
        {"TxtC_6", "Observatii:", "diverse", 100, FieldKind::Multiline},
    };
    p.mandatory = {"TxtC_0", "TxtC_1", "TxtC_2"};
    p.deleteQuestion = QStringLiteral("Sigur doriti stergerea lucratorului?:");
    p.deleteTitle = QStringLiteral("Executie  Stergere inregistrari");
    p.saveErrorTitle = QStringLiteral("Executie   Actualizare lucratori");
    return p;
}

WindowConfig workersWindow()
{
    WindowConfig w;
    w.objectName = QStringLiteral("frmLucratori");
    w.mark = QStringLiteral("lucratori");
    w.productionSide = true;
    w.module = QStringLiteral("Executie");
    w.blanksBefore = 40;
    w.title = QStringLiteral("Informatii lucratori");
    w.blanksAfter = 60;
    return w;
}

}  // namespace

// Only a leading capital C counts after trimming: "C - calificat" gives "C", while an empty text
// or a small "c" gives "N".
QString masters::workerLevel(const QString& choice)
{
    return choice.trimmed().startsWith(QLatin1Char('C')) ? QStringLiteral("C") : QStringLiteral("N");
}

QString masters::workerDate(const QString& typed, const QString& box)
{
    if (typed.trimmed().isEmpty()) return QString();
    const auto date = core::parseDate(typed);
    if (!date)
        throw values::Refused(QStringLiteral("Data incorecta!"), QStringLiteral("Data calendaristica"), ui::Icon::Critical, box);
    // Kept as text; one spelling so that the list reads alike.
    return core::dateToText(*date);
}

frmLucratori::frmLucratori(QWidget* parent) : MasterWindow(workersWindow(), workersPanel(), parent)
{
    MasterPanel* p = panel();
    // The cast is unchecked and holds because workersPanel declares this field as
    // FieldKind::Combo.
    CmbUtiliz = static_cast<QComboBox*>(p->control(QStringLiteral("CmbUtiliz")));
    // The order matters: afterClear and afterLoad rely on index 0 for C and index 1 for N.
    CmbUtiliz->addItems({kQualified, kUnqualified});
    connect(CmbUtiliz, &QComboBox::activated, this, &frmLucratori::CmbUtiliz_Click);

    // The activated signal comes only from a user's choice, not from setCurrentIndex, so the
    // letter and the box are both set here.
    p->afterClear = [this, p] {
        p->setText(QStringLiteral("TxtC_5"), QStringLiteral("N"));
        CmbUtiliz->setCurrentIndex(1);
    };
    p->afterLoad = [this, p](const values::Record&) {
        // A stored level the list does not hold is shown as no choice, not as "necalificat".
        const QString level = p->textOf(QStringLiteral("TxtC_5"));
        // Only the box changes; TxtC_5 keeps the loaded level until the user picks another.
        CmbUtiliz->setCurrentIndex(level == QLatin1String("C") ? 0 : level == QLatin1String("N") ? 1 : -1);
    };
    p->beforeSave = [](values::Record& r) {
        for (const auto& [column, box] : {std::pair{"data_angaj", "TxtC_3"}, std::pair{"data_incet", "TxtC_4"}}) {
            const QString date = workerDate(r.value(column).toString(), QLatin1String(box));
            // An empty date becomes a null value of string type, not an empty string.
            r[column] = date.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(date);
        }
    };
    // Adding items to an empty combo box makes the first one current, which would show "calificat"
    // before anything is loaded.
    CmbUtiliz->setCurrentIndex(-1);
}

void frmLucratori::CmbUtiliz_Click()
{
    panel()->setText(QStringLiteral("TxtC_5"), workerLevel(CmbUtiliz->currentText()));
}
