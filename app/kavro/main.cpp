#include "crm/frmCRM.h"
#include "crm/frmClienti.h"
#include "crm/frmContacte.h"
#include "crm/frmContacte_prospecti.h"
#include "crm/frmIntalniriNefinalizate.h"
#include "crm/frmProspectiNefinalizati.h"
#include "crm/frmSituatie_clienti.h"
#include "crm/frmProspecti.h"
#include "masters/MasterWindow.h"
#include "masters/frmEchipamente.h"
#include "masters/frmPROD.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "schema/Backup.h"
#include "schema/SalvareRestaurare.h"
#include "schema/frmActCRM.h"
#include "schema/frmAn.h"
#include "schema/frmUpgrade.h"
#include "shell/Intretinere.h"
#include "shell/Launchers.h"
#include "shell/frmAdmin.h"
#include "shell/frmCSetari.h"
#include "shell/frmPSetari.h"
#include "shell/frmImprimanta.h"
#include "shell/frmTALVORN.h"

#include <QApplication>

namespace {

template <typename Window>
void modalLauncher(const char* name)
{
    launchers::set(QLatin1String(name), [](QWidget* parent) {
        Window w(parent);
        ui::modal(w);
    });
}

// The windows the main window opens, as each arrives.
void registerWindows()
{
    modalLauncher<frmUpgrade>("frmUpgrade");
    modalLauncher<frmActCRM>("frmActCRM");
    modalLauncher<frmAdmin>("frmAdmin");
    modalLauncher<frmAn>("frmAn");
    modalLauncher<frmIntalniriNefinalizate>("frmIntalniriNefinalizate");
    modalLauncher<frmProspectiNefinalizati>("frmProspectiNefinalizati");
    modalLauncher<frmSituatie_clienti>("frmSituatie_clienti");
    launchers::set(QStringLiteral("Salvare"), [](QWidget* parent) { Module1::Salvare_restaurare(0, parent); });
    launchers::set(QStringLiteral("Restaurare"), [](QWidget* parent) { Module1::Salvare_restaurare(1, parent); });
    launchers::set(QStringLiteral("frmPROD"), [](QWidget*) { masters::MasterWindow::showSingle<frmPROD>(); });
    launchers::set(QStringLiteral("frmCRM"), [](QWidget*) { frmCRM::showSingle(); });
    launchers::set(QStringLiteral("frmClienti"), [](QWidget*) { masters::MasterWindow::showSingle<frmClienti>(); });
    launchers::set(QStringLiteral("frmProspecti"), [](QWidget*) { masters::MasterWindow::showSingle<frmProspecti>(); });
    launchers::set(QStringLiteral("frmContacte"), [](QWidget*) { masters::MasterWindow::showSingle<frmContacte>(); });
    launchers::set(QStringLiteral("frmContacte_prospecti"),
                   [](QWidget*) { masters::MasterWindow::showSingle<frmContacte_prospecti>(); });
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
    launchers::set(QStringLiteral("Intretinere"), [](QWidget* parent) { Intretinere::Intretinere_Click(parent); });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelomar"));
    QApplication::setApplicationName(QStringLiteral("Kavro"));
    ui::setUpApplication();
    registerWindows();

    int rc = 0;
    {
        frmTALVORN main;
        if (main.Form_Load()) rc = QApplication::exec();
    }
    db::closeAll();
    return rc;
}
