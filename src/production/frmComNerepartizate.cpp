/*
 * Builds a separate window with a three-column list, a period box, a count label and an exit
 * button, all laid out in the constructor. No rows are read, and the one connected signal is the
 * exit button's, which closes the window.
 */
#include "production/frmComNerepartizate.h"

#include <QHBoxLayout>
#include "platform/SingleWindow.h"
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Qt::Window makes this a window of its own even when a parent is given; without the flag it would
// be drawn inside the parent.
frmComNerepartizate::frmComNerepartizate(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmComNerepartizate"));
    setWindowTitle(QStringLiteral("Comenzi executate nerepartizate"));
    auto* list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("LVFacturi"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Nr.comanda"), QStringLiteral("Data comanda"), QStringLiteral("Comanda")});
    auto* heading = new QLabel(QStringLiteral("Comenzi executate si nerepartizate (pe lucratori)"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    // The buddy ties the heading to the list, which also lets assistive tools name the list by it.
    heading->setBuddy(list);
    auto* period = new QLineEdit(this);
    period->setObjectName(QStringLiteral("TxtDataFact"));
    auto* periodLabel = new QLabel(QStringLiteral("Perioada:"), this);
    periodLabel->setObjectName(QStringLiteral("Label2"));
    periodLabel->setBuddy(period);
    auto* count = new QLabel(this);
    count->setObjectName(QStringLiteral("LblNrFact"));
    auto* exit = new QPushButton(QStringLiteral("Iesire"), this);
    exit->setObjectName(QStringLiteral("CmdSfFacturi"));
    connect(exit, &QPushButton::clicked, this, &frmComNerepartizate::CmdSfFacturi_Click);

    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(periodLabel);
    top->addWidget(period);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(count, 1);
    bottom->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The list alone has a stretch factor, so it takes the extra height when the window grows.
    layout->addWidget(list, 1);
    layout->addLayout(bottom);
    resize(620, 400);
}

frmComNerepartizate* frmComNerepartizate::showSingle()
{
    return ui::showSingle<frmComNerepartizate>();
}
