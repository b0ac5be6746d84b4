/*
 * Builds a small box with the program's name, version, description and a note on who may use it.
 * The texts are fixed in the code, and the controls are children of the dialog, which deletes them
 * with itself. OK runs cmdOK_Click(), which accepts the dialog.
 */
#include "shell/frmDespre.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmDespre::frmDespre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDespre"));
    setWindowTitle(QStringLiteral(" Despre Kavro"));

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // The icon comes from the current widget style, so no picture of the program's own is needed.
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto* lblTitle = new QLabel(QStringLiteral("Kavro"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    // Enlarging the label's own font keeps the title in proportion to the default text: 10 points
    // become 18.
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    lblTitle->setFont(f);
    auto* lblVersion = new QLabel(QStringLiteral(" V.2."), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* lblDescription = new QLabel(
        QStringLiteral("Relatii cu clientii, oferte si comenzi, urmarirea executiei, facturare,\n"
                       "comisioane si rapoarte pentru productia publicitara."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* lblDisclaimer = new QLabel(
        QStringLiteral("Programul se foloseste numai de catre utilizatorii autorizati ai firmei."), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    // Without wrapping, this long line would dictate the least width of the dialog.
    lblDisclaimer->setWordWrap(true);
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);  // Enter closes; Escape closes through reject()
    connect(cmdOK, &QPushButton::clicked, this, &frmDespre::cmdOK_Click);

    auto* head = new QHBoxLayout;
    head->addWidget(picIcon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(lblTitle);
    titles->addWidget(lblVersion);
    titles->addWidget(lblDescription);
    // The stretch of 1 gives spare width to the texts, while the icon keeps its size.
    head->addLayout(titles, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(lblDisclaimer, 1);
    foot->addWidget(cmdOK, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(line);
    layout->addLayout(foot);
}
