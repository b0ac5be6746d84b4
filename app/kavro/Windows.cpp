/*
 * Fills the launcher table through which one window opens another by name. Most entries build a
 * dialog on the stack for one modal run, bring forward a window kept as a single instance, or open
 * a register of documents; the price editors are entered in a loop over the technologies.
 * Registering only stores callables, so what they read, such as the caller's scope or a Module1
 * mark, is read at the moment of opening. One call of registerWindows must come before the first
 * launch by name.
 */
#include "kavro/Windows.h"

#include "commissions/CommissionReport.h"
#include "commissions/frmComision.h"
#include "commissions/frmComision_comenzi.h"
#include "commissions/frmComisioane.h"
#include "crm/frmCRM.h"
#include "crm/frmClienti.h"
#include "crm/frmContacte.h"
#include "crm/frmContacte_prospecti.h"
#include "crm/frmIntalniriNefinalizate.h"
#include "crm/frmProspectiNefinalizati.h"
#include "crm/frmSituatie_clienti.h"
#include "crm/frmProspecti.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "invoicing/frmFactNeincasate.h"
#include "invoicing/frmFacturare.h"
#include "invoicing/frmUrmComenzi.h"
#include "invoicing/frmUrmFacturi.h"
#include "masters/MasterWindow.h"
#include "masters/frmEchipamente.h"
#include "masters/frmPROD.h"
#include "platform/Prompter.h"
#include "production/GenerationDialog.h"
#include "production/frmUrmExecutie.h"
#include "schema/Backup.h"
#include "schema/SalvareRestaurare.h"
#include "schema/frmActCRM.h"
#include "schema/frmAn.h"
#include "schema/frmUpgrade.h"
#include "shell/Intretinere.h"
#include "shell/Launchers.h"
#include "core/Session.h"
#include "shell/frmAdmin.h"
#include "shell/frmCSetari.h"
#include "shell/frmPSetari.h"
#include "shell/frmImprimanta.h"
#include "reports/Run.h"
#include "reports/formRap_Agenti.h"
#include "reports/formRap_Clienti.h"
#include "reports/formRap_Contacte.h"
#include "core/Technologies.h"
#include "technologies/editors/EditorParts.h"
#include "technologies/registry/Registry.h"
#include "technologies/sheets/Sheets.h"
#include "production/WorkLists.h"
#include "profit/ProfitReport.h"
#include "profit/formRap_Profit.h"
#include "profit/formRap_Profit_lunar.h"
#include "profit/formRap_Profit1.h"

#include <QEventLoop>
#include <QPointer>

namespace {

// The window is a local of the lambda: it is built at each launch with the caller as parent and
// destroyed when ui::modal returns, so nothing in it outlasts the run. Form_Load is not called
// here; frmComision needs it first and so has a lambda of its own.
template <typename Window>
void modalLauncher(const char* name)
{
    launchers::set(QLatin1String(name), [](QWidget* parent) {
        Window w(parent);
        ui::modal(w);
    });
}

// A technology's price-table editor, modal over the hub that opens it, on the company and year
// the hub shows.
void priceEditorLauncher(const QString& window, const QString& code, technologies::EditorKind kind)
{
    // An empty name means there is no such editor to open, so nothing is registered for it.
    if (window.isEmpty()) return;
    // code and kind are captured by value because the launcher outlives this call and the
    // references passed in.
    launchers::set(window, [code, kind](QWidget* caller) {
        // The scope is taken from the caller at launch. editorWindow may give no window, and then
        // nothing opens.
        if (std::unique_ptr<QDialog> w = technologies::editorWindow(code, kind, editors::callerScope(caller), caller))
            ui::modal(*w);
    });
}

// A register of documents: beside the CRM hub, or over the contacts window until it is closed
// when a contact opened it. One window of each kind.
template <typename Register>
void openRegister(const QString& callerMark)
{
    // One pointer for each Register type. QPointer turns null when the window is deleted on
    // closing, so the next launch builds a fresh one.
    static QPointer<Register> window;
    const bool overContact = callerMark == QLatin1String("Contacte");
    // A register already open is only brought forward; Form_Load does not run again.
    if (window && !overContact) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    // Over a contact an open register is not reused: the new one must be modal and load for that
    // contact.
    if (window) window->close();
    auto* w = new Register;
    window = w;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Modality has to be set before show(); Qt ignores a change on a visible window.
    if (overContact) w->setWindowModality(Qt::ApplicationModal);
    w->Form_Load();
    w->show();
    if (!overContact) return;
    // Holds the launcher until the register is destroyed, so the contacts window goes on only
    // afterwards. Closing is enough, because WA_DeleteOnClose turns it into deletion.
    QEventLoop untilClosed;
    QObject::connect(w, &QObject::destroyed, &untilClosed, &QEventLoop::quit);
    untilClosed.exec();
}

}  // namespace

