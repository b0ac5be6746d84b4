/*
 * Builds a register window around one MasterPanel and keeps the panel's scope, the company and
 * year it lists, in step with the session values in Module1. Form_Load fills those values and the
 * company box, then ends in CmbSocietate_Click, which passes the scope to the panel through the
 * virtual chooseScope. A later choice in the box takes the same path, while a changed year comes
 * in through Setari_Click.
 */
#include "masters/MasterWindow.h"

#include "core/Session.h"
#include "masters/WorkingScope.h"

#include "platform/Db.h"
#include "platform/MenuEntry.h"
#include "platform/Prompter.h"
#include "shell/frmCSetari.h"
#include "shell/frmPSetari.h"
#include "widgets/Captions.h"
#include "widgets/EnterAsTab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

namespace masters {

MasterWindow::MasterWindow(WindowConfig config, PanelConfig panel, QWidget* parent)
    : QMainWindow(parent), c_(std::move(config))
{
    setObjectName(c_.objectName);
    auto* central = new QWidget(this);
    company_ = new QComboBox(central);
    company_->setObjectName(c_.companyBox);
    company_->setMinimumWidth(260);
    TxtSoc = new QLineEdit(central);
    TxtSoc->setObjectName(QStringLiteral("TxtSoc"));
    TxtSoc->setMaxLength(13);
    TxtSoc->setEnabled(false);
    TxtSoc->setMaximumWidth(140);
    panel_ = new MasterPanel(std::move(panel), central);
    panel_->list()->setAccessibleName(c_.title);

    auto* top = new QHBoxLayout;
    auto* companyLabel = new QLabel(QStringLiteral("Societate:"), central);
    companyLabel->setBuddy(company_);
    TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    top->addWidget(companyLabel);
    top->addWidget(company_);
    top->addWidget(TxtSoc);
    top->addStretch();
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(panel_, 1);
    setCentralWidget(central);

    ui::menuEntry(menuBar(), QStringLiteral("Setari"), this, &MasterWindow::Setari_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &MasterWindow::Iesire_Click);
    connect(company_, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    resize(1000, 640);
}

// Runs on a fully constructed window: memberLoad and chooseScope are virtual, and a call from this
// class's constructor would not reach a subclass's override.
void MasterWindow::Form_Load()
{
    Module1::Forma_curenta = c_.mark;
    const Companies companies = loadWorkingScope(c_.productionSide);
    updateCaption();
    panel_->action("Adaugare")->setEnabled(false);
    memberLoad();
    fillCompanyBox(company_, companies);
    // QComboBox::activated fires only for a user's choice, so the index set by fillCompanyBox
    // lists nothing by itself; this call makes the first listing.
    CmbSocietate_Click();
    EnterAsTab::install(this);
}

void MasterWindow::CmbSocietate_Click()
{
    const QString chosen = chosenCompany(company_);
    // The same company chosen again leaves the record on screen as it is.
    if (listed_ && chosen == panel_->scope().company && Module1::Ex_fin_curent == panel_->scope().year) return;
    // False until the first call, so that call reaches chooseScope whatever scope the panel starts
    // with.
    listed_ = true;
    Module1::Societate_curenta = chosen;
    TxtSoc->setText(Module1::Societate_curenta);
    chooseScope({Module1::Societate_curenta, Module1::Ex_fin_curent});
}

void MasterWindow::chooseScope(const values::Scope& scope)
{
    panel_->setScope(scope);
}

void MasterWindow::updateCaption()
{
    setWindowTitle(captions::moduleCaption(c_.module, c_.blanksBefore, c_.title, c_.blanksAfter,
                                           Module1::Ex_fin_curent));
}

void MasterWindow::Setari_Click()
{
    if (c_.productionSide) {
        frmPSetari dialog(this, this);
        ui::modal(dialog);
    } else {
        frmCSetari dialog(this, this);
        ui::modal(dialog);
    }
    // A year chosen there is the year this window lists from now on.
    if (listed_ && Module1::Ex_fin_curent != panel_->scope().year) {
        updateCaption();
        // Only the year is taken over; the company stays the one the panel already lists, whatever
        // Societate_curenta holds by now.
        chooseScope({panel_->scope().company, Module1::Ex_fin_curent});
    }
}

}  // namespace masters
