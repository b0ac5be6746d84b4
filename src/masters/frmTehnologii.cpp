/*
 * Shows which catalogue technologies a company uses in a year and stores the ticks. Choosing a
 * company puts it in the session and refills the tree from companyTechnologies, while fill
 * remembers in listed_ the scope that was read. Until a save the ticks live only in the tree;
 * Salvare collects them with marks, hands them to saveCompanyTechnologies with listed_, and reads
 * the list again. Form_Load has to run before the window is shown, since the constructor leaves
 * the company box and the tree empty.
 */
#include "masters/frmTehnologii.h"

#include "core/Session.h"
#include "masters/WorkingScope.h"

#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shell/frmPSetari.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

std::vector<TechnologyMark> companyTechnologies(const values::Scope& scope)
{
    // The company and year stand in the join condition, not in a WHERE, so a technology without a
    // row for the scope still comes back, as not used. With A and B in the catalogue and a "D" row
    // for B only, the result is A unticked and B ticked.
    db::Query q(QStringLiteral(
        "SELECT t.tehnologie, r.folosit FROM Tehnologii t "
        "LEFT JOIN RSocietati_tehnologii r ON r.tehnologie=t.tehnologie AND r.societate=? AND r.ex_fin=? "
        "ORDER BY t.tehnologie"));
    q.exec({scope.company, scope.year});
    std::vector<TechnologyMark> out;
    while (q.next()) out.push_back({q.text(0).trimmed(), q.text(1).trimmed() == QLatin1String("D")});
    return out;
}

void saveCompanyTechnologies(const values::Scope& scope, const std::vector<TechnologyMark>& marks)
{
    // Checked before the transaction opens, so a refusal touches nothing in the database.
    if (scope.company.trimmed().isEmpty())
        throw values::Refused(QStringLiteral("Alegeti societatea pentru care se salveaza tehnologiile!"), QString(),
                      ui::Icon::Exclamation);
    // Without this return an empty list would reach the DELETE below with no names to keep. Past
    // this point the NOT IN list has at least one placeholder.
    if (marks.empty()) return;
    // The updates, inserts and the final delete belong together: a failure halfway must not leave
    // some marks new and others old.
    db::Transaction tx;
    db::Query upd(QStringLiteral(
        "UPDATE RSocietati_tehnologii SET folosit=? WHERE societate=? AND ex_fin=? AND tehnologie=?"));
    db::Query ins(QStringLiteral(
        "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, ?)"));
    QStringList marksSql;
    QVariantList listed;
    for (const TechnologyMark& m : marks) {
        const QString name = m.name.trimmed();
        const QString flag = m.used ? QStringLiteral("D") : QStringLiteral("N");
        // An update that touches no row means the technology has none in this scope yet, so one is
        // inserted. This relies on the database counting a row rewritten with the same flag as
        // affected. The two statements take the flag at opposite ends of their parameters.
        if (upd.exec({flag, scope.company, scope.year, name}).rowsAffected() == 0)
            ins.exec({scope.company, scope.year, name, flag});
        // One placeholder for each name, in step with listed: three marks give "?, ?, ?", and the
        // names are bound as values, never pasted into the SQL.
        marksSql << QStringLiteral("?");
        listed << name;
    }
    // A technology gone from the catalogue is not listed any more, so its row would be offered
    // by the offer windows without anyone being able to untick it.
    db::Query stale(QStringLiteral("DELETE FROM RSocietati_tehnologii WHERE societate=? AND ex_fin=? "
                                   "AND tehnologie NOT IN (%1)")
                        .arg(marksSql.join(QStringLiteral(", "))));
    // Positions follow the order of the question marks: company at 0, year at 1, then the names
    // from 2 on, so three names take 2 to 4.
    int at = 0;
    stale.bind(at++, scope.company);
    stale.bind(at++, scope.year);
    for (const QVariant& v : listed) stale.bind(at++, v);
    stale.run();
    // Reached only when each statement above succeeded; an exception leaves the function before
    // it.
    tx.commit();
}

}  // namespace masters

