#pragma once
// A list-to-list picker of the supervisor's profit window: the full list, filled from the database
// when the window's option asks for it, and the chosen list the user builds from it with ">>"
// (all), ">" (the row clicked), "<" (the chosen row clicked) and "<<" (none). Rows are known by
// their code: a row is never chosen twice, and a chosen row stays chosen while the full list is
// read again. A long full list (the clients) is read a page at a time and searched as the user
// types in the box above it.

#include "platform/KeysetReader.h"
#include "profit/ProfitSelection.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTimer;
class QVBoxLayout;
class QAbstractItemView;
class QTableView;
class QTreeWidget;

namespace db {
class KeysetModel;
}

namespace profit {

class SelectionPicker : public QWidget {
    Q_OBJECT
public:
    // `suffix` names the controls (LV<suffix>Tot, LV<suffix>Sel, CmdDaTot<suffix>, CmdDa<suffix>,
    // CmdNu<suffix>, CmdNuTot<suffix>); `subject` names the lists for a reader ("Agenti").
    SelectionPicker(const QString& suffix, const QString& subject, const QStringList& headers,
                    Qt::Orientation orientation, QWidget* parent);

    // The full list read in pages from the statement of what is typed in its search box (columns:
    // name, code), in place of fill().
    using PagedSource = std::function<db::PagedStatement(const QString& typed)>;
    void setPagedSource(PagedSource source);

    // The full list from these rows, or read again from its paged source; ">>" enabled. The chosen
    // rows stay. Throws db::DbError, the full list then empty.
    void fill(const QVector<PickedItem>& rows);
    void fill();
    // Both lists emptied, ">>" and ">" disabled (nothing to copy).
    void empty();
    void emptyChosen();
    void setListsEnabled(bool enabled);

    QVector<PickedItem> chosen() const;

public slots:
    void CmdDa_Click();
    void CmdDaTot_Click();
    void CmdNu_Click();
    void CmdNuTot_Click();

signals:
    // A row of either list was clicked or reached with the keys.
    void rowClicked();
    // The chosen list changed.
    void chosenChanged();

private:
    void followKeys(QAbstractItemView* view, void (SelectionPicker::*clicked)());
    void full_ItemClick();
    void chosen_ItemClick();
    PickedItem fullRow(int row) const;
    bool holds(const QString& code) const;
    void add(const PickedItem& item);
    void clearFull();

    QTableView* full_;
    QTreeWidget* chosen_;
    QPushButton* daTot_;
    QPushButton* da_;
    QPushButton* nu_;
    QPushButton* nuTot_;
    QVBoxLayout* fullColumn_;
    QLineEdit* search_ = nullptr;
    QTimer* pause_ = nullptr;
    QStandardItemModel* rows_;
    db::KeysetModel* pages_ = nullptr;
    PagedSource source_;
    QStringList headers_;
    std::optional<PickedItem> rememberedFull_;
    QString rememberedChosen_;
};

}  // namespace profit
