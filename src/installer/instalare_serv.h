#pragma once
// The installer's window: the root folder, the server, the administrator's password, and OK,
// which runs the whole installation.

#include "installer/Installer.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class instalare_serv : public QDialog {
    Q_OBJECT
public:
    explicit instalare_serv(QWidget* parent = nullptr);

    // What the controls hold, as the installation takes it.
    installer::Request request() const;

    static inline const QString kTitle = QStringLiteral("Semtravo");

public slots:
    void OK_Click();
    void cmdAlege_Click();
    void TxtServer_Change();

private:
    QLineEdit* Drive2;
    QPushButton* cmdAlege;
    QLineEdit* TxtServer;
    QLineEdit* TxtCreator;
    QLineEdit* TxtParolaCreator;
    QLineEdit* TxtParola;
    QLineEdit* TxtConfirmare;
    QPushButton* OK;
};
