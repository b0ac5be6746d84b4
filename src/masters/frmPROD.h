#pragma once
// The production module window (PARAMETRI): opens the technologies of a company, the equipment
// and the two price-table hubs, and keeps the user's printers for the production side.

#include <QMainWindow>

class QPushButton;

namespace masters {

// Whether the user may open the labour and material hubs and the equipment: ADMIN always; of the
// others, those whose access code is "S", "A" or "F". "D" and "P" may not, and neither may a user
// without a known code (the least rights).
bool productionPriceRights(const QString& user, const QString& accessCode);

}  // namespace masters

class frmPROD : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPROD(QWidget* parent = nullptr);

    // The user's rights on the buttons and his two printers.
    void Form_Load();

public slots:
    void CmdTehnologii_Click();
    void CmdManopera_Click();
    void CmdEchipamente_Click();
    void CmdMateriale_Click();
    void CmdComisioane_Click();
    void Setari_Click();
    void Manual_Click();
    void Despre_Click();
    void Iesire_Click() { close(); }

private:
    QPushButton* CmdTehnologii;
    QPushButton* CmdManopera;
    QPushButton* CmdEchipamente;
    QPushButton* CmdMateriale;
    QPushButton* CmdComisioane;
};
