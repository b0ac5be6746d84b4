#pragma once
// The main window: start-up, the three module buttons and the utility and help menus.

#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;
class SingleInstance;

class frmTALVORN : public QMainWindow {
    Q_OBJECT
public:
    explicit frmTALVORN(QWidget* parent = nullptr);
    ~frmTALVORN() override;

    // The whole start-up. False when the program is to end (second copy, no log-in).
    bool Form_Load();

    // The lock that refuses a second copy; tests use a name of their own.
    static inline QString instanceKey = QStringLiteral("kavro");

public slots:
    void CmdCRM_Click();
    void CmdPROD_Click();
    void CmdEXEC_Click();
    void Admin_Click();
    void Imprimanta_Click();
    void SetariCRM_Click();
    void SetariPROD_Click();
    void Salvare_Click();
    void Restaurare_Click();
    void Intretinere_Click();
    void Actualizare_baza_Click();
    void Inceput_an_Click();
    void Manual_Click();
    void Despre_Click();
    void Actualizare_Click();
    void Iesire_Click();

private:
    void applyRights(const QString& accessCode);
    void checkSchemaLevel();
    QAction* addMenuItem(class QMenu* menu, const char* name, const QString& caption,
                         void (frmTALVORN::*slot)());

    QPushButton* CmdCRM;
    QPushButton* CmdPROD;
    QPushButton* CmdEXEC;
    QLabel* LblAct;
    QAction* Admin;
    QAction* Salvare;
    QAction* Restaurare;
    SingleInstance* instance_ = nullptr;
};
