/*
 * Sets up a MasterWindow for the RAgenti table: two functions supply its configuration, and the
 * constructor adds the login box, the notes button and the panel's hooks. Choosing a login copies
 * its name and type into the display fields bound to utiliz and tip_agent. At save, beforeSave
 * reads both from the record, replaces the typed profit code with the checked slot and refuses a
 * login that already has another mark in the same company and year.
 */
#include "masters/frmAgenti.h"

#include "platform/Db.h"
#include "schema/Accounts.h"
#include "shell/frmObs.h"
#include "widgets/ErrorBox.h"
#include "widgets/Toolbar.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace masters;

namespace {

// The control names given here are looked up again in the constructor and the slots, so a rename
// has to be made in both places. CmbUtiliz has no column: the login is kept through TxtC_6, which
// the box fills.
PanelConfig agentsPanel()
{
    PanelConfig p;
    p.listName = QStringLiteral("DGAgenti");
    p.toolbarName = QStringLiteral("Tb1");
    p.binding = {QStringLiteral("RAgenti"), true, {QStringLiteral("agent")}};
    p.list = {{"Agent", "agent"},          {"Nume", "nume"},         {"Prenume", "prenume"},
              {"Angajare", "data_angaj"},  {"Plecare", "data_incet"}, {"Comision", "comision"},
              {"Nume utilizator", "utiliz"}, {"Tip", "tip_agent"},    {"Observatii", "diverse"},
              {"Proc.mat.", "proc_mat"},   {"Blocat", "blocare"},     {"Cod profit", "cod_profit"}};
    p.fields = {
        {"TxtC_0", "Marca:", "agent", 5},
        {"TxtC_1", "Nume:", "nume", 40},
        {"TxtC_2", "Prenume:", "prenume", 40},
        {"TxtC_3", "Data angajarii:", "data_angaj", 10, FieldKind::Date},
        {"TxtC_4", "Data incetarii:", "data_incet", 10, FieldKind::Date},
        {"CmbUtiliz", "Utilizator:", "", 0, FieldKind::Combo},
        {"TxtC_6", "Nume utilizator:", "utiliz", 20, FieldKind::Display},
        {"TxtC_7", "Tip utilizator:", "tip_agent", 1, FieldKind::Display},
        {"TxtC_9", "Adaos material (%):", "proc_mat", 6},
        {"TxtC_5", "Comision (%):", "comision", 6, FieldKind::Text, true},
        {"TxtC_8", "Observatii:", "diverse", 200, FieldKind::Multiline},
        {"TxtCnp", "Cod numeric personal (CNP):", "cnp", 15},
        {"TxtCi", "Carte identitate (CI):", "ci", 15},
        {"CkBlocat", "Blocat:", "blocare", 0, FieldKind::Check},
        {"TxtCodProfit", "Cod profit lunar:", "cod_profit", 2},
    };
    p.mandatory = {"TxtC_0", "TxtC_1", "TxtC_2"};
    p.deleteQuestion = QStringLiteral("Sigur doriti stergerea agentului?:");
    p.deleteTitle = QStringLiteral("CRM Stergere inregistrari");
    p.saveErrorTitle = QStringLiteral("CRM Actualizare agenti");
    return p;
}

WindowConfig agentsWindow()
{
    WindowConfig w;
    w.objectName = QStringLiteral("frmAgenti");
    w.mark = QStringLiteral("Agenti");
    w.module = QStringLiteral("CRM");
    w.blanksBefore = 40;
    w.title = QStringLiteral("Informatii utilizatori");
    w.blanksAfter = 80;
    return w;
}

}  // namespace

// The type must be exactly "A" or "S" to need a slot: "7" is then stored as "07", while an empty
// box or "31" is refused. For another type an empty box, "0" and "00" give "00", and "7" is
// refused.
QString masters::agentProfitSlot(const QString& type, const QString& typed)
{
    const QString title = QStringLiteral("CRM   Utilizatori");
    const QString box = QStringLiteral("TxtCodProfit");
    if (type == QLatin1String("A") || type == QLatin1String("S")) {
        if (const auto slot = profitSlot(typed, 30)) return *slot;
        throw values::Refused(QStringLiteral("Eroare cod profit lunar! (Valori admise pentru agenti si supervizori: "
                                     "'01'... '30')"),
                      title, ui::Icon::Exclamation, box);
    }
    // The other types have no slot: a slot typed for one is refused, never stored as another.
    const QString t = typed.trimmed();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("00")) return QStringLiteral("00");
    throw values::Refused(QStringLiteral("Eroare cod profit lunar! (Doar agentii si supervizorii au cod profit, "
                                 "'01'... '30'; pentru restul utilizatorilor se accepta '00')"),
                  title, ui::Icon::Exclamation, box);
}

