#pragma once
// The production office's work list ("Executie comenzi"): for the window's company, the design
// queue and the production queue of its orders of every year. An order selected in a queue is
// loaded by its own key and shown with its technologies; its design or production progress is
// saved by that key (production::saveProgress). The window keeps its own company and year: other
// windows changing the session's do not move it.

#include "production/Progress.h"

#include <QMainWindow>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QTreeWidget;

namespace db {
class KeysetModel;
}

class frmExecutie : public QMainWindow {
    Q_OBJECT
public:
    explicit frmExecutie(QWidget* parent = nullptr);
    ~frmExecutie() override;

    // The one window, loaded when it is first shown and brought forward with its content after.
    static frmExecutie* showSingle();

    void Form_Load();

    const QString& company() const { return company_; }
    const QString& year() const { return year_; }
    production::Mode mode() const { return mode_; }
    // The order the fields show (its key, year included), also after its save.
    std::optional<production::DocumentKey> shownOrder() const;

public slots:
    void CmbSocietate_Click();
    void DGComDes_HeadClick(int column);
    void DGComProd_HeadClick(int column);
    void DGComDes_SelChange();
    void DGComProd_SelChange();
    void Initializare_campuri();
    void TbCom_ButtonClick(const QString& key);
    void CmDesRap_Click();
    void CmbProdRap_Click();
    void CmdDiag_Click();
    void CmdPrint_Click();
    void Chk2_Click();
    void CmdTiparire_Click();
    void Setari_Click();
    void Iesire_Click() { close(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct QueueView {
        production::Queue queue;
        QTableView* view = nullptr;
        db::KeysetModel* model = nullptr;
        int sortColumn = -1;  // the last header click's column, -1 for the queue's own order
        bool ascending = true;
        bool pressedOnLoaded = false;  // the mouse went down on the row already selected
    };

    void build();
    // The company and year of the user's production settings, listed in the queues.
    void showWorkingScope();
    QWidget* buildOrderFrame();
    QWidget* buildDesignFrame();
    QWidget* buildProductionFrame();
    QLineEdit* box(const char* name, int maxLength, bool typed);
    QLineEdit* line(const char* name) const;
    QCheckBox* check(const char* name) const;
    QAction* key(const char* name) const;

    QueueView& queueOf(production::Queue queue) { return queue == production::Queue::Design ? design_ : production_; }
    void bindQueue(QueueView& q);
    void headClick(QueueView& q, int column);
    void selectionChanged(QueueView& q);
    void showOrder(const production::LoadedOrder& order);
    void save();
    void sendList(bool print);
    // A date box checked when it is left: "Data incorecta!" and the focus back.
    void dateBoxLeft(QLineEdit* box);
    // The shown order's key; an empty key when none is shown, which the proof actions refuse.
    production::DocumentKey shownKey() const;

    QString company_;
    QString year_;
    production::FrameAccess access_;
    production::Mode mode_ = production::Mode::None;
    std::optional<production::LoadedOrder> shown_;
    int pozitieRand_ = 0;  // the row (from 1) of the order last loaded from a queue
    bool nextAscending_ = true;  // the direction of the next header click, in either queue
    QString report_;  // the list chosen last in either report box

    QueueView design_{production::Queue::Design};
    QueueView production_{production::Queue::Production};
    QToolBar* TbCom = nullptr;
    QComboBox* CmbSocietate = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QTreeWidget* LVTeh = nullptr;
    QGroupBox* FrameProductie = nullptr;
    QComboBox* CmDesRap = nullptr;
    QComboBox* CmbProdRap = nullptr;
    QLabel* Picture1 = nullptr;
};