using namespace masters;

namespace {

const QString kSaveErrorTitle = QStringLiteral("PROD Eroare");

}  // namespace

frmTehnologii::frmTehnologii(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTehnologii"));

    auto* menu = new QMenuBar(this);
    QAction* setari = menu->addAction(QStringLiteral("Setari"));
    setari->setObjectName(QStringLiteral("Setari"));
    connect(setari, &QAction::triggered, this, &frmTehnologii::Setari_Click);
    QAction* iesire = menu->addAction(QStringLiteral("Iesire"));
    iesire->setObjectName(QStringLiteral("Iesire"));
    connect(iesire, &QAction::triggered, this, &frmTehnologii::Iesire_Click);

    QToolBar* TbTeh = widgets::standardToolbar(this, QStringLiteral("TbTeh"));
    // Nothing here is added or deleted: only "Salvare" acts, so no other button can store marks.
    for (QAction* a : TbTeh->actions()) a->setEnabled(false);
    // Found by its object name, so standardToolbar must keep an action called "Salvare":
    // enableSave works through this pointer.
    save_ = TbTeh->findChild<QAction*>(QStringLiteral("Salvare"));
    connect(save_, &QAction::triggered, this, &frmTehnologii::Salvare);

    CmbSoc = new QComboBox(this);
    CmbSoc->setObjectName(QStringLiteral("CmbSoc"));
    CmbSoc->setMinimumWidth(260);
    TxtSoc = new QLineEdit(this);
    TxtSoc->setObjectName(QStringLiteral("TxtSoc"));
    TxtSoc->setMaxLength(13);
    TxtSoc->setReadOnly(true);
    TxtSoc->setEnabled(false);
    TxtSoc->setMaximumWidth(140);
    // The activated signal comes only from a choice by the user, not from filling the box in code,
    // which is why Form_Load calls CmbSoc_Click itself.
    connect(CmbSoc, &QComboBox::activated, this, [this] { CmbSoc_Click(); });

    auto* frame = new QGroupBox(QStringLiteral(" Selectie tehnologii: "), this);
    frame->setObjectName(QStringLiteral("FrameSelectie"));
    OptTeh_0 = new QRadioButton(QStringLiteral("Toate"), frame);
    OptTeh_0->setObjectName(QStringLiteral("OptTeh_0"));
    OptTeh_1 = new QRadioButton(QStringLiteral("Nici una"), frame);
    OptTeh_1->setObjectName(QStringLiteral("OptTeh_1"));
    connect(OptTeh_0, &QRadioButton::clicked, this, [this] { OptTeh_Click(0); });
    connect(OptTeh_1, &QRadioButton::clicked, this, [this] { OptTeh_Click(1); });
    auto* options = new QHBoxLayout(frame);
    options->addWidget(OptTeh_0);
    options->addWidget(OptTeh_1);
    options->addStretch();

    LVTeh = new QTreeWidget(this);
    LVTeh->setObjectName(QStringLiteral("LVTeh"));
    LVTeh->setAccessibleName(QStringLiteral("Tehnologii folosite"));
    LVTeh->setColumnCount(1);
    LVTeh->setHeaderLabels({QStringLiteral("Tehnologie")});
    LVTeh->setRootIsDecorated(false);
    // The rows keep the name order of the query, so the header takes no clicks.
    LVTeh->header()->setSectionsClickable(false);

    auto* top = new QHBoxLayout;
    auto* companyLabel = new QLabel(QStringLiteral("Societate:"), this);
    companyLabel->setBuddy(CmbSoc);
    TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    top->addWidget(companyLabel);
    top->addWidget(CmbSoc);
    top->addWidget(TxtSoc);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(TbTeh);
    layout->addLayout(top);
    layout->addWidget(frame);
    layout->addWidget(LVTeh, 1);
    resize(620, 560);
}

