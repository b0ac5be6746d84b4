/*
 * Builds the registers' shared toolbar from a small local table, one row per key, along with two
 * extras that some windows add. Each action carries its word as object name, and addCopyKey()
 * finds its place by that name, so it has to run after standardToolbar(). Nothing is connected to
 * a slot here.
 */
#include "widgets/Toolbar.h"

#include <QAction>
#include <QKeySequence>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace widgets {

QToolBar* standardToolbar(QWidget* parent, const QString& name, Qt::ToolButtonStyle buttonStyle)
{
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(name);
    toolbar->setToolButtonStyle(buttonStyle);
    struct Tool {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
        Qt::Key shortcut;
    };
    for (const Tool& t : {Tool{"Adaugare", "Adaugare - F2", QStyle::SP_FileIcon, Qt::Key_F2},
                          Tool{"Stergere", "Stergere - F3", QStyle::SP_TrashIcon, Qt::Key_F3},
                          Tool{"Salvare", "Salvare - F7", QStyle::SP_DialogSaveButton, Qt::Key_F7},
                          Tool{"Afisare", "Afisare - F8", QStyle::SP_FileDialogContentsView, Qt::Key_F8},
                          Tool{"Imprimare", "Imprimare - F9", QStyle::SP_ComputerIcon, Qt::Key_F9},
                          Tool{"Calculator", "Calculator", QStyle::SP_DesktopIcon, Qt::Key_unknown}}) {
        QAction* a = toolbar->addAction(parent->style()->standardIcon(t.icon), QLatin1String(t.key));
        a->setObjectName(QLatin1String(t.key));
        a->setToolTip(QLatin1String(t.tip));
        // Qt::Key_unknown in the table marks a tool that has no function key.
        if (t.shortcut != Qt::Key_unknown) {
            // Several registers may share a window: the key acts in the one that holds the focus.
            a->setShortcut(QKeySequence(t.shortcut));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // The shortcut's context is judged by the widgets the action is on, so it must be on
            // parent too, not just on the toolbar.
            parent->addAction(a);
        }
    }
    return toolbar;
}

void addCopyKey(QToolBar* toolbar)
{
    QAction* after = toolbar->findChild<QAction*>(QStringLiteral("Salvare"));
    auto* copy = new QAction(toolbar->style()->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Copiere"), toolbar);
    copy->setObjectName(QStringLiteral("Copiere"));
    copy->setToolTip(QStringLiteral("Copiere - F5"));
    copy->setEnabled(false);
    // Inserted before "Salvare", which puts it right after "Stergere".
    toolbar->insertAction(after, copy);
}

QToolButton* notesButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("CmdObs"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    b->setText(QStringLiteral("Observatii"));
    b->setToolTip(QStringLiteral("Observatii"));
    // A tool button takes the focus by Tab alone unless told otherwise; this lets a click take it
    // as well.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

}  // namespace widgets
