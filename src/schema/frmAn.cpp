/*
 * Lets the user type a financial year and copies the carried tables into it from the year before.
 * cmdOK_Click checks the text, gets the connection, starts a LongWork and runs schema::startYear,
 * whose callback shows the current table. While that runs, running_ and the disabled buttons block
 * a second start, and reject() refuses to close the window. A finished copy closes the dialog with
 * accept(); after another outcome it stays open with the year still in the box.
 */
#include "schema/frmAn.h"

#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/LongWork.h"
#include "platform/Prompter.h"
#include "schema/YearChange.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAn::frmAn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAn"));
    setWindowTitle(QStringLiteral("Kavro") + QString(10, ' ') + QStringLiteral("Inceput an"));

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* Label1 = new QLabel(QStringLiteral("Exercitiul financiar:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtAn = new QLineEdit(Frame1);
    TxtAn->setObjectName(QStringLiteral("TxtAn"));
    TxtAn->setMaxLength(4);
    TxtAn->setAlignment(Qt::AlignCenter);
    // Room for five digits and 16 pixels more, while at most four characters can be typed.
    TxtAn->setMaximumWidth(TxtAn->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    Label1->setBuddy(TxtAn);
    TxtTabel = new QLineEdit(Frame1);
    TxtTabel->setObjectName(QStringLiteral("TxtTabel"));
    TxtTabel->setMaxLength(25);
    TxtTabel->setReadOnly(true);
    // The box only reports the table being copied, so Tab and mouse clicks give it no focus.
    TxtTabel->setFocusPolicy(Qt::NoFocus);
    TxtTabel->setAccessibleName(QStringLiteral("Tabela in lucru"));
    TxtTabel->setMinimumWidth(TxtTabel->fontMetrics().horizontalAdvance(QString(25, 'W')) / 2);
    LblMesaj = new QLabel(QStringLiteral("Putina rabdare, se preiau informatii din anul anterior..."),
                          Frame1);
    LblMesaj->setObjectName(QStringLiteral("LblMesaj"));
    LblMesaj->setVisible(false);
    CmdOK = new QPushButton(QStringLiteral("OK"), Frame1);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdCancel = new QPushButton(QStringLiteral("Iesire"), Frame1);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    // Enter in the year box must not start a year by accident.
    for (QPushButton* b : {CmdOK, CmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(Label1);
    yearRow->addWidget(TxtAn);
    yearRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    auto* frame = new QVBoxLayout(Frame1);
    frame->addLayout(yearRow);
    frame->addWidget(TxtTabel);
    frame->addWidget(LblMesaj);
    frame->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    // The window follows the size hint of its layout: it grows when LblMesaj appears, shrinks when
    // it is hidden, and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdOK, &QPushButton::clicked, this, &frmAn::cmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmAn::cmdCANCEL_Click);
    Form_Load();
}

void frmAn::Form_Load()
{
    TxtAn->setText(QString::number(QDate::currentDate().year()));
}

void frmAn::cmdOK_Click()
{
    if (running_) return;
    const QString year = TxtAn->text().trimmed();
    if (const auto problem = schema::yearProblem(year)) {
        ui::message(*problem, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        TxtAn->setFocus(Qt::OtherFocusReason);
        TxtAn->selectAll();
        return;
    }

    // Declared outside the block so that it outlives conn and work, which are gone before the
    // dialog closes or shows the outcome.
    schema::YearChangeResult result;
    {
        QSqlDatabase conn;
        try {
            conn = db::connection();
        } catch (const db::DbError& e) {
            ui::errorBox(e.code(), e.text());
            return;
        }
        // The number of tables is the progress total; the callback below advances it by one for
        // each table reported.
        const QStringList tables = schema::carriedTables(db::dialect::engineOf(conn));
        LongWork work(LblMesaj->text(), int(tables.size()), this);
        // Nothing has been disabled yet, so a refused start can simply return and OK stays usable.
        if (!work.started()) {
            ui::message(LongWork::alreadyRunningText(), ui::Icon::Exclamation, QString(),
                        ui::Buttons::Ok, this);
            return;
        }
        // Set before the copy and undone after it. A control added to this group also has to be
        // restored in the group below.
        running_ = true;
        for (QPushButton* b : {CmdOK, CmdCancel}) b->setEnabled(false);
        TxtAn->setReadOnly(true);
        LblMesaj->setVisible(true);
        result = schema::startYear(conn, year, [&](const QString& table) {
            TxtTabel->setText(table);
            work.advance(LblMesaj->text() + '\n' + table);
        });
        running_ = false;
        for (QPushButton* b : {CmdOK, CmdCancel}) b->setEnabled(true);
        TxtAn->setReadOnly(false);
        LblMesaj->setVisible(false);
    }

    if (result.outcome == schema::YearChangeResult::Outcome::Copied) {
        accept();
        return;
    }
    // The year stays on screen to be corrected or tried again.
    ui::message(schema::resultText(result), schema::resultIcon(result), QString(), ui::Buttons::Ok,
                this);
    TxtAn->setFocus(Qt::OtherFocusReason);
}

void frmAn::cmdCANCEL_Click()
{
    // Goes through the override below, so it obeys the running_ check too.
    reject();
}

void frmAn::reject()
{
    // Escape or the title bar's close while the copy runs would leave no window to report to.
    if (running_) return;
    QDialog::reject();
}
