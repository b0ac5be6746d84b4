#pragma once
// The labour price-table editor: quantity breaks (or bands, or operations) of a technology by
// columns, and the company and year's supplementary row, for the company and year the hub chose.
// The page chosen decides what "Adaugare", "Stergere" and "Salvare" act on and which boxes take
// typing. A row is saved and deleted by the key it was loaded with from its list.

#include "technologies/editors/EditorConfigs.h"
#include "technologies/editors/EditorParts.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace editors {

class LabourEditor : public QDialog {
    Q_OBJECT
public:
    LabourEditor(LabourConfig config, const Scope& scope, QWidget* parent = nullptr);
    ~LabourEditor() override;

    // Marks the window current, lists the rows, shows the supplement, and starts a new row on
    // the first page.
    void Form_Load();

    const LabourConfig& config() const { return c_; }
    const Scope& scope() const { return scope_; }
    // The page chosen: the grids in order, then the supplement.
    int page() const { return page_; }
    bool onSupplement() const { return page_ == int(grids_.size()); }
    // Whether a row loaded from a list is being edited.
    bool editing() const;
    QAction* action(const QString& key) const;

public slots:
    // The page chosen by its number: the grids in order, then the supplement (under a second
    // choice, the grid is chosen there and the supplement in the first).
    void OptTAM_Click(int page);
    void Adaugare();
    void Stergere();
    void Salvare();
    void Initializare_campuri();
    void CmdIesire_Click() { accept(); }

private:
    struct Grid {
        const GridPage* def;
        std::unique_ptr<PriceRows> rows;
        QTableView* list = nullptr;
        QList<QLineEdit*> boxes;  // key, then values, each over its list column
        std::optional<Record> loaded;
    };

    void build();
    void loadLists();
    void loadSupplement();
    void rowSelected(int grid);
    void enableBoxes();
    void newEntry();
    QList<QLineEdit*> pageBoxes() const;
    // The boxes tidied, then read as stored values; throws Refused naming the box.
    Record typed(const std::vector<Box>& boxes, const std::function<const db::ColumnDef&(const QString&)>& column);
    void saveGrid(Grid& g);
    void saveSupplement();

    LabourConfig c_;
    Scope scope_;
    std::vector<Grid> grids_;
    std::unique_ptr<SupplementRow> supplement_;
    QList<QLineEdit*> supplementBoxes_;
    std::optional<Record> supplementLoaded_;  // the supplement row as shown; none when there is none
    QList<QRadioButton*> options_;
    QList<QRadioButton*> gridOptions_;  // the second choice's, when there is one
    int grid_ = 0;                      // the grid the second choice shows
    QMap<QString, QAction*> actions_;
    int page_ = 0;
};

}  // namespace editors
