#pragma once
// The parts the price-table editors are made of: the company and year they open on, the toolbar
// and the choices of pages, boxes that tidy what was typed when they are left, lists of a table's
// rows read in pages, a grid's list and boxes, and the supplementary row of the company and year.

#include "technologies/editors/EditorConfigs.h"
#include "technologies/editors/PriceRows.h"

#include "platform/KeysetModel.h"

#include <QMap>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QBoxLayout;
class QDialog;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;
class QWidget;

namespace editors {

// The words both editors use.
inline const QString kErrorTitle = QStringLiteral("PROD Eroare");
inline const QString kSaveFailed = QStringLiteral("Eroare salvare");
inline const QString kDeleteFailed = QStringLiteral("Eroare stergere");
inline const QString kDeleteQuestion = QStringLiteral("Sigur doriti stergerea inregistrarii?:");
inline const QString kDeleteTitle = QStringLiteral("CRM Stergere inregistrari");
inline const QString kExit = QStringLiteral("Iesire tehnologie");

// The company and year an editor works on: those of the hub that opens it, whatever another
// window made current since; the session's when something else opens it.
Scope callerScope(QWidget* caller);

// A box of the column's width; once left, an empty box shows "0" and a number its stored form
// (typing "0.5" is never rewritten halfway). Screen readers call it by its label's caption, or,
// where the caption repeats in the window, by the subject of its page and the caption ("Tabel
// simplu Cantitate:"), once nameRepeatedCaptions has run over the window built.
QLineEdit* makeBox(QWidget* parent, const Box& box, const QString& subject);
void nameRepeatedCaptions(QWidget& window);
// Such a box under its label in `form`, tidied when left (BoxTidier, with the box's zero fill).
QLineEdit* addBox(QWidget* frame, QFormLayout* form, const Box& box, const QString& subject,
                  const db::ColumnDef& column, bool required = false);
// The box tidied as when it is left, then read as the column's stored value; throws Refused
// naming the box.
QVariant typedBox(QLineEdit* edit, const Box& box, const db::ColumnDef& column);

// The window built: repeated captions named by their subject, Enter moving on, its first size.
void finishWindow(QDialog& window, int width, int height);

// The standard toolbar of an editor: "Adaugare", "Stergere" and "Salvare" call what the page
// chosen does; the calculator is no editor's.
class EditorKeys {
public:
    QToolBar* build(QWidget* window, const QString& name, const std::function<void()>& add,
                    const std::function<void()>& remove, const std::function<void()>& save);
    QAction* action(const QString& key) const { return actions_.value(key); }
    void enable(bool add, bool remove, bool save) const;

private:
    QMap<QString, QAction*> actions_;
};

// Options named <name>_0, <name>_1, ... in one group (QRadioButton::group), laid in `row`.
QList<QRadioButton*> addOptions(QWidget* parent, const QString& name, const QStringList& captions, QBoxLayout* row);

// "Iesire tehnologie", closing the window.
QPushButton* exitButton(QWidget* parent, QDialog* window);
// A frame at the foot of the window with the exit button at its right, at the bottom.
QHBoxLayout* besideExit(QWidget* frame, QPushButton* exit);

// A column of a list: a stored column shown by its kind (numbers to the right), or a text.
struct ListColumn {
    QString header;
    QString key;                            // in the rows listed (PriceRows::listedRow)
    const db::ColumnDef* column = nullptr;  // null: a text (a looked-up name)
};

// A price table's rows as its list shows them, read in pages along the table's key as the list
// scrolls (PriceRows::listStatement): the columns given, numbers and dates as the boxes show them.
class PriceList : public db::KeysetModel {
    Q_OBJECT
public:
    PriceList(const PriceRows& rows, std::vector<ListColumn> columns, QObject* parent);

