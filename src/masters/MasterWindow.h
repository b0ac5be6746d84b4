#pragma once
// A register window of one company and year: the company box, the settings and exit menus, the
// caption with the working year, and its panel.

#include "masters/MasterPanel.h"
#include "platform/SingleWindow.h"

#include <QMainWindow>

class QComboBox;
class QLineEdit;

namespace masters {

struct WindowConfig {
    QString objectName;      // frmAgenti
    QString mark;            // Forma_curenta while the window is loaded ("Agenti")
    bool productionSide = false;  // settings row and dialog: PSetari / frmPSetari
    QString module;          // caption: module word, blanks, title, blanks, year
    int blanksBefore = 40;
    QString title;
    int blanksAfter = 80;
    QString companyBox = QStringLiteral("CmbSocietate");
};

class MasterWindow : public QMainWindow {
    Q_OBJECT
public:
    MasterWindow(WindowConfig config, PanelConfig panel, QWidget* parent = nullptr);

    MasterPanel* panel() const { return panel_; }
    // Sets the session's company and year from the user's settings row, lists the companies and
    // chooses the working one.
    void Form_Load();

    // Shows the one window of its kind, making it on first use.
    template <typename W>
    static W* showSingle()
    {
        return ui::showSingle<W>();
    }

public slots:
    void CmbSocietate_Click();
    void Setari_Click();
    void Iesire_Click() { close(); }

protected:
    // The member's own loading step, before the company is chosen.
    virtual void memberLoad() {}
    // Lists another company or year; a member reads what it needs of the scope around it.
    virtual void chooseScope(const values::Scope& scope);
    QLineEdit* TxtSoc = nullptr;

private:
    void updateCaption();

    WindowConfig c_;
    MasterPanel* panel_;
    QComboBox* company_;
    bool listed_ = false;
};

}  // namespace masters
