/*
 * Shows the month of the user's settings row and sends the monthly profit report for it in the
 * chosen view. Form_Load and OK both rely on readMonth(), which leaves either a refusal, a month,
 * or neither when the database failed. That third state is what makes OK read again, so one
 * failure at opening does not spoil the window.
 */
#include "profit/formRap_Profit_lunar.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "schema/Accounts.h"
#include "widgets/ErrorBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using View = profit::MonthlyReport::View;

// The view options by index, as shown from top to bottom.
struct ViewOption {
    // Matches the number given to optionGroup in the constructor, counted from 1; the two lists
    // must change together.
    int index;
    View view;
};
constexpr ViewOption kViews[] = {
    {1, View::Company}, {2, View::Agents}, {3, View::Modalities}, {4, View::Suppliers}};

}  // namespace

formRap_Profit_lunar::formRap_Profit_lunar(QWidget* parent)
    : ParameterWindow("formRap_Profit_lunar",
                      QStringLiteral("CRM") + QString(36, QLatin1Char(' ')) + QStringLiteral("Profit lunar"), parent)
{
    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    LblLuna = new QLabel(QStringLiteral("Luna:"), Frame1);
    LblLuna->setObjectName(QStringLiteral("LblLuna"));
    QGroupBox* views = optionGroup("Frame3", QStringLiteral(" Profit lunar pentru: "), "OptProfit",
                                   {{1, QStringLiteral("Societate")},
                                    {2, QStringLiteral("Agenti")},
                                    {3, QStringLiteral("Modalitati")},
                                    {4, QStringLiteral("Furnizori")}});
    QGroupBox* shown = optionGroup("Frame2", QStringLiteral(" Mod de prezentare: "), "optafis",
                                   {{1, QStringLiteral("Afisare")}, {2, QStringLiteral("Listare")}});
    views->setParent(Frame1);
    shown->setParent(Frame1);
    QWidget* row = buttons();
    row->setParent(Frame1);

    // The month at the top right, the views beside the presentation, the buttons under them.
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(LblLuna);
    auto* choices = new QHBoxLayout;
    choices->addWidget(views);
    auto* right = new QVBoxLayout;
    right->addWidget(shown);
    right->addStretch();
    right->addWidget(row);
    choices->addLayout(right);
    auto* inside = new QVBoxLayout(Frame1);
    inside->addLayout(top);
    inside->addLayout(choices);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);

    // Checked before Form_Load, so one view and one presentation are chosen whatever the database
    // answers.
    option("OptProfit", 1)->setChecked(true);
    option("optafis", 1)->setChecked(true);
    Form_Load();
}

void formRap_Profit_lunar::Form_Load()
{
    option("OptProfit", 1)->setFocus();
    // The error has been shown already; the label keeps its bare "Luna:" until OK succeeds in
    // reading.
    if (!readMonth()) return;
    if (month_) LblLuna->setText(QStringLiteral("Luna: ") + profit::monthText(month_->month, month_->year));
    if (refusal_) ui::message(*refusal_, ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
}

// True means that exactly one of refusal_ and month_ is set.
bool formRap_Profit_lunar::readMonth()
{
    // Cleared first, so a failure halfway leaves both empty, which cmdOK_Click takes as "not read
    // yet".
    refusal_.reset();
    month_.reset();
    try {
        access_ = accounts::accessCode(db::connection(), Module1::Utilizator_curent);
        refusal_ = profit::monthlyRefusal(Module1::Utilizator_curent, access_);
        // The month is looked up only for a user with the rights, so a missing right is told
        // before a missing settings row.
        if (!refusal_) {
            month_ = profit::reportMonth(db::connection(), Module1::Utilizator_curent);
            if (!month_) refusal_ = profit::kNoSettingsRow;
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return false;
    }
    return true;
}

void formRap_Profit_lunar::cmdOK_Click()
{
    // Read again when the database failed as the window opened.
    if (!refusal_ && !month_) {
        if (!readMonth()) return;
        if (month_) LblLuna->setText(QStringLiteral("Luna: ") + profit::monthText(month_->month, month_->year));
    }
    // Past this test month_ holds a value: either it did before, or readMonth() has just succeeded
    // without a refusal.
    if (refusal_) {
        ui::message(*refusal_, ui::Icon::Critical, QString(), ui::Buttons::Ok, this);
        return;
    }
    profit::MonthlyReport r;
    r.company = month_->company;
    r.year = month_->year;
    r.month = month_->month;
    // Exactly one option of the group is checked, so one entry sets the view.
    for (const ViewOption& v : kViews)
        if (option("OptProfit", v.index)->isChecked()) r.view = v.view;
    r.to = destination();
    send(r);
}
