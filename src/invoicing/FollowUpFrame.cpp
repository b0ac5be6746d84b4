/*
 * Supplies the widgets and the opening data that the follow-up windows share. The builders create
 * each part under the parent they are given, which then owns it, and return pointers for the
 * window to lay out and fill. The data takes a separate path: readOpeningScope does the only
 * database reading here, and its result goes to showOpeningScope, which writes the title and fills
 * the company lists. A failed read still yields a scope that can be shown.
 */
#include "invoicing/FollowUpFrame.h"

#include "crm/CrmViews.h"
#include "platform/Db.h"
#include "platform/Lists.h"
#include "platform/TypingLimit.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace invoicing {

// Meant to be called once per window: QMainWindow owns its central widget and deletes the old one
// when another is set.
QVBoxLayout* centralColumn(QMainWindow* w)
{
    auto* central = new QWidget(w);
    w->setCentralWidget(central);
    return new QVBoxLayout(central);
}

// The actions are looked up by object name, so the names listed here must match those
// standardToolbar gives. A disabled action does not trigger, so click stays silent until the
// window enables a key.
QToolBar* followUpToolbar(QWidget* parent, QObject* context, const std::function<void(const QString&)>& click)
{
    QToolBar* bar = widgets::standardToolbar(parent, QStringLiteral("Tb1"));
    for (const char* k : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare"}) {
        QAction* a = bar->findChild<QAction*>(QLatin1String(k));
        // The lambda copies click, since the reference ends with this call, and k, which points to
        // a literal that lives as long as the program. The connection ends when context is
        // destroyed.
        QObject::connect(a, &QAction::triggered, context, [click, k] { click(QLatin1String(k)); });
        a->setEnabled(false);
    }
    bar->findChild<QAction*>(QStringLiteral("Calculator"))->setEnabled(false);
    return bar;
}

QGroupBox* reportsFrame(QWidget* parent, const QStringList& reports, QComboBox*& CmbRap)
{
    auto* frame = new QGroupBox(QStringLiteral(" Raportari: "), parent);
    frame->setObjectName(QStringLiteral("FrameRaportari"));
    auto* l = new QHBoxLayout(frame);
    CmbRap = new QComboBox(frame);
    CmbRap->setObjectName(QStringLiteral("CmbRap"));
    CmbRap->setAccessibleName(QStringLiteral("Raportari"));
    CmbRap->addItems(reports);
    // Filling an empty combo box selects its first entry; with that undone, choosing even the
    // first report is a change the window can react to.
    CmbRap->setCurrentIndex(-1);
    l->addWidget(CmbRap);
    return frame;
}

CompanyBoxes companyBoxes(QWidget* parent, QGridLayout* grid, int clientNameLength)
{
    CompanyBoxes b;
    b.CmbSocietate = new QComboBox(parent);
    b.CmbSocietate->setObjectName(QStringLiteral("CmbSocietate"));
    b.CmbSocietate->setMinimumWidth(200);
    b.TxtSoc = lineBox(parent, "TxtSoc", 13, true);
    b.TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    b.TxtSoc->setMaximumWidth(110);
    b.TxtClient = lineBox(parent, "TxtClient", 13, true);
    b.TxtClientDen = lineBox(parent, "TxtClientDen", clientNameLength, true);
    b.TxtClientDen->setAccessibleName(QStringLiteral("Denumire client"));
    grid->addWidget(labelFor(parent, QStringLiteral("Societate:"), b.CmbSocietate), 0, 0);
    grid->addWidget(b.CmbSocietate, 0, 1);
    grid->addWidget(b.TxtSoc, 0, 2);
    grid->addWidget(labelFor(parent, QStringLiteral("Client:"), b.TxtClient), 1, 0);
    grid->addWidget(b.TxtClient, 1, 1);
    // One row high and two columns wide, so the name also covers column 3.
    grid->addWidget(b.TxtClientDen, 1, 2, 1, 2);
    return b;
}

// Both boxes are children of the frame, so disabling or hiding the frame takes them along. The
// list gets the stretch and with it the spare width.
BillingBoxes billingBoxes(QWidget* parent)
{
    BillingBoxes b;
    b.frame = new QGroupBox(QStringLiteral(" Societate de facturare: "), parent);
    b.frame->setObjectName(QStringLiteral("FrameSocFact"));
    auto* l = new QHBoxLayout(b.frame);
    b.CmbSocFact = new QComboBox(b.frame);
    b.CmbSocFact->setObjectName(QStringLiteral("CmbSocFact"));
    b.CmbSocFact->setAccessibleName(QStringLiteral("Societate de facturare"));
    b.CmbSocFact->setMinimumWidth(200);
    b.TxtSocFact = lineBox(b.frame, "TxtSocFact", 13, true);
    b.TxtSocFact->setAccessibleName(QStringLiteral("Cod societate de facturare"));
    l->addWidget(b.CmbSocFact, 1);
    l->addWidget(b.TxtSocFact);
    return b;
}

QTableView* followUpGrid(QWidget* parent, const QString& name, const QString& spoken, QAbstractItemModel* model)
{
    QTableView* grid = ui::makeGrid(parent, name, spoken, model);
    grid->horizontalHeader()->setSectionsClickable(true);
    // Measured from the grid's font at this moment: a font 16 pixels high gives rows of 22. A
    // later font change does not adjust it.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

// Read only stops the user's typing, not setText, so the window can still fill the box.
QLineEdit* lineBox(QWidget* parent, const char* name, int maxLength, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    ui::limitTyping(e, maxLength);
    e->setReadOnly(readOnly);
    return e;
}

// The buddy also gives the box its accessible name, which is why boxes without a caption set
// theirs by hand.
QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

OpeningScope readOpeningScope(const QString& user)
{
    OpeningScope scope;
    // Set before any reading, so the year is filled even when the read fails or finds no row.
    scope.year = QString::number(QDate::currentDate().year());
    QSqlDatabase conn = db::connection();
    try {
        const crm::views::WorkingSettings s = crm::views::loadWorkingSettings(conn, user);
        if (s.found) {
            // The row's company is taken even when empty, while an empty year leaves the current
            // one standing.
            scope.company = s.scope.company;
            if (!s.scope.year.isEmpty()) scope.year = s.scope.year;
        }
        // The code as second key keeps companies of the same name in a fixed order. Codes are
        // trimmed because the list is later searched for an exact match.
        db::Query q(conn, QStringLiteral("SELECT societate, denumire FROM RSocietati ORDER BY denumire, societate"));
        q.exec();
        while (q.next()) scope.companies.emplace_back(q.text(0).trimmed(), q.text(1).trimmed());
    } catch (const db::DbError& e) {
        // Covers both reads: if the settings fail, the companies are not read at all; if the list
        // breaks off, the rows already added remain.
        Module1::Afisare_eroare(e);
    }
    return scope;
}

void showOpeningScope(QMainWindow& w, const QString& title, const OpeningScope& scope,
                      std::initializer_list<QComboBox*> companyLists)
{
    w.setWindowTitle(captions::moduleCaption(QStringLiteral("CRM"), 40, title, 100, scope.year));
    for (QComboBox* b : companyLists) {
        // Emptied first, so showing a scope again does not double the entries.
        b->clear();
        for (const auto& [code, name] : scope.companies) b->addItem(name, code);
        // Looks up by code, not name. With codes 01 and 02 listed, company 02 selects index 1; a
        // company not in the list gives -1, which clears the selection that adding the first entry
        // made.
        b->setCurrentIndex(b->findData(scope.company));
    }
}

}  // namespace invoicing
