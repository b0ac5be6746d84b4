#pragma once
// The material price-table editor: pages of dictionaries and prices shown side by side. The page
// chosen decides what "Adaugare", "Stergere" and "Salvare" act on and which boxes take typing; a
// price made of dictionary codes takes them from rows picked in those dictionaries' lists. A row
// is saved and deleted by the key it was loaded with from its page's list, and a code other rows
// hold is neither deleted nor changed.

#include "technologies/editors/EditorConfigs.h"
#include "technologies/editors/EditorParts.h"

#include <QDialog>
#include <QMap>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace editors {

class MaterialEditor : public QDialog {
    Q_OBJECT
public:
    MaterialEditor(MaterialConfig config, const Scope& scope, QWidget* parent = nullptr);
    ~MaterialEditor() override;

    // Marks the window current, lists every page and starts a new row on the first page.
    void Form_Load();

    const MaterialConfig& config() const { return c_; }
    const Scope& scope() const { return scope_; }
    int page() const { return page_; }
    bool editing() const { return loaded_.has_value(); }
    QAction* action(const QString& key) const { return keys_.action(key); }

public slots:
    void OptTip_Click(int index);
    void Adaugare();
    void Stergere();
    void Salvare();
    void Initializare_campuri();
    void CmdIesire_Click() { accept(); }
    // Another kind chosen: its rows listed, what was loaded let go.
    void CmbAutFel_Click();

private:
    struct Page {
        const MaterialPage* def;
        std::unique_ptr<PriceRows> rows;
        QTableView* list = nullptr;
        QList<QLineEdit*> boxes;
    };

    void build();
    QWidget* pageBlock(Page& p, QWidget* parent);
    void loadLists();
    // After a save or deletion on the page chosen: its list shows the change, and the other
    // lists the names a dictionary's row gave them.
    void showSaved();
    void rowSelected(int page);
    void load(const Record& row);
    void pick(int from, const Record& row);
    bool picksFrom(int page) const;
    void enableBoxes();
    void newEntry();
    // The first letter of the kind chosen; nothing for a page whose rows have no kind.
    QVariant kindOf(const Page& p) const;

    MaterialConfig c_;
    Scope scope_;
    std::vector<Page> pages_;
    QList<QRadioButton*> options_;
    QComboBox* kind_ = nullptr;
    EditorKeys keys_;
    int page_ = 0;
    std::optional<Record> loaded_;   // the current page's row picked in its list
    QMap<QString, QVariant> picked_;  // codes of the current page picked in other lists
};

}  // namespace editors
