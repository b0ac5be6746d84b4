/*
 * Lets the user list, add, change and delete a company's commission brackets for one year. The
 * constructor only builds the widgets; Form_Load must then run to set the company and year and
 * fill the list. Incarca_LV reads the records into listed_, one per list row at the same index,
 * and a clicked row is copied to loaded_. Salvare updates when loaded_ holds a record and inserts
 * when it is empty; after a change to the database the list is read again.
 */
#include "commissions/frmComisioane.h"

#include "commissions/CommissionHeader.h"
#include "commissions/Commissions.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "platform/MenuEntry.h"
#include "platform/Prompter.h"
#include "platform/SingleWindow.h"
#include "shell/Launchers.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kErrorTitle = QStringLiteral("PARAMETRI  Eroare");

// Joins a text box to its database column, caption and typing limit. Code that handles the four
// boxes pairs them with this table by index.
struct Field {
    const char* name;
    const char* column;
    const char* label;
    int maxLength;
};
// The order is shared with the header labels of LVCom and with the arrays of boxes below; a row
// moved here alone would put its values under the wrong heading.
const Field kFields[] = {
    {"TxtTip", "tip", "Tip ( I / T ):", 1},
    {"TxtMin", "minim", "Procent minim (%):", 6},
    {"TxtMax", "maxim", "Procent maxim (%):", 6},
    {"TxtCom", "procent", "Comision (%):", 6},
};

}  // namespace

frmComisioane::frmComisioane(QWidget* parent) : QMainWindow(parent), rows_(commissions::bracketsDef())
{
    setObjectName(QStringLiteral("frmComisioane"));
    ui::menuEntry(menuBar(), QStringLiteral("Setari"), this, &frmComisioane::Setari_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &frmComisioane::Iesire_Click);

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    TbCom = widgets::standardToolbar(central, QStringLiteral("TbCom"));
    v->addWidget(TbCom);
    // k points to a string literal, so the pointer each lambda copies stays valid after the loop.
    for (const char* k : {"Adaugare", "Stergere", "Salvare"})
        connect(key(k), &QAction::triggered, this, [this, k] { TbCom_ButtonClick(QLatin1String(k)); });
    key("Calculator")->setVisible(false);

    auto* companyRow = new QHBoxLayout;
    const commissions::CompanyRow company = commissions::companyRow(central, companyRow, QStringLiteral("CmbSoc"));
    CmbSoc = company.list;
    TxtSoc = company.code;
    v->addLayout(companyRow);

    auto* form = new QFormLayout;
    // Addresses of the members, so that the loop can store each new box in its own pointer.
    QLineEdit** boxes[] = {&TxtTip, &TxtMin, &TxtMax, &TxtCom};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(central);
        e->setObjectName(QLatin1String(kFields[i].name));
        e->setAccessibleName(QLatin1String(kFields[i].label));
        e->setMaxLength(kFields[i].maxLength);
        e->setMaximumWidth(100);
        auto* l = new QLabel(QLatin1String(kFields[i].label), central);
        l->setBuddy(e);
        form->addRow(l, e);
        *boxes[i] = e;
    }
    TxtTip->setToolTip(QStringLiteral("I-intermediere, T-alte tehnologii"));
    // Sends the box's events through eventFilter, which checks the kind when the focus leaves.
    TxtTip->installEventFilter(this);
    v->addLayout(form);

    LVCom = new QTreeWidget(central);
    LVCom->setObjectName(QStringLiteral("LVCom"));
    LVCom->setAccessibleName(QStringLiteral("Comisioane"));
    LVCom->setRootIsDecorated(false);
    LVCom->setHeaderLabels({QStringLiteral("Tip"), QStringLiteral("Procent minim"), QStringLiteral("Procent maxim"),
                            QStringLiteral("Comision")});
    v->addWidget(LVCom, 1);
    setCentralWidget(central);

    // activated comes from a choice by the user, not from a change made in code, so Form_Load
    // calls CmbSoc_Click itself.
    connect(CmbSoc, &QComboBox::activated, this, [this] { CmbSoc_Click(); });
    connect(LVCom, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { LVCom_ItemClick(item); });
    // Nothing is loaded yet: saving waits for Adaugare or a picked row, deleting for a picked row.
    for (const char* k : {"Stergere", "Salvare"}) key(k)->setEnabled(false);
    resize(640, 520);
}

frmComisioane::~frmComisioane() = default;

frmComisioane* frmComisioane::showSingle()
{
    return ui::showSingle<frmComisioane>();
}

// Finds a toolbar action by its object name. Callers use the result unchecked, so the name must be
// one the toolbar holds.
QAction* frmComisioane::key(const char* name) const
{
    return TbCom->findChild<QAction*>(QLatin1String(name));
}

void frmComisioane::Form_Load()
{
    const commissions::OpeningScope scope = commissions::readOpeningScope(
        commissions::SettingsRow::Production, Module1::Utilizator_curent, QStringLiteral("2005"));
    company_ = scope.company;
    year_ = scope.year;
    setWindowTitle(captions::moduleCaption(QStringLiteral("PARAMETRI"), 20, QStringLiteral("Comisioane"), 50, year_));
    commissions::showOpeningScope(scope, CmbSoc);
    CmbSoc_Click();
}

void frmComisioane::CmbSoc_Click()
{
    company_ = CmbSoc->currentData().toString();
    TxtSoc->setText(company_);
    key("Adaugare")->setEnabled(true);
    Incarca_LV();
}

