#pragma once
// The labour price-table editor: quantity breaks (or bands, or operations) of a technology by
// columns, and the company and year's supplementary row, for the company and year the hub chose.
// The page chosen decides what "Adaugare", "Stergere" and "Salvare" act on and which boxes take
// typing. A row is saved and deleted by the key it was loaded with from its list.

#include "technologies/editors/EditorConfigs.h"
#include "technologies/editors/EditorParts.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QRadioButton;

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
    QAction* action(const QString& key) const { return keys_.action(key); }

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
    void build();
    void loadLists();
    void rowSelected(int grid);
    void enableBoxes();
    void newEntry();
    QList<QLineEdit*> pageBoxes() const;
    void saveGrid(PriceGrid& g);

    LabourConfig c_;
    Scope scope_;
    std::vector<PriceGrid> grids_;
    SupplementBlock supplement_;
    QList<QRadioButton*> options_;
    QList<QRadioButton*> gridOptions_;  // the second choice's, when there is one
    int grid_ = 0;                      // the grid the second choice shows
    EditorKeys keys_;
    int page_ = 0;
};

}  // namespace editors
