/*
 * Shows and saves one user's production settings. The constructor assembles the frames supplied by
 * SettingsDialog and ends in Form_Load, which reads the row and the companies and hands the row to
 * showRow. Saving goes the other way: saveControls collects the controls through rowFromControls
 * and passes the result to saved. showRow and rowFromControls mirror each other, so a field or a
 * pair of option values changed in one must be changed in the other.
 */
#include "shell/frmPSetari.h"

#include "core/Session.h"


#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using settingsrows::ProductionSettings;
using settingsform::indexOf;
using settingsform::select;
using settingsform::valueOf;

frmPSetari::frmPSetari(QWidget* caller, QWidget* parent)
    : SettingsDialog(caller, parent,
                     {"frmPSetari",
                      QStringLiteral("PARAMETRI") + QString(15, QLatin1Char(' ')) +
                          QStringLiteral("Setari"),
                      settingsrows::kProductionFirstYear, "PARAMETRI", 30, 30,
                      // The production window whose caption shows the year.
                      {{"frmManopera", "Manopera tehnologii"}}})
{
    QHBoxLayout* year = yearRow();
    QGroupBox* period = periodFrame();
    QGroupBox* company = companyFrame();
    QGroupBox* topBottom = topBottomFrame(true);
    QGroupBox* left = leftFrame();
    QGroupBox* printDialog = printDialogFrame();
    QHBoxLayout* buttons = okCancelRow();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(year);
    for (QWidget* w : {period, company, topBottom, left, printDialog}) layout->addWidget(w);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setUpNumberBoxes(settingsrows::productionNumberBoxes());

    Form_Load();
}

void frmPSetari::Form_Load()
{
    std::optional<ProductionSettings> row;
    // Both reads form one step. When it reports failure the method returns here, so a failed read
    // is not mistaken for a user without a row and no first row is proposed.
    const bool read = readOrDisable(
        [&] {
            row = settingsrows::loadProduction(Module1::Utilizator_curent);
            companies_ = settingsrows::loadCompanies();
        },
        [&] { showRow(ProductionSettings{}); });
    if (!read) return;
    // A user without a row is offered a first one; it is stored only when he saves it.
    showRow(row ? *row : settingsrows::proposedProduction(QDate::currentDate()));
    fillCompanies();
}

void frmPSetari::showRow(const ProductionSettings& row)
{
    TxtEx_fin->setText(row.ex_fin);
    TxtData_inc->setText(row.data_inc);
    TxtData_sf->setText(row.data_sf);
    TxtSoc->setText(row.societate);
    // The order of the letters is the order of the option buttons: the first stands for button 0
    // and the second for button 1. rowFromControls must pass the same pairs.
    select(OptImp, indexOf(row.imprimanta, "L", "M"));
    select(OptStg, indexOf(row.imprimanta1, "L", "C"));
    select(OptPrint, row.dialog_print == QLatin1String("1") ? 0 : 1);
    // Each entry pairs a box name with a pointer to a member of the row, so a number field added
    // to that list is shown here and read back in rowFromControls without further code.
    for (const auto& n : settingsrows::productionNumberBoxes()) box(n.box)->setText(row.*n.value);
}

ProductionSettings frmPSetari::rowFromControls() const
{
    ProductionSettings row;
    // Spaces around typed values are dropped before saving, while societate is taken exactly as
    // its box holds it.
    row.ex_fin = TxtEx_fin->text().trimmed();
    row.data_inc = TxtData_inc->text().trimmed();
    row.data_sf = TxtData_sf->text().trimmed();
    row.societate = TxtSoc->text();
    row.imprimanta = valueOf(OptImp, "L", "M");
    row.imprimanta1 = valueOf(OptStg, "L", "C");
    row.dialog_print = valueOf(OptPrint, "1", "0");
    for (const auto& n : settingsrows::productionNumberBoxes())
        row.*n.value = box(n.box)->text().trimmed();
    return row;
}

bool frmPSetari::saveControls()
{
    return saved(rowFromControls());
}