void kavro::registerWindows()
{
    modalLauncher<frmUpgrade>("frmUpgrade");
    modalLauncher<frmActCRM>("frmActCRM");
    modalLauncher<frmAdmin>("frmAdmin");
    modalLauncher<frmAn>("frmAn");
    modalLauncher<frmIntalniriNefinalizate>("frmIntalniriNefinalizate");
    modalLauncher<frmProspectiNefinalizati>("frmProspectiNefinalizati");
    modalLauncher<frmSituatie_clienti>("frmSituatie_clienti");
    modalLauncher<formRap_Clienti>("formRap_Clienti");
    modalLauncher<formRap_Contacte>("formRap_Contacte");
    modalLauncher<formRap_Agenti>("formRap_Agenti");
    modalLauncher<formRap_Profit>("formRap_Profit");
    modalLauncher<formRap_Profit_lunar>("formRap_Profit_lunar");
    modalLauncher<formRap_Profit1>("formRap_Profit1");
    launchers::set(QStringLiteral("Salvare"), [](QWidget* parent) { Module1::Salvare_restaurare(0, parent); });
    launchers::set(QStringLiteral("Restaurare"), [](QWidget* parent) { Module1::Salvare_restaurare(1, parent); });
    launchers::set(QStringLiteral("frmPROD"), [](QWidget*) { masters::MasterWindow::showSingle<frmPROD>(); });
    launchers::set(QStringLiteral("frmCRM"), [](QWidget*) { frmCRM::showSingle(); });
    launchers::set(QStringLiteral("frmUrmExecutie"), [](QWidget*) { frmUrmExecutie::showSingle(); });
    launchers::set(QStringLiteral("frmFacturare"), [](QWidget*) { frmFacturare::showSingle(); });
    launchers::set(QStringLiteral("frmFactNeincasate"), [](QWidget* parent) {
        // It loads as it shows: its first rows painted before the count and totals are summed.
        frmFactNeincasate w(parent);
        ui::modal(w);
    });
    launchers::set(QStringLiteral("frmUrmComenzi"), [](QWidget*) { frmUrmComenzi::showSingle(); });
    launchers::set(QStringLiteral("frmUrmFacturi"), [](QWidget*) { frmUrmFacturi::showSingle(); });
    launchers::set(QStringLiteral("frmClienti"), [](QWidget*) { masters::MasterWindow::showSingle<frmClienti>(); });
    launchers::set(QStringLiteral("frmProspecti"), [](QWidget*) { masters::MasterWindow::showSingle<frmProspecti>(); });
    launchers::set(QStringLiteral("frmContacte"), [](QWidget*) { masters::MasterWindow::showSingle<frmContacte>(); });
    launchers::set(QStringLiteral("frmContacte_prospecti"),
                   [](QWidget*) { masters::MasterWindow::showSingle<frmContacte_prospecti>(); });
    technologies::registerSheets();
    reports::registerReports();
    production::registerReports();
    profit::registerReports();
    commissions::registerReports();
    launchers::set(QStringLiteral("frmComision_comenzi"), [](QWidget*) { frmComision_comenzi::showSingle(); });
    launchers::set(QStringLiteral("frmComisioane"), [](QWidget*) { frmComisioane::showSingle(); });
    // Form_Load must run before the modal loop starts, as that loop blocks until the dialog
    // closes.
    launchers::set(QStringLiteral("frmComision"), [](QWidget* parent) {
        frmComision w(parent);
        w.Form_Load();
        ui::modal(w);
    });
    production::registerGenerationDialogs();
    // The mark is read at launch, so whoever opens the register must set it beforehand.
    launchers::set(QStringLiteral("frmOferte"), [](QWidget*) { openRegister<frmOferte>(Module1::Apelant_oferte); });
    launchers::set(QStringLiteral("frmComenzi"), [](QWidget*) { openRegister<frmComenzi>(Module1::Apelant_comenzi); });
    launchers::set(QStringLiteral("frmEchipamente"),
                   [](QWidget*) { masters::MasterWindow::showSingle<frmEchipamente>(); });
    // The settings dialogs retitle the window that opened them.
    launchers::set(QStringLiteral("frmCSetari"), [](QWidget* caller) {
        frmCSetari d(caller, caller);
        ui::modal(d);
    });
    launchers::set(QStringLiteral("frmPSetari"), [](QWidget* caller) {
        frmPSetari d(caller, caller);
        ui::modal(d);
    });
    modalLauncher<frmImprimanta>("frmImprimanta");
    // Two launchers for each technology, labour and materials; a technology added to the list
    // needs no line here.
    for (const core::Technology& t : core::technologies()) {
        priceEditorLauncher(t.labourWindow(), t.code, technologies::EditorKind::Labour);
        priceEditorLauncher(t.materialWindow(), t.code, technologies::EditorKind::Materials);
    }
    launchers::set(QStringLiteral("Intretinere"), [](QWidget* parent) { Intretinere::Intretinere_Click(parent); });
}