// The order matters: the working scope is loaded before the caption, which shows the year, and the
// box is filled before CmbSoc_Click reads the chosen company from it.
void frmTehnologii::Form_Load()
{
    using namespace Module1;
    Forma_curenta = QStringLiteral("tehnologii");
    const Companies companies = loadWorkingScope(true);
    updateCaption();
    fillCompanyBox(CmbSoc, companies);
    CmbSoc_Click();
}

void frmTehnologii::updateCaption()
{
    setWindowTitle(captions::moduleCaption(QStringLiteral("PARAMETRI"), 20, QStringLiteral("Tehnologii"), 50,
                                           Module1::Ex_fin_curent));
}

// The choice is written to the session, so other code that reads Module1::Societate_curenta sees
// the new company too. Ticks not yet saved for the previous company are dropped by the refill.
void frmTehnologii::CmbSoc_Click()
{
    Module1::Societate_curenta = chosenCompany(CmbSoc);
    TxtSoc->setText(Module1::Societate_curenta);
    Incarca_LV();
}

void frmTehnologii::Incarca_LV()
{
    fill({Module1::Societate_curenta, Module1::Ex_fin_curent});
}

void frmTehnologii::fill(const values::Scope& scope)
{
    LVTeh->clear();
    // The scope may be a reference to listed_ itself, as when Salvare refills the list, so listed_
    // must not be cleared before this assignment.
    listed_ = scope;
    std::vector<TechnologyMark> list;
    try {
        list = companyTechnologies(listed_);
    } catch (const db::DbError& e) {
        // The list stays empty after the error, so the tree shows nothing and enableSave turns
        // saving off; marks that were never read cannot be stored.
        Module1::Afisare_eroare(e);
    }
    for (const TechnologyMark& m : list) {
        auto* item = new QTreeWidgetItem(LVTeh, {m.name});
        item->setData(0, Qt::UserRole, QStringLiteral("L") + m.name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Set on each item, because a Qt tree draws a check box only for an item that has a check
        // state.
        item->setCheckState(0, m.used ? Qt::Checked : Qt::Unchecked);
    }
    enableSave();
}

void frmTehnologii::enableSave()
{
    // Saving needs both a company and at least one row. No row covers an empty catalogue as well
    // as a failed read.
    save_->setEnabled(!listed_.company.isEmpty() && LVTeh->topLevelItemCount() > 0);
}

// Reads the ticks back from the tree in the order shown, unticked ones included, since a save
// stores those as "N" rows.
std::vector<TechnologyMark> frmTehnologii::marks() const
{
    std::vector<TechnologyMark> out;
    for (int i = 0; i < LVTeh->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LVTeh->topLevelItem(i);
        out.push_back({item->text(0).trimmed(), item->checkState(0) == Qt::Checked});
    }
    return out;
}

void frmTehnologii::OptTeh_Click(int index)
{
    // Index 0 ticks all the rows and any other index clears them. Only the screen changes; nothing
    // is stored until Salvare.
    const Qt::CheckState state = index == 0 ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < LVTeh->topLevelItemCount(); ++i) LVTeh->topLevelItem(i)->setCheckState(0, state);
}

void frmTehnologii::Salvare()
{
    // Written for the company and year the marks were read for, whatever the settings dialog or
    // another window made current since.
    try {
        saveCompanyTechnologies(listed_, marks());
    } catch (const values::Refused& e) {
        // Returning before the refill keeps the user's ticks on screen.
        widgets::showRefusal(this, e, kSaveErrorTitle);
        return;
    } catch (const db::DbError&) {
        // Nothing was stored; the marks stay on screen for another try.
        ui::message(QStringLiteral("Eroare salvare"), ui::Icon::Critical, kSaveErrorTitle, ui::Buttons::Ok, this);
        return;
    }
    fill(listed_);  // shows what was stored
}

void frmTehnologii::Setari_Click()
{
    frmPSetari dialog(this, this);
    ui::modal(dialog);
}
