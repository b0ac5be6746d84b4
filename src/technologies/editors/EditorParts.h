#pragma once
// The parts both price-table editors are made of: the company and year they open on, boxes that
// tidy what was typed when they are left, and lists of a table's rows read in pages.

#include "technologies/editors/PriceRows.h"

#include "platform/KeysetModel.h"

#include <QObject>

class QLineEdit;
class QTableView;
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
// Asks, then deletes the row picked from a list. A row still held elsewhere, or a failure, is
// said and nothing is deleted; so is a row changed or deleted by another workstation since it was
// listed (Stale: the lists are read again).
enum class Deletion { Kept, Deleted, Stale, Failed };
Deletion deletePicked(QWidget* window, const PriceRows& rows, const Scope& scope, const Record& picked);
// A save refused because the stored row is gone or changed since it was listed: the lists are
// read again, and the row has to be picked again.
bool listedRowIsStale(const Refused& refusal);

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
