#pragma once
// The parts both price-table editors are made of: the company and year they open on, boxes that
// tidy what was typed when they are left, and report lists of the rows shown.

#include "technologies/editors/PriceRows.h"

#include <QObject>

class QLineEdit;
class QTreeWidget;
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

// A box of the column's width, named for screen readers; once left, an empty box shows "0" and a
// number its stored form (typing "0.5" is never rewritten halfway).
QLineEdit* makeBox(QWidget* parent, const Box& box);

// A column of a list: a stored column shown by its kind (numbers to the right), or a text.
struct ListColumn {
    QString header;
    QString key;                            // in the rows shown
    const db::ColumnDef* column = nullptr;  // null: a text (a looked-up name)
};

QTreeWidget* makeList(QWidget* parent, const QString& name, const QString& spoken,
                      const std::vector<ListColumn>& columns);
// Fills the list with the rows, in order; each item carries its row's index.
void fillList(QTreeWidget* list, const std::vector<ListColumn>& columns, const std::vector<Record>& rows);
// The row index of the item selected, -1 when none.
int selectedRow(const QTreeWidget* list);
// Selects the row without telling anybody.
void selectQuietly(QTreeWidget* list, int row);
void clearQuietly(QTreeWidget* list);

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

// Tidies a box once it is left (see makeBox). A box the save needs filled stays empty when left
// empty, so the save can say so.
class BoxTidier : public QObject {
    Q_OBJECT
public:
    BoxTidier(QLineEdit* box, const db::ColumnDef& column, bool required = false);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    QLineEdit* box_;
    const db::ColumnDef& column_;
    bool required_;
};

}  // namespace editors