    const PriceRows& rows() const { return rows_; }
    const std::vector<ListColumn>& shownColumns() const { return columns_; }
    Record row(int at) const { return rows_.listedRow(*this, at); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const PriceRows& rows_;
    std::vector<ListColumn> columns_;
    std::vector<int> at_;  // each column's place in the statement
};

QTableView* makeList(QWidget* parent, const QString& name, const QString& spoken, PriceList* model);
// The rows of the scope (and kind) listed from the start; a failure is said and leaves it empty.
void showRows(QTableView* list, const Scope& scope, const QVariant& kind = {});
// After a save or a deletion: the rows in sight read again, a row added or gone there shown in place.
void refreshRows(QTableView* list);
PriceList* priceList(const QTableView* list);
// The row selected, -1 when none.
int selectedRow(const QTableView* list);
// Selects the row without telling anybody.
void selectQuietly(QTableView* list, int row);
void clearQuietly(QTableView* list);

// "Sigur doriti stergerea inregistrarii?:" answered Yes.
bool askDelete(QWidget* window);
// Asks, then deletes the row picked from a list; `deleted` runs once it is gone. A row still held
// elsewhere, or a failure, is said and nothing is deleted; so is a row changed or deleted by
// another workstation since it was listed, and then `reread` runs for the lists to be read again.
// False after a failure other than that: the row stays as it was loaded.
bool deleteListed(QWidget* window, const PriceRows& rows, const Scope& scope, const Record& picked,
                  const std::function<void()>& deleted, const std::function<void()>& reread);
// A save refused because the stored row is gone or changed since it was listed: the lists are
// read again, and the row has to be picked again.
bool listedRowIsStale(const Refused& refusal);

// A save as every editor runs it: a refusal is said, the focus sent to the box of the column it
// names among `boxes`, and `reread` run when the row listed is stale; a failure of the engine is
// said. What was typed stays either way. True when saved.
bool runSave(QWidget* window, const std::function<void()>& save, const std::vector<Box>& boxes = {},
             const std::function<void()>& reread = {});

// A grid page of a labour editor: the list of its rows, its boxes (key, then values, each over its
// list column) and the row loaded from the list, which a save writes into and a deletion deletes.
struct PriceGrid {
    PriceGrid(const GridPage& page, RowsDef rows);

    const GridPage* def;
    std::unique_ptr<PriceRows> rows;
    QTableView* list = nullptr;
    QList<QLineEdit*> boxes;
    std::optional<Record> loaded;

    // The key's boxes, then the values'.
    std::vector<Box> boxDefs() const;
    // The boxes laid in `form`, called by `subject` where their captions repeat; the list's columns.
    std::vector<ListColumn> addBoxes(QWidget* frame, QFormLayout* form, const QString& subject);
    // The row selected in the list, -1 when none.
    int selected() const;
    // The list's row loaded and shown in the boxes.
    void load(int row);
    // Boxes emptied, nothing loaded, nothing selected.
    void clear();
    // What the boxes hold as stored values. A box the save needs filled is refused
    // (GridPage::noKey) while it is blank, before any box is tidied.
    Record typed() const;
    // Refuses a key the page reserves or one not above zero where the page wants it so.
    void refuseBadKey(const Record& values) const;
    // Written into the row loaded, or inserted when none was.
    void store(const Scope& scope, const Record& values) const;
};

// The one supplementary row of the company and year, in a frame beside the grids: its boxes show
// the stored row ("0" each when none), a save updates it in place or inserts it, and a deletion
// deletes the row shown.
class SupplementBlock {
public:
    explicit SupplementBlock(SupplementPage page);

    QGroupBox* build(QWidget* parent);
    const QList<QLineEdit*>& boxes() const { return boxes_; }
    // Whether a row is stored (as shown).
    bool stored() const { return loaded_.has_value(); }
    // Reads the stored row again; a failure is said and shows none.
    void load(const Scope& scope);
    // Both true when done (the row shown again); a refusal or failure is said, and what was typed
    // stays. A deletion asks first, and does nothing without a row shown.
    bool save(QWidget* window, const Scope& scope);
    bool remove(QWidget* window, const Scope& scope);

private:
    SupplementPage def_;
    std::unique_ptr<SupplementRow> row_;
    QList<QLineEdit*> boxes_;
    std::optional<Record> loaded_;  // the row as shown; none when there is none
};

// Tidies a box once it is left (see makeBox), a code given its leading zeros there (Box::zeroFill).
// A box the save needs filled stays empty when left empty, so the save can say so.
class BoxTidier : public QObject {
    Q_OBJECT
public:
    BoxTidier(QLineEdit* box, const db::ColumnDef& column, bool required = false, int zeroFill = 0);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    QLineEdit* box_;
    const db::ColumnDef& column_;
    bool required_;
    int zeroFill_;
};

}  // namespace editors
