#include "masters/MasterWindow.h"

#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shell/Captions.h"
#include "shell/EnterAsTab.h"
#include "shell/Module1.h"
#include "shell/frmCSetari.h"
#include "shell/frmPSetari.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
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

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Societate:"), central));
    top->addWidget(company_);
    top->addWidget(TxtSoc);
    top->addStretch();
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(panel_, 1);
    setCentralWidget(central);

    QAction* setari = menuBar()->addAction(QStringLiteral("Setari"));
    setari->setObjectName(QStringLiteral("Setari"));
    connect(setari, &QAction::triggered, this, &MasterWindow::Setari_Click);
    QAction* iesire = menuBar()->addAction(QStringLiteral("Iesire"));
    iesire->setObjectName(QStringLiteral("Iesire"));
    connect(iesire, &QAction::triggered, this, &MasterWindow::Iesire_Click);
    connect(company_, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    resize(1000, 640);
}

void MasterWindow::Form_Load()
{
    using namespace Module1;
    Forma_curenta = c_.mark;
    Societate_curenta.clear();
    Ex_fin_curent = c_.defaultYear;
    try {
        db::Query row(c_.productionSide ? QStringLiteral("SELECT societate, ex_fin FROM PSetari WHERE utiliz=?")
                                        : QStringLiteral("SELECT societate, ex_fin FROM RSetari WHERE utiliz=?"));
        if (row.exec({Utilizator_curent}).next()) {
            Societate_curenta = row.text(0).trimmed();
            Ex_fin_curent = row.text(1).trimmed();
        }
        companies_.clear();
        db::Query list(QStringLiteral("SELECT societate, denumire FROM RSocietati ORDER BY denumire"));
        list.exec();
        while (list.next()) companies_.emplace_back(list.text(0).trimmed(), list.text(1).trimmed());
    } catch (const db::DbError& e) {
        Afisare_eroare(e);
    }
    updateCaption();
    panel_->action("Adaugare")->setEnabled(false);
    memberLoad();
    company_->clear();
    int current = -1;
    for (const auto& [code, name] : companies_) {
        if (code == Societate_curenta && current < 0) current = company_->count();
        company_->addItem(name, code);
    }
    company_->setCurrentIndex(current);
    CmbSocietate_Click();
    EnterAsTab::install(this);
}

void MasterWindow::CmbSocietate_Click()
{
    // The code is that of the chosen entry, not looked up again by a name two companies may share.
    Module1::Societate_curenta = company_->currentIndex() < 0 ? QString() : company_->currentData().toString();
    TxtSoc->setText(Module1::Societate_curenta);
    panel_->setScope({Module1::Societate_curenta, Module1::Ex_fin_curent});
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
}

}  // namespace masters
