#include "platform/Db.h"
#include "shell/frmTALVORN.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelomar"));
    QApplication::setApplicationName(QStringLiteral("Kavro"));

    int rc = 0;
    {
        frmTALVORN main;
        if (main.Form_Load()) rc = QApplication::exec();
    }
    db::closeAll();
    return rc;
}
