/*
 * Starts the program: the launchers are registered before the main window loads, and that window
 * is destroyed before the database connections are closed.
 */
#include "kavro/Windows.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shell/frmTALVORN.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelomar"));
    QApplication::setApplicationName(QStringLiteral("Kavro"));
    ui::setUpApplication();
    kavro::registerWindows();

    int rc = 0;
    {
        frmTALVORN main;
        if (main.Form_Load()) rc = QApplication::exec();
    }
    db::closeAll();
    return rc;
}
