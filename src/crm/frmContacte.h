#pragma once
// The contacts and meetings the user's agent code recorded with one client (frmContacte) or one
// prospect (frmContacte_prospecti): one design, two tables. Saving, deleting and the offer and
// order link act on the contact loaded from the grid, in the company, year, agent and party the
// window chose, whatever other windows have put into the session since.

#include "core/SortState.h"
#include "crm/ContactRules.h"

#include <QMainWindow>
#include <QPointer>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace crm {

class PartyPicker;

struct ContactsConfig {
    contacts::Party party = contacts::Party::Client;
    QString objectName;   // frmContacte
    QString mark;         // Forma_curenta: "Contacte"
    QString title;        // caption: "Contacte clienti"
    QString partyLabel;   // "Client:"
};

class ContactsWindow : public QMainWindow {
    Q_OBJECT
public:
    ContactsWindow(ContactsConfig config, QWidget* parent = nullptr);

    // Takes the company and year from the user's settings row, lists the companies and contact
    // types, and chooses the working company.
    void Form_Load();

    // The window's own choice: company, year, the user's agent code and the party.
    const contacts::Owner& owner() const { return owner_; }
    // The contact the boxes show, as it was loaded from the grid; nothing for a new one.
    const std::optional<contacts::ContactKey>& loadedContact() const { return loaded_; }
    bool Modificare() const { return loaded_.has_value(); }
    const QString& agentType() const { return agentType_; }

public slots:
    void CmbSocietate_Click();
    void CmbClient_Click();
    void CmbContact1_Click();
    void CmbContact2_Click();
    void DGContacte_SelChange();
    void DGContacte_HeadClick(int column);
    void Tb1_ButtonClick(const QString& key);
    void CmbRap_Click();
    void CmdOfGen_Click();
    void Setari_Click();
    void Iesire_Click() { close(); }
    void TxtData_crt_LostFocus();
    void TxtData_urm_LostFocus();

    void Initializare_campuri();
    void Adaugare_initializari() { Initializare_campuri(); }
    void Salvare();
    void Stergere();

protected:
    // The loaded contact was linked to an offer or order from this window: its stored link is now
    // these texts.
    void linkedHere(bool offer, const QString& number, const QString& date);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QLineEdit* box(const QString& name) const;
    QAction* key(const char* name) const;
    contacts::ContactTexts textsOnScreen() const;
    void showTexts(const contacts::ContactTexts& t);
    // Lists the owner's contacts in the order chosen last and shows the grid.
    void bindGrid();
    // Back on the row selected last (the one before it when the list grew shorter).
    void restorePosition();
    void dateBoxLeft(QLineEdit* date);
    void forgetContact();

    bool isClient() const { return c_.party == contacts::Party::Client; }

    QPushButton* CmdOf = nullptr;
    QPushButton* CmdCom = nullptr;
    QPushButton* CmdOfGen = nullptr;
    PartyPicker* CmbClient = nullptr;

private:
    void build();

    ContactsConfig c_;
    contacts::Owner owner_;
    std::optional<contacts::ContactKey> loaded_;
    std::optional<contacts::ContactTexts> loadedTexts_;  // as loaded, to tell another's change
    QString agentType_;
    QString report_;
    int gridPosition_ = 1;
    core::SortState sort_;  // no column: by date, newest number first

    QComboBox* CmbSocietate = nullptr;
    QComboBox* CmbContact1 = nullptr;
    QComboBox* CmbContact2 = nullptr;
    QComboBox* CmbRap = nullptr;
    QTableView* DGContacte = nullptr;
    db::KeysetModel* grid_ = nullptr;
};

}  // namespace crm

// The client contacts. From here the offer and order registers are opened for the loaded contact,
// and they hand back the document they saved through documentSaved().
class frmContacte : public crm::ContactsWindow {
    Q_OBJECT
public:
    explicit frmContacte(QWidget* parent = nullptr);

    // The window while it is open, for the registers it opened.
    static frmContacte* instance();

    // What the registers show as their client caption.
    QString clientCaption() const;
    // Writes the document's number and date into the loaded contact (by its full key) and into the
    // boxes, and lists the contacts again. False when no contact is loaded or it is gone.
    bool documentSaved(crm::contacts::Document document, qint64 number, const QDate& date);

public slots:
    void CmdOf_Click();
    void CmdCom_Click();
    void TxtOfData_LostFocus();
    void TxtComData_LostFocus();

private:
    void openRegister(const QString& window, QString& callerMark);
    static QPointer<frmContacte> open_;
};
