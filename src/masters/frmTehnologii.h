#pragma once
// The technologies a company uses in a financial year: one check per catalogue technology. Only
// the technologies marked used are offered by the offer and order windows and the price hubs.
//
// Its own window rather than a MasterWindow: there is no record to add, load or delete, only the
// marks of one list, kept by "Salvare".

#include "platform/Db.h"
#include "values/Values.h"

#include <QDialog>

#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace masters {

struct TechnologyMark {
    QString name;
    bool used = false;
    bool operator==(const TechnologyMark&) const = default;
};

// Every catalogue technology in name order, marked used when the scope holds a "D" row for it.
// Throws db::DbError.
std::vector<TechnologyMark> companyTechnologies(const values::Scope& scope);

// Stores the marks of the scope in one transaction: each technology's row changed in place, or
// added when it has none; rows of technologies no longer listed go, so the scope holds exactly one
// row per listed technology. Throws Refused without a company; db::DbError when the database
// refuses, and then nothing is stored. An empty list (the catalogue could not be read) stores nothing.
void saveCompanyTechnologies(const values::Scope& scope, const std::vector<TechnologyMark>& marks);

}  // namespace masters

class frmTehnologii : public QDialog {
    Q_OBJECT
public:
    explicit frmTehnologii(QWidget* parent = nullptr);

    // Company and year from the user's production settings, then the list of that company.
    void Form_Load();
    // Re-reads the list for the session's working company and year.
    void Incarca_LV();
    // The company and year the list was read for: the ones a save writes.
    const values::Scope& listedScope() const { return listed_; }
    std::vector<masters::TechnologyMark> marks() const;

public slots:
    void CmbSoc_Click();
    void OptTeh_Click(int index);
    void Salvare();
    void Setari_Click();
    void Iesire_Click() { reject(); }

private:
    void fill(const values::Scope& scope);
    void updateCaption();
    void enableSave();

    values::Scope listed_;
    QComboBox* CmbSoc;
    QLineEdit* TxtSoc;
    QRadioButton* OptTeh_0;
    QRadioButton* OptTeh_1;
    QTreeWidget* LVTeh;
    QAction* save_ = nullptr;
};