// The list, its records and the loaded row are emptied before the read. After a failed query the
// window thus shows no rows instead of the former company's, and a later save cannot update a
// record that is no longer listed.
void frmComisioane::Incarca_LV()
{
    LVCom->clear();
    listed_.clear();
    loaded_.reset();
    if (company_.isEmpty()) return;
    try {
        listed_ = rows_.list({company_, year_});
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    for (const editors::Record& r : listed_) {
        QStringList cells;
        for (const Field& f : kFields)
            cells << values::toText(rows_.column(QLatin1String(f.column)), r.value(QLatin1String(f.column)));
        LVCom->addTopLevelItem(new QTreeWidgetItem(cells));
    }
}

// The boxes get the trimmed texts to edit while loaded_ keeps the record as read, so an update can
// still find it after its kind or bounds are retyped. Adding is switched off because the next save
// changes this row.
void frmComisioane::LVCom_ItemClick(QTreeWidgetItem* item)
{
    const int at = LVCom->indexOfTopLevelItem(item);
    if (at < 0 || at >= int(listed_.size())) return;
    loaded_ = listed_[at];
    QLineEdit* boxes[] = {TxtTip, TxtMin, TxtMax, TxtCom};
    for (int i = 0; i < 4; ++i) boxes[i]->setText(item->text(i).trimmed());
    key("Adaugare")->setEnabled(false);
    key("Stergere")->setEnabled(true);
    key("Salvare")->setEnabled(true);
}

// Adaugare empties loaded_, which turns the next save into an insert. Stergere clears the boxes
// and allows adding again whatever the answer or outcome. Salvare clears them only on success.
void frmComisioane::TbCom_ButtonClick(const QString& k)
{
    if (k == QLatin1String("Adaugare")) {
        key("Salvare")->setEnabled(true);
        Initializare_campuri();
        TxtTip->setFocus();
        loaded_.reset();
    } else if (k == QLatin1String("Stergere")) {
        if (ui::message(QStringLiteral("Sigur doriti stergerea inregistrarii?:"), ui::Icon::Critical,
                        QStringLiteral("CRM Stergere inregistrari"), ui::Buttons::YesNo, this) == ui::Answer::Yes)
            Stergere();
        Initializare_campuri();
        key("Adaugare")->setEnabled(true);
        key("Stergere")->setEnabled(false);
        key("Salvare")->setEnabled(false);
    } else if (k == QLatin1String("Salvare")) {
        if (Salvare()) Initializare_campuri();
    }
}

// All four texts are converted before anything is written, so one refused box leaves the database
// untouched. On failure loaded_ stays as it was, and another try repeats the same update or
// insert; on success Incarca_LV drops it.
bool frmComisioane::Salvare()
{
    editors::Record values;
    QLineEdit* boxes[] = {TxtTip, TxtMin, TxtMax, TxtCom};
    try {
        for (int i = 0; i < 4; ++i) {
            const QString column = QLatin1String(kFields[i].column);
            const editors::Box b{QLatin1String(kFields[i].name), column, QLatin1String(kFields[i].label)};
            values.insert(column, editors::typedValue(rows_.column(column), b, boxes[i]->text()));
        }
        if (loaded_)
            rows_.update({company_, year_}, *loaded_, values);
        else
            rows_.insert({company_, year_}, values);
    } catch (const editors::Refused&) {
        // What was typed stays, to be put right.
        ui::message(QStringLiteral("Eroare salvare"), ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
        return false;
    } catch (const db::DbError&) {
        ui::message(QStringLiteral("Eroare salvare"), ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
        return false;
    }
    key("Adaugare")->setEnabled(true);
    key("Salvare")->setEnabled(false);
    Incarca_LV();
    return true;
}

void frmComisioane::Stergere()
{
    // The row the list shows selected, as it was loaded.
    const int at = LVCom->indexOfTopLevelItem(LVCom->currentItem());
    if (at < 0 || at >= int(listed_.size())) return;
    try {
        rows_.remove({company_, year_}, listed_[at]);
    } catch (const editors::Refused&) {
        ui::message(QStringLiteral("Eroare stergere"), ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
    } catch (const db::DbError&) {
        ui::message(QStringLiteral("Eroare stergere"), ui::Icon::Critical, kErrorTitle, ui::Buttons::Ok, this);
    }
    Incarca_LV();
}

void frmComisioane::Initializare_campuri()
{
    for (QLineEdit* e : {TxtTip, TxtMin, TxtMax, TxtCom}) e->clear();
}

void frmComisioane::TxtTip_LostFocus()
{
    // The message can move the focus while this method is still running; the flag keeps a focus
    // event it causes from starting a second check.
    if (checkingKind_) return;
    checkingKind_ = true;
    TxtTip->setText(TxtTip->text().toUpper());
    if (!commissions::bracketKind(TxtTip->text())) {
        ui::message(QStringLiteral("I sau T !"), ui::Icon::None, QString(), ui::Buttons::Ok, this);
        TxtTip->clear();
        TxtTip->setFocus();
    }
    checkingKind_ = false;
}

// A hidden window skips the check, so no message appears for it. The event still goes to the base
// class, and the box handles its own loss of focus.
bool frmComisioane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtTip && event->type() == QEvent::FocusOut && isVisible()) TxtTip_LostFocus();
    return QMainWindow::eventFilter(watched, event);
}

void frmComisioane::Setari_Click()
{
    // The dialog keeps the user's production settings; this window keeps the company and year it
    // opened with.
    launchers::open(QStringLiteral("frmPSetari"), this);
}
