/*
 * Lets the user pick one installed printer for portrait reports and one for landscape reports.
 * Both lists get the same names, and OK passes the two selections to printers::checkChoice(),
 * which answers with a refusal or an empty text. The dialog is accepted once the choice is stored;
 * cancelling stores nothing.
 */
#include "shell/frmImprimanta.h"

#include "platform/Printing.h"
#include "platform/Prompter.h"
#include "shell/Printers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Reads the selected items because an item can be current without being selected. The lists allow
// a single selection, so the first item is the choice; an empty string means there is none.
QString selectedName(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

}  // namespace

frmImprimanta::frmImprimanta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImprimanta"));
    setWindowTitle(QStringLiteral("Alegere imprimanta"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    for (QListWidget* l : {List1, List2}) {
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setMinimumWidth(240);
    }
    Cmd_Cancel = new QPushButton(QStringLiteral("Renuntare"), this);
    Cmd_Cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    Command1 = new QPushButton(QStringLiteral("O K"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* lists = new QGridLayout;
    auto* portrait = new QLabel(QStringLiteral("Imprimanta pentru rapoartele de tip portret"), this);
    portrait->setBuddy(List1);
    auto* landscape = new QLabel(QStringLiteral("Imprimanta pentru rapoartele de tip vedere"), this);
    landscape->setBuddy(List2);
    lists->addWidget(portrait, 0, 0);
    lists->addWidget(landscape, 0, 1);
    lists->addWidget(List1, 1, 0);
    lists->addWidget(List2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cmd_Cancel);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmImprimanta::Command1_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &frmImprimanta::Cmd_Cancel_Click);
    Form_Load();
}

void frmImprimanta::Form_Load()
{
    // Nothing is selected, not even the stored printers: the user chooses both anew.
    const QStringList names = printing::installedPrinters();
    List1->addItems(names);
    List2->addItems(names);
    // Form_Load() runs inside the constructor, so this message appears before the dialog itself,
    // whose lists are then empty.
    if (names.isEmpty()) ui::message(printers::kNoPrinterMessage, ui::Icon::Information, QString(), ui::Buttons::Ok, this);
}

void frmImprimanta::Command1_Click()
{
    // The order counts: List1 holds the portrait printer and List2 the landscape one.
    const printers::Choice choice{selectedName(List1), selectedName(List2)};
    const QString refusal = printers::checkChoice(choice);
    // After a refusal the dialog stays open with both selections kept, so the user can correct
    // them.
    if (!refusal.isEmpty()) {
        ui::message(refusal, ui::Icon::None, QString(), ui::Buttons::Ok, this);
        return;
    }
    // Stored before accept(), so the choice has been handed over by the time the caller sees the
    // dialog accepted.
    printers::storeChoice(choice);
    accept();
}

void frmImprimanta::Cmd_Cancel_Click()
{
    reject();
}