frmAgenti::frmAgenti(QWidget* parent) : MasterWindow(agentsWindow(), agentsPanel(), parent)
{
    // The cast is unchecked and relies on agentsPanel declaring this control as FieldKind::Combo.
    CmbUtiliz = static_cast<QComboBox*>(panel()->control(QStringLiteral("CmbUtiliz")));
    auto* hint = new QLabel(
        QStringLiteral("(pentru agenti si supervizori = '01', ... , '30'; pentru restul utilizatorilor = '00')"), this);
    hint->setObjectName(QStringLiteral("LblCodProfit"));
    hint->setWordWrap(true);
    panel()->belowFields()->addWidget(hint);
    connect(CmbUtiliz, &QComboBox::activated, this, &frmAgenti::CmbUtiliz_Click);
    CmdObs = widgets::notesButton(panel());
    panel()->cell(QStringLiteral("TxtC_8"))->addWidget(CmdObs, 0, Qt::AlignTop);
    connect(CmdObs, &QToolButton::clicked, this, &frmAgenti::CmdObs_Click);

    // The hooks are stored in the panel they capture, so p is valid whenever they run from it.
    MasterPanel* p = panel();
    p->afterLoad = [this, p](const values::Record& r) {
        // findText gives -1 for a login no longer in the list: the box then shows no choice while
        // TxtC_6 still shows the stored name. Setting the index from code does not emit activated,
        // so CmbUtiliz_Click does not run and the stored type stays.
        CmbUtiliz->setCurrentIndex(CmbUtiliz->findText(r.value("utiliz").toString().trimmed()));
        p->setText(QStringLiteral("TxtC_6"), r.value("utiliz").toString().trimmed());
    };
    p->beforeSave = [p](values::Record& r) {
        // Overwrites the typed code in the record about to be saved, so "7" is written as "07".
        r["cod_profit"] = agentProfitSlot(r.value("tip_agent").toString(), p->textOf(QStringLiteral("TxtCodProfit")));
        // One mark per login in a company and year.
        const QString user = r.value("utiliz").toString();
        // Marks with an empty login or "0" skip the check, so several of them may exist side by
        // side.
        if (user.isEmpty() || user == QLatin1String("0")) return;
        // Saving the loaded mark 12 finds its own row, which is passed over while Modificare()
        // holds; a row with mark 15 and the same login refuses the save. When Modificare() is
        // false, a single hit is enough to refuse.
        db::Query q(QStringLiteral("SELECT agent FROM RAgenti WHERE societate=? AND ex_fin=? AND utiliz=?"));
        q.exec({p->scope().company, p->scope().year, user});
        while (q.next())
            if (!p->Modificare() || q.value(0) != p->loadedKey().value(0))
                throw values::Refused(QStringLiteral("Utilizatorul %1 are deja marca %2 in aceasta societate si an!")
                                  .arg(user, q.text(0)));
    };
    // A mark that clients, prospects or contacts still carry is kept.
    p->references = [] {
        // The search stays within the record's company and year, and the last text is what
        // completes the refusal message, as in "folosita in clienti".
        return std::vector<Reference>{{"RClienti", "agent", true, "clienti"},
                                      {"RProspecti", "agent", true, "prospecti"},
                                      {"RContacte", "agent", true, "contacte"}};
    };
}

void frmAgenti::memberLoad()
{
    CmbUtiliz->clear();
    try {
        CmbUtiliz->addItems(accounts::list(db::connection()));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Adding items to an empty combo box selects the first one, which would show a login nobody
    // chose.
    CmbUtiliz->setCurrentIndex(-1);
}

void frmAgenti::CmbUtiliz_Click()
{
    const QString user = CmbUtiliz->currentText();
    panel()->setText(QStringLiteral("TxtC_6"), user);
    // "A" stands when the login has no access code, when the code is blank or when the lookup
    // fails. The type set here decides the profit rule at save, so such a login needs a slot from
    // "01" to "30".
    QString type = QStringLiteral("A");
    try {
        const QString acces = accounts::accessCode(db::connection(), user).value_or(QString()).trimmed();
        if (!acces.isEmpty()) type = acces;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    panel()->setText(QStringLiteral("TxtC_7"), type);
}

void frmAgenti::CmdObs_Click()
{
    // The 200 repeats the length limit of TxtC_8 in agentsPanel, and the cast relies on that field
    // being Multiline; change them together.
    frmObs::edit(static_cast<QPlainTextEdit*>(panel()->control(QStringLiteral("TxtC_8"))), 200, this);
}
