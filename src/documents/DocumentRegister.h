#pragma once
// The register of the offers or of the orders of one company and year: the grid of documents
// (newest first, or one client's when opened from a contact), the header of the document loaded
// or being entered, its numbering and saving, its deletion, the technologies it uses and the
// sheets that price them. Both windows are this design; frmOferte and frmComenzi configure it.
// A loaded document keeps the key it was loaded with: saving, deleting, the sheets and the offer
// e-mail address it by that key, whatever the boxes or other windows show since.

#include "crm/ClientRules.h"
#include "documents/DocumentChanges.h"
#include "documents/SheetContract.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace db {
class KeysetModel;
}

namespace documents {

struct RegisterConfig {
    Side side = Side::Offer;
    QString objectName;       // frmOferte
    QString mark;             // Forma_curenta: "Oferte"
    QString title;            // caption: "Oferte clienti"
    QString numberLabel;      // "Oferta:  - Numar:"
    QString validLabel;       // "Validare oferta"
    QString registeredLabel;  // "Oferta inregistrata"
    QStringList reports;      // the report list's items: the document loaded, the client's
                              // documents, the client's documents of the technology chosen
    QString deleteQuestion;   // "Sigur doriti stergerea ofertei nr. "
    QString generateButton;   // CmdOferta
    QString generateWindow;   // frmGenComanda
    QString unspecified;      // "Oferta nespecificata!"
    QString unsavedMessage;   // a sheet chosen before the document has a number
    QString unsavedTitle;
    QString saveTitle;        // "CRM Actualizare oferte"
    QString failTitle;        // "CRM Actualizare Oferte"
    QString conflictMessage;  // "Conflict la codificare oferte; ..."
};

class DocumentRegister : public QMainWindow, public RegisterLink {
    Q_OBJECT
public:
    explicit DocumentRegister(RegisterConfig config, QWidget* parent = nullptr);
    ~DocumentRegister() override;

    // The company and year (the contact's when opened from one, else the user's settings), the
    // user's mark there, the technologies, the invoicing companies and the grid.
    void Form_Load();

    Side side() const { return c_.side; }
    const Scope& scope() const { return scope_; }
    bool fromContacts() const { return fromContacts_; }
    // The document the header shows as loaded from the grid (nothing for a new one).
    std::optional<DocumentKey> loadedDocument() const;
    bool Modificare() const { return loaded_.has_value(); }
    // The client of the document shown, as its label says it.
    QString clientCaption() const;
    // The client a new document is made for: the contact's, or the client of the document loaded
    // last.
    const QString& client() const { return client_; }

    // RegisterLink: what a technology sheet asks of the register.
    Header headerOnScreen() const override;
    void linkContact() override;
    void setSupport(const QString& support) override;
    void setGrossSize(const QString& size) override;

public slots:
    void TbCom_ButtonClick(const QString& key);
    void DGCom_SelChange();
    void DGCom_HeadClick(int column);
    void CmbTeh_Click();
    void CmbRap_Click();
    void CmdGenerare_Click();
    void CmdEmail_Click();
    void CmbSocFact_Click();
    void CkExec_Click();
    void CkValidCom_Click();
    void TxtDataCom_LostFocus();
    void TxtTer_LostFocus();
    void Setari_Click();
    void Iesire_Click() { close(); }

    // The register's own procedures.
    void Initializare_campuri();
    void Adaugare_initializari();
    void Salvare();
    void Stergere();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Loaded {
        DocumentKey key;
        Record record;  // as loaded, to tell another workstation's change
        EditRights rights;
    };

    void build();
    QWidget* buildHeader();
    QWidget* buildOrderFields();
    QLineEdit* lineBox(const char* name, int maxLength);
    QPlainTextEdit* textBox(const char* name, int maxLength);
    QCheckBox* checkBox(const char* name, const QString& caption);
    QAction* key(const char* name) const;
    void setButtons(bool add, bool del, bool save);

    void chooseScope(const Scope& scope);
    void bindGrid();
    void selectGridPosition();
    void showDocument(const Record& r);
    void showTotals(double price, double correction, double final, double unit);
    void showTechnologies(const QStringList& names);
    // The grid's pages held read again, the selection left on the document it was on.
    void refreshGrid();
    // The grid's pages held read again, on the `chosen` document when they show it, else on the
    // row the user was on (after a deletion, the row that took its place).
    void reloadGrid(const std::optional<DocumentKey>& chosen = std::nullopt);
    // A document of this register's side was written: the grid, and the header when it shows it.
    void documentChanged(const DocumentChange& change);
    void updateUnitPrice();
    QString text(const char* box) const;
    bool checked(const char* box) const;
    // The date typed in a date box; an empty box is no date. False (after "Data incorecta!") for
    // a text that is no date.
    bool dateBoxLeft(QLineEdit* box);
    void documentWritten(const DocumentKey& key);
    // The header no longer shows a stored document; a click on its row loads it again.
    void forgetDocument();
    void openSheet(const Technology& t);

    RegisterConfig c_;
    Scope scope_;
    bool fromContacts_ = false;
    crm::AgentMark mark_;
    QString client_;
    QString clientTypeLetter_ = QStringLiteral("F");
    std::optional<Loaded> loaded_;
    QString report_;
    int sortColumn_ = -1;
    bool nextAscending_ = true;
    int gridPosition_ = 1;
    bool pressedOnLoaded_ = false;  // the mouse went down on the row already selected
    std::map<QString, QPointer<TechnologySheet>> sheets_;

    QToolBar* TbCom = nullptr;
    QLabel* LblClient = nullptr;
    QLineEdit* TxtNrCom = nullptr;
    QLineEdit* TxtDataCom = nullptr;
    QPushButton* CmdEmail = nullptr;
    QPushButton* CmdGenerare = nullptr;
    QComboBox* CmbRap = nullptr;
    QComboBox* CmbTeh = nullptr;
    QListWidget* LVTeh = nullptr;
    QComboBox* CmbSocFact = nullptr;
    QTableView* DGCom = nullptr;
    db::KeysetModel* grid_ = nullptr;
};

}  // namespace documents
