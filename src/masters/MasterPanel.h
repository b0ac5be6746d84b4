#pragma once
// One kept table on screen: its toolbar, the list of the scope's rows and the edit fields, with the
// add / update cycle every register shares. Saving and deleting act on the record loaded from the
// list, in the company and year it was loaded from; a refused or failed save keeps what was typed.
//
// A member window extends the panel through its hooks (its own save, delete or add, its own list
// statement) and places its own controls in the named areas (a field's cell, below the fields),
// never by taking the panel's layout apart or disconnecting its toolbar.

#include "core/SortState.h"
#include "masters/Records.h"

#include <QWidget>

#include <functional>

class QAction;
class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QTableView;
class QToolBar;
class QToolButton;

namespace masters {

// What "Afisare" and "Imprimare" answer: no register prints a list of its own.
inline const QString kNothingToPrint = QStringLiteral("Aceasta fereastra nu are liste de afisat sau de imprimat.");

enum class FieldKind {
    Text,       // a line box
    Date,       // a line box checked when left ("Data incorecta!")
    Multiline,  // several lines; Enter still moves on
    Check,      // a check box stored as "1" / "0"
    Display,    // filled by the window, not typed
    Combo,      // a choice list; stored as its text when bound to a column
};

struct FieldSpec {
    QString name;    // the control's objectName (TxtC_0, TxtCnp, ...)
    QString label;   // "" for none
    QString column;  // "" when the control is not stored by itself
    int maxLength = 0;
    FieldKind kind = FieldKind::Text;
    bool hidden = false;  // kept and stored, not shown
};

struct ListColumn {
    QString header;
    QString column;
    bool hidden = false;  // loaded for the key, not shown
};

struct PanelConfig {
    QString listName;      // DGAgenti, LVFurn, ...
    QString toolbarName;   // Tb1, TbFurn, ...
    TableBinding binding;
    std::vector<ListColumn> list;  // the key columns among them
    std::vector<FieldSpec> fields;
    // Rows of field names as they stand in the edit area ("=" first: a caption by itself); empty:
    // fieldColumns to a row, in order.
    std::vector<QStringList> arrangement;
    QStringList mandatory;  // field names that may not be empty
    QString deleteQuestion = QStringLiteral("Sigur doriti stergerea inregistrarii?:");
    QString deleteTitle = QStringLiteral("CRM Stergere inregistrari");
    QString saveErrorTitle;
    // A failed deletion: the common error box, or these words under deleteErrorTitle.
    QString deleteFailed;
    QString deleteErrorTitle;
    bool sortable = true;
    int fieldColumns = 2;   // pairs of label and box per row of the edit area
    QString clearedText = QStringLiteral("0");  // what the boxes of a new record start with
    // The words of a failed save; the list-view registers say "Eroare salvare".
    QString saveFailed = QStringLiteral("Informatii incorecte, nu se poate face actualizarea!");
    bool showToolbarText = true;
};

class MasterPanel : public QWidget {
    Q_OBJECT
public:
    explicit MasterPanel(PanelConfig config, QWidget* parent = nullptr);
    ~MasterPanel() override;

    // The member's own rules, run at the moments their names say.
    std::function<void(values::Record&)> beforeSave;  // normalise and check; throw Refused to stop
    std::function<std::vector<Reference>()> references;
    std::function<void(const values::Record&)> afterLoad;
    std::function<void()> afterClear;

    // A member's own commands, run by the toolbar in place of the panel's (Adaugare, Salvare,
    // Stergere stay callable as the panel's own).
    std::function<void()> onAdd;
    std::function<void()> onSave;
    std::function<void()> onDelete;

    // The member's own statement of the list: the columns of the configuration, the scope's rows,
    // ordered by one of them (an empty column: the member's own order).
    using ListQuery = std::function<db::PagedStatement(const values::Scope&, const QString& orderColumn, bool ascending)>;
    void setListQuery(ListQuery query) { listQuery_ = std::move(query); }

    // Lists the scope's rows with "Adaugare" enabled. Another scope than the one listed forgets the
    // loaded record and empties the fields: nothing loaded from one company is saved into another.
    void setScope(const values::Scope& scope);
    const values::Scope& scope() const { return scope_; }
    bool hasCompany() const { return !c_.binding.yearly || !scope_.company.trimmed().isEmpty(); }
    // "Adaugare" and "Salvare" of a yearly table before a company is chosen: said, nothing added.
    // A member with its own commands asks it first too.
    bool refuseWithoutCompany();

    // The record on screen, as it was loaded: its key and the company and year it came from.
    bool Modificare() const { return updating_; }
    const QVariantList& loadedKey() const { return loadedKey_; }
    const values::Scope& loadedScope() const { return loadedScope_; }
    // The record as it was loaded, to tell whether another workstation changed it since.
    const values::Record& loadedRecord() const { return loadedRecord_; }
    // Forgets the loaded record (the fields stay as they are).
    void forgetLoaded();
    // The list row of the record loaded last (-1: none).
    int loadedRow() const { return loadedRow_; }

    QWidget* control(const QString& name) const;
    QLabel* labelOf(const QString& name) const;
    // The cell that holds a field's box: a member adds a picker or a button beside it.
    QHBoxLayout* cell(const QString& name) const;
    // Below the fields: hints and the member's own buttons.
    QBoxLayout* belowFields() const { return below_; }
    QString textOf(const QString& name) const;
    void setText(const QString& name, const QString& text);
    QAction* action(const QString& key) const;
    QTableView* list() const { return list_; }
    db::KeysetModel* listModel() const { return model_; }
    const RecordStore& store() const { return store_; }
    void setButtons(bool add, bool del, bool save);

    // The stored value of a field as its box shows it, and what is typed there as a stored value.
    values::Record collect() const;
    void show(const values::Record& r);

    // Back to the list's own order (the member's statement with no order column).
    void resetOrder();
    bool inOwnOrder() const { return sort_.column < 0; }
    // Loads the record of a list row as a selection by the user does.
    void loadRow(int row);
    // Tells a refused save; after a record changed meanwhile, choosing its row loads it again.
    void showSaveRefusal(const values::Refused& e);

public slots:
    void Adaugare();
    void Stergere();
    void Salvare();
    void Initializare_campuri();
    void refreshList();
    // Reads the rows in sight again, in place: a record changed without moving in the list.
    void refreshRows();

signals:
    void saved();
    void deleted();

private:
    void build();
    void rowSelected(const QModelIndex& index);
    void headerClicked(int section);
    bool eventFilter(QObject* watched, QEvent* event) override;

    PanelConfig c_;
    RecordStore store_;
    values::Scope scope_;
    bool scoped_ = false;
    bool updating_ = false;
    QVariantList loadedKey_;
    values::Scope loadedScope_;
    values::Record loadedRecord_;
    int loadedRow_ = -1;
    core::SortState sort_;
    ListQuery listQuery_;
    QToolBar* toolbar_ = nullptr;
    QTableView* list_ = nullptr;
    db::KeysetModel* model_ = nullptr;
    QBoxLayout* below_ = nullptr;
    QMap<QString, QWidget*> controls_;
    QMap<QString, QLabel*> labels_;
    QMap<QString, QHBoxLayout*> cells_;
};

}  // namespace masters
