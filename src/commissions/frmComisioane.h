#pragma once
// "Comisioane agenti": the commission brackets (Comision) of a company and year, by kind ("I"
// brokering, "T" other technologies) and bounds. A row picked from the list is changed or deleted
// by the key it was loaded with; a new one is refused when another bracket has its kind and bounds.
// Company and year are the user's production settings row's, read at opening.

#include "commissions/Brackets.h"

#include <QMainWindow>

#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class frmComisioane : public QMainWindow {
    Q_OBJECT
public:
    explicit frmComisioane(QWidget* parent = nullptr);
    ~frmComisioane() override;

    static frmComisioane* showSingle();
    void Form_Load();

public slots:
    void CmbSoc_Click();
    void LVCom_ItemClick(QTreeWidgetItem* item);
    void TbCom_ButtonClick(const QString& key);
    void Setari_Click();
    void Iesire_Click() { close(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Incarca_LV();
    bool Salvare();
    void Stergere();
    void Initializare_campuri();
    void TxtTip_LostFocus();
    QAction* key(const char* name) const;

    editors::PriceRows rows_;
    QString company_;
    QString year_ = QStringLiteral("2005");
    std::vector<editors::Record> listed_;
    std::optional<editors::Record> loaded_;  // the row clicked: the next save updates it
    bool checkingKind_ = false;

    QToolBar* TbCom = nullptr;
    QComboBox* CmbSoc = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QLineEdit* TxtTip = nullptr;
    QLineEdit* TxtMin = nullptr;
    QLineEdit* TxtMax = nullptr;
    QLineEdit* TxtCom = nullptr;
    QTreeWidget* LVCom = nullptr;
};
