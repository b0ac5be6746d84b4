/*
 * Shows the level stored in the database and brings the database up to the level of the program.
 * Form_Load turns the stored level into startStep_, the first step number to run. Ok_Click counts
 * the due steps, then either runs them over the user's connection or says that the installer has
 * to do it. A run without a failed step goes on to complete the catalogue of tables and indexes
 * and ends in accept(); a failed step or a failed start ends in reject().
 */
#include "schema/frmUpgrade.h"

#include "core/Dates.h"
#include "platform/BusyCursor.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "schema/Catalogue.h"
#include "schema/Upgrade.h"
#include "schema/frmActCRM.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmUpgrade::frmUpgrade(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Kavro") + QString(24, ' ') +
                   QStringLiteral("Actualizare baza de date"));

    auto* Label1 = new QLabel(QStringLiteral("Ultima dvs. actualizare:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtUpg = new QLineEdit(this);
    TxtUpg->setObjectName(QStringLiteral("TxtUpg"));
    TxtUpg->setReadOnly(true);
    TxtUpg->setMinimumWidth(180);
    Label1->setBuddy(TxtUpg);
    PrgPasi = new QProgressBar(this);
    PrgPasi->setObjectName(QStringLiteral("PrgPasi"));
    PrgPasi->setVisible(false);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Cancel = new QPushButton(QStringLiteral("Renunta"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    CmdAct = new QPushButton(QStringLiteral("Actualizari Kavro"), this);
    CmdAct->setObjectName(QStringLiteral("CmdAct"));

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(TxtUpg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdAct);
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(PrgPasi);
    layout->addLayout(buttons);

    connect(Ok, &QPushButton::clicked, this, &frmUpgrade::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &frmUpgrade::Cancel_Click);
    connect(CmdAct, &QPushButton::clicked, this, &frmUpgrade::CmdAct_Click);
    Form_Load();
}

void frmUpgrade::Form_Load()
{
    TxtUpg->setText(QStringLiteral("xxxxx"));
    // 0 means that no level is known. It stays 0, with the placeholder in the box, when nothing is
    // stored or the query fails.
    startStep_ = 0;
    try {
        const schema::StoredLevel stored = schema::storedLevel(db::connection());
        if (!stored.known) return;
        TxtUpg->setText(schema::levelText(stored.level) + QStringLiteral(" / ") +
                        core::dateToText(stored.date));
        // The lowest number not yet applied. Step numbers have gaps, so it may match no step:
        // level 22 gives 23, while the step listed after 22 is 203.
        startStep_ = stored.level + 1;
    } catch (const db::DbError& e) {
        ui::errorBox(e.code(), e.text());
    }
}

void frmUpgrade::Ok_Click()
{
    if (running_) return;
    // Counted by comparison because of those gaps. With startStep_ at 208 and a kLevel of 210,
    // steps 208, 209 and 210 count and due is 3.
    int due = 0;
    for (const schema::Step& s : schema::steps())
        if (s.number >= startStep_ && s.number <= schema::kLevel) ++due;
    try {
        // On a server the installer upgrades: a user's connection changes no table.
        if (!schema::upgradesInTheClient(db::connection())) {
            // With no known level or no due step, the dialog is accepted and no step is run.
            if (startStep_ == 0 || due == 0) {
                accept();
                return;
            }
            // Subtracting 1 gives back the stored level: startStep_ is not 0 here.
            ui::message(schema::installerNeededText(startStep_ - 1), ui::Icon::Exclamation);
            reject();
            return;
        }
    } catch (const db::DbError& e) {
        ui::errorBox(e.code(), e.text());
        reject();
        return;
    }
    // The buttons are not enabled again, since the ways out below close the dialog.
    running_ = true;
    for (QPushButton* b : {Ok, Cancel, CmdAct}) b->setEnabled(false);
    PrgPasi->setRange(0, due);
    PrgPasi->setValue(0);
    // Qt draws a range of 0 to 0 as an endless busy bar, so the bar stays hidden when nothing is
    // due.
    PrgPasi->setVisible(due > 0);

    schema::UpgradeResult result;
    QString catalogueError;
    {
        // Ends with this block, before the messages below are shown.
        BusyCursor busy;
        try {
            // An unknown level is passed as -1, so that even a step numbered 0 would lie above it.
            result = schema::upgrade(db::connection(), startStep_ - 1, [this](const schema::Step& s) {
                PrgPasi->setFormat(QStringLiteral("Pasul %1").arg(s.number));
                PrgPasi->setValue(PrgPasi->value() + 1);
                // Lets the bar repaint during the upgrade while clicks and key presses wait in the
                // queue.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        } catch (const db::DbError& e) {
            // -1 marks a failure outside a numbered step; 0 is success, and a positive value is
            // the step that stopped.
            result.failedStep = -1;
            result.error = e.text();
        }
        // The tables and indexes of the program's level come with the level.
        if (result.failedStep == 0) {
            try {
                schema::ensureCatalogue(db::connection());
            } catch (const db::DbError& e) {
                catalogueError = e.text();
            }
        }
    }
    // The level is reached all the same: the next start tries again.
    if (!catalogueError.isEmpty())
        ui::message(QStringLiteral("Tabelele si indexurile noi nu au putut fi create:\n") + catalogueError,
                    ui::Icon::Exclamation);
    running_ = false;
    if (result.failedStep != 0) {
        const QString where = result.failedStep > 0
                                  ? QStringLiteral("Actualizarea s-a oprit la pasul %1").arg(result.failedStep)
                                  : QStringLiteral("Actualizarea nu a putut porni");
        ui::message(where + QStringLiteral(":\n") + result.error +
                        QStringLiteral("\nBaza de date a ramas la nivelul ") +
                        schema::levelText(std::max(result.lastCompleted, 0)) + '.',
                    ui::Icon::Critical);
        reject();
        return;
    }
    accept();
}

void frmUpgrade::CmdAct_Click()
{
    frmActCRM notes(this);
    ui::modal(notes);
}
