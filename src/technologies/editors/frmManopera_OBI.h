#pragma once
// Promotional objects' labour tables: the objects of the catalogue ("Obiecte") and, under
// "Tabele", the price rows of the object picked in its list, in the grid of the object's stored
// kind; and the agency discount. The choices decide what "Adaugare", "Stergere" and "Salvare" act
// on; every box takes typing whatever is chosen. A price row takes its object's code from the
// object picked, never typed, and an object's code never changes once stored.

#include "technologies/editors/EditorConfigs.h"
#include "technologies/editors/EditorParts.h"

#include <QDialog>
#include <QMap>

#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QRadioButton;
class QTableView;

class frmManopera_OBI : public QDialog {
    Q_OBJECT
public:
    explicit frmManopera_OBI(const editors::Scope& scope, QWidget* parent = nullptr);
    ~frmManopera_OBI() override;

    // Marks the window current, lists the objects and shows the discount.
    void Form_Load();

    enum class Page { Objects, Rows, Supplement };
    Page page() const { return page_; }
    QAction* action(const QString& key) const;

public slots:
    void OptTAM_Click(int index);
    void OptObiSel_Click(int index);
    void Adaugare();
    void Stergere();
    void Salvare();
    void CmdIesire_Click() { accept(); }

private:
    struct Grid {
        const editors::GridPage* def = nullptr;
        std::unique_ptr<editors::PriceRows> rows;
        QTableView* list = nullptr;
        QList<QLineEdit*> boxes;  // key, then values
        std::optional<editors::Record> loaded;
    };

    void build();
    QWidget* gridBlock(Grid& g, QWidget* parent);
    void loadSupplement();
    void choose(Page page);
    void enableBoxes();
    void newEntry();
    // The grid of the picked object's stored kind; none without an object picked.
    Grid* priceGrid();
    void objectSelected();
    void rowSelected(Grid& g);
    void showObject(const std::optional<editors::Record>& object);
    void listPrices();
    void clearPriceRows();
    editors::Record typed(Grid& g);
    void saveObject();
    void savePrice();
    void saveSupplement();

    editors::ObjectLabourConfig c_;
    editors::Scope scope_;
    Grid objects_, simple_, colours_;
    std::optional<editors::Record> object_;  // the object picked in its list
    std::unique_ptr<editors::SupplementRow> supplement_;
    QLineEdit* TxtObiDisc = nullptr;
    std::optional<editors::Record> supplementLoaded_;
    QList<QRadioButton*> OptTAM, OptObiSel, OptObi;
    QMap<QString, QAction*> actions_;
    Page page_ = Page::Objects;
};
