#pragma once
// One kept table on screen: its toolbar, the list of the scope's rows and the edit fields, with the
// add / update cycle every register shares. Saving and deleting act on the record loaded from the
// list; a refused or failed save keeps what was typed.

#include "masters/Records.h"

#include <QWidget>

#include <functional>

class QAction;
class QGridLayout;
class QSqlQueryModel;
class QTableView;
class QToolBar;

namespace masters {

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
    std::vector<ListColumn> list;
    std::vector<FieldSpec> fields;
    QStringList mandatory;  // field names that may not be empty
    QString deleteQuestion = QStringLiteral("Sigur doriti stergerea inregistrarii?:");
    QString deleteTitle = QStringLiteral("CRM Stergere inregistrari");
    QString saveErrorTitle;
    bool sortable = true;
    int fieldColumns = 2;   // pairs of label and box per row of the edit area
    QString clearedText = QStringLiteral("0");  // what the boxes of a new record start with
    // The words of a failed save; the list-view registers say "Eroare salvare".
    QString saveFailed = QStringLiteral("Informatii incorecte, nu se poate face actualizarea!");
    bool showToolbarText = true;
};

// The registers' toolbar: the keys "Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare" and
// "Calculator", each an action of that objectName with its tool tip.
QToolBar* standardToolbar(QWidget* parent, const QString& name, Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon);

class MasterPanel : public QWidget {
    Q_OBJECT
public:
    explicit MasterPanel(PanelConfig config, QWidget* parent = nullptr);
    ~MasterPanel() override;

    // The member's own rules, run at the moments their names say.
    std::function<void(Record&)> beforeSave;  // normalise and check; throw Refused to stop
    std::function<std::vector<Reference>()> references;
    std::function<void(const Record&)> afterLoad;
    std::function<void()> afterClear;

    void setScope(const Scope& scope);  // lists the scope's rows, "Adaugare" enabled
    const Scope& scope() const { return scope_; }
    bool Modificare() const { return updating_; }
    const QVariantList& loadedKey() const { return loadedKey_; }

    QWidget* control(const QString& name) const;
    QString textOf(const QString& name) const;
    void setText(const QString& name, const QString& text);
    QAction* action(const QString& key) const;
    QTableView* list() const { return list_; }
    const RecordStore& store() const { return store_; }

public slots:
    void Adaugare();
    void Stergere();
    void Salvare();
    void Initializare_campuri();
    void refreshList();

signals:
    void saved();
    void deleted();

private:
    void build();
    void rowSelected(const QModelIndex& index);
    void headerClicked(int section);
    void setButtons(bool add, bool del, bool save);
    Record collect() const;
    void show(const Record& r);
    bool eventFilter(QObject* watched, QEvent* event) override;

    PanelConfig c_;
    RecordStore store_;
    Scope scope_;
    bool scoped_ = false;
    bool updating_ = false;
    QVariantList loadedKey_;
    QString orderBy_;
    bool sortAscending_ = true;
    bool nextAscending_ = true;  // the direction of the next header click
    QToolBar* toolbar_ = nullptr;
    QTableView* list_ = nullptr;
    QSqlQueryModel* model_ = nullptr;
    QMap<QString, QWidget*> controls_;
};

}  // namespace masters
