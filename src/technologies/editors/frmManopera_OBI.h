#pragma once
// Promotional objects' labour tables: the objects of the catalogue ("Obiecte") and, under
// "Tabele", the price rows of the object picked in its list, in the grid of the object's stored
// kind; and the agency discount. The choices decide what "Adaugare", "Stergere" and "Salvare" act
// on; every box takes typing whatever is chosen. A price row takes its object's code from the
// object picked, never typed, and an object's code never changes once stored.

#include "technologies/editors/EditorConfigs.h"
#include "technologies/editors/EditorParts.h"

#include <QDialog>

#include <optional>

class QAction;
class QRadioButton;

class frmManopera_OBI : public QDialog {
    Q_OBJECT
public:
    explicit frmManopera_OBI(const editors::Scope& scope, QWidget* parent = nullptr);
    ~frmManopera_OBI() override;

    // Marks the window current, lists the objects and shows the discount.
    void Form_Load();

    enum class Page { Objects, Rows, Supplement };
    Page page() const { return page_; }
    QAction* action(const QString& key) const { return keys_.action(key); }

public slots:
    void OptTAM_Click(int index);
    void OptObiSel_Click(int index);
    void Adaugare();
    void Stergere();
    void Salvare();
    void CmdIesire_Click() { accept(); }

private:
    void build();
    QWidget* gridBlock(editors::PriceGrid& g, QWidget* parent);
    void choose(Page page);
    void enableBoxes();
    void newEntry();
    // The grid of the picked object's stored kind; none without an object picked.
    editors::PriceGrid* priceGrid();
    void objectSelected();
    void rowSelected(editors::PriceGrid& g);
    void showObject(const std::optional<editors::Record>& object);
    void listPrices();
    void clearPriceRows();
    void saveObject();
    void savePrice();

    editors::ObjectLabourConfig c_;
    editors::Scope scope_;
    editors::PriceGrid objects_, simple_, colours_;
    std::optional<editors::Record> object_;  // the object picked in its list
    editors::SupplementBlock supplement_;
    QList<QRadioButton*> OptTAM, OptObiSel, OptObi;
    editors::EditorKeys keys_;
    Page page_ = Page::Objects;
};
