#pragma once
// The register of the clients or of the prospects of one company and year. Both windows show the
// same fields under the same rules; they differ in their table, their words and a few rules of
// their own (frmClienti, frmProspecti). Saving and deleting act on the record on screen, in the
// company and year the window lists, whatever other windows have chosen since.

#include "crm/ClientRules.h"
#include "masters/MasterWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace crm {

struct RegisterConfig {
    Kind kind = Kind::Client;
    QString mark;              // Forma_curenta: "Clienti", "Prospecti"
    QString objectName;        // frmClienti
    QString title;             // caption: "Informatii clienti"
    QString deleteQuestion;    // "Sigur doriti stergerea clientului?:"
    QString saveTitle;         // title of the save messages
    QString conflictMessage;   // "Conflict la codificare ..."
    QString settingsCaption;   // the Setari menu's text
    bool agentsMayAdd = false;          // an agent of type "A" may save new records
    bool creationDateFixedOnLoad = false;  // a loaded record's creation date is not typed over
    bool refusedDateKeepsFocus = false;    // a refused creation date takes the focus back
};

class RegisterWindow : public masters::MasterWindow {
    Q_OBJECT
public:
    RegisterWindow(RegisterConfig config, QWidget* parent = nullptr);

    // The frame's loading, then the user's mark, the domains, the grid and the agents.
    void Form_Load();

    bool Modificare() const { return modificare_; }
    const AgentMark& userMark() const { return mark_; }
    // The code of the record the fields show (loaded or just saved), empty when none, and the
    // company and year it belongs to.
    const QString& shownCode() const { return shown_.code; }
    const Scope& shownScope() const { return shown_.scope; }

public slots:
    void CmbDomenii_Click();
    void CmbRepar_Click();
    void CmbTipClient_Click();
    void DGClienti_SelChange(const values::Record& loaded);
    void Tb1_ButtonClick(const QString& key);
    void CmdObs_Click();
    void TxtC_LostFocus(int index);

    // The public procedures the toolbar runs.
    void Salvare();
    void Stergere();
    void Adaugare_initializari();
    void Initializare_campuri();

protected:
    void memberLoad() override;
    void chooseScope(const Scope& scope) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const RegisterConfig& config() const { return rc_; }
    Fields fieldsOnScreen() const;
    // Lists the records of the window's company and year in name order.
    void bindGrid();
    // The grid after a save or deletion, back on the row selected last.
    void afterWrite(bool changedInPlace = false);
    // The order Tab and Enter follow through the named controls.
    void setTabOrderOf(const QStringList& names);

    QLineEdit* box(const QString& name) const;
    QComboBox* CmbDomenii;
    QComboBox* CmbRepar;
    QComboBox* CmbTipClient;
    QToolButton* CmdObs;
    QPlainTextEdit* TxtObservatii;

private:
    void afterClear();
    // Names the commands the user's mark in the scope leaves disabled, once.
    void tellRights(const Scope& scope);

    RegisterConfig rc_;
    AgentMark mark_;
    QString domeniuImplicit_;
    bool modificare_ = false;
    struct Shown {
        Scope scope;
        QString code;
    } shown_;
    int gridPosition_ = 1;
};

}  // namespace crm
