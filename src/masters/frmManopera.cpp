/*
 * Runs the hub from which the labour or material price editor of a technology is opened; PriceKind
 * decides the look, the catalogue column and the editor. Form_Load must follow construction: it
 * takes the working year, fills the companies and runs CmbSoc_Click, which loads the technologies
 * of the chosen company. Picking a technology then opens its editor. The hub keeps its own company
 * and year in scope_ and copies them to the Module1 globals, which other windows can change too.
 */
#include "masters/frmManopera.h"

#include "core/Session.h"
#include "masters/WorkingScope.h"

#include "core/Technologies.h"

#include "platform/Db.h"
#include "platform/MenuEntry.h"
#include "platform/Prompter.h"
#include "shell/Launchers.h"
#include "shell/frmPSetari.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace masters {

namespace {

// The same count of blanks goes on both sides of the title in the caption.
struct HubLook {
    const char* objectName;
    const char* mark;
    int blanks;
    const char* title;
};

HubLook look(PriceKind kind)
{
    if (kind == PriceKind::Labour) return {"frmManopera", "Manopera", 30, "Manopera tehnologii"};
    return {"frmMateriale", "Materiale", 50, "Materiale"};
}

}  // namespace

// A technology is listed when the company uses it in that year and the catalogue marks it for this
// kind, both with "D". The names come back trimmed and in order, and the list is empty when
// nothing matches.
QStringList hubTechnologies(const values::Scope& scope, PriceKind kind)
{
    // The catalogue column is one of our two constants, never typed text.
    const QString flag = kind == PriceKind::Labour ? QStringLiteral("manopera") : QStringLiteral("materiale");
    // Only the column name goes in through arg: for labour the last condition becomes
    // t.manopera=?. The values stay bound parameters, so the order in exec must follow the
    // question marks.
    db::Query q(QStringLiteral("SELECT r.tehnologie FROM RSocietati_tehnologii r "
                               "INNER JOIN Tehnologii t ON r.tehnologie=t.tehnologie "
                               "WHERE r.societate=? AND r.ex_fin=? AND r.folosit=? AND t.%1=? "
                               "ORDER BY r.tehnologie")
                    .arg(flag));
    q.exec({scope.company, scope.year, QStringLiteral("D"), QStringLiteral("D")});
    QStringList out;
    while (q.next()) out << q.text(0).trimmed();
    return out;
}

// An empty result stands both for a name the catalogue does not know and for a technology without
// an editor of this kind; callers treat the two alike.
QString priceEditor(PriceKind kind, const QString& technology)
{
    const core::Technology* t = core::technologyNamed(technology.trimmed());
    if (!t) return {};
    return kind == PriceKind::Labour ? t->labourWindow() : t->materialWindow();
}

PriceHub::PriceHub(PriceKind kind, QWidget* parent) : QMainWindow(parent), kind_(kind)
{
    setObjectName(QLatin1String(look(kind).objectName));
    auto* central = new QWidget(this);

    CmbSoc = new QComboBox(central);
    CmbSoc->setObjectName(QStringLiteral("CmbSoc"));
    CmbSoc->setMinimumWidth(260);
    TxtSoc = new QLineEdit(central);
    TxtSoc->setObjectName(QStringLiteral("TxtSoc"));
    TxtSoc->setMaxLength(13);
    // The code box only shows the chosen company; CmbSoc_Click fills it.
    TxtSoc->setEnabled(false);
    TxtSoc->setMaximumWidth(140);
    CmbTeh = new QComboBox(central);
    CmbTeh->setObjectName(QStringLiteral("CmbTeh"));
    CmbTeh->setMinimumWidth(260);
    // Activated reports only choices made by the user, so code that fills or resets these boxes
    // must call the handlers itself where it needs them.
    connect(CmbSoc, &QComboBox::activated, this, [this] { CmbSoc_Click(); });
    connect(CmbTeh, &QComboBox::activated, this, [this] { CmbTeh_Click(); });

    auto* company = new QHBoxLayout;
    auto* companyLabel = new QLabel(QStringLiteral("Societate:"), central);
    companyLabel->setBuddy(CmbSoc);
    TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    company->addWidget(companyLabel);
    company->addWidget(CmbSoc);
    company->addWidget(TxtSoc);
    company->addStretch();
    auto* frame = new QGroupBox(QStringLiteral(" Date specifice tehnologiei utilizate "), central);
    auto* technology = new QHBoxLayout(frame);
    auto* technologyLabel = new QLabel(QStringLiteral("Tehnologie:"), frame);
    technologyLabel->setBuddy(CmbTeh);
    technology->addWidget(technologyLabel);
    technology->addWidget(CmbTeh);
    technology->addStretch();
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(company);
    layout->addWidget(frame);
    layout->addStretch();
    setCentralWidget(central);

    ui::menuEntry(menuBar(), QStringLiteral("Setari"), this, &PriceHub::Setari_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &PriceHub::Iesire_Click);
    resize(760, 220);
}

void PriceHub::Form_Load()
{
    using namespace Module1;
    Forma_curenta = QLatin1String(look(kind_).mark);
    const Companies companies = loadWorkingScope(true);
    // The year has to be in scope_ before the caption and the technology list, which both read it
    // from there.
    scope_.year = Ex_fin_curent;
    updateCaption();
    fillCompanyBox(CmbSoc, companies);
    CmbTeh->setEnabled(false);
    // Filling the box sends no activated signal, so the handler is called by hand; it also enables
    // the technology box again.
    CmbSoc_Click();
}

void PriceHub::updateCaption()
{
    const HubLook l = look(kind_);
    setWindowTitle(captions::moduleCaption(QStringLiteral("PARAMETRI"), l.blanks, QLatin1String(l.title), l.blanks,
                                           scope_.year));
}

void PriceHub::CmbSoc_Click()
{
    scope_.company = chosenCompany(CmbSoc);
    Module1::Societate_curenta = scope_.company;
    // The year is written back along with the company, so the two globals form one pair even if
    // another window has moved the year.
    Module1::Ex_fin_curent = scope_.year;
    TxtSoc->setText(scope_.company);
    Incarca_CmbTeh();
    CmbTeh->setEnabled(true);
}

void PriceHub::Incarca_CmbTeh()
{
    CmbTeh->clear();
    QStringList names;
    try {
        names = hubTechnologies(scope_, kind_);
    } catch (const db::DbError& e) {
        // After a database error the names stay empty, and the box ends up empty rather than with
        // the previous company's technologies.
        Module1::Afisare_eroare(e);
    }
    auto* model = qobject_cast<QStandardItemModel*>(CmbTeh->model());
    for (const QString& name : names) {
        CmbTeh->addItem(name);
        // A technology whose editor has not come yet (or that has none) is shown but not offered.
        const QString editor = priceEditor(kind_, name);
        // The item just added is the last one, hence count() - 1. With another kind of model
        // nothing can be disabled, and CmbTeh_Click still ignores a name without an editor.
        if (model && (editor.isEmpty() || !launchers::has(editor)))
            model->item(CmbTeh->count() - 1)->setEnabled(false);
    }
    // The first item added becomes current by itself; clearing it avoids showing a technology
    // nobody chose.
    CmbTeh->setCurrentIndex(-1);
}

void PriceHub::CmbTeh_Click()
{
    const QString editor = priceEditor(kind_, CmbTeh->currentText());
    if (editor.isEmpty()) return;
    // The editor works on the company and year this hub shows, whatever another window made
    // current since.
    Module1::Societate_curenta = scope_.company;
    Module1::Ex_fin_curent = scope_.year;
    launchers::open(editor, this);
}

void PriceHub::Setari_Click()
{
    frmPSetari dialog(this, this);
    // A cancelled dialog leaves the hub as it is.
    if (ui::modal(dialog) != QDialog::Accepted) return;
    // The dialog stored a new working year: the hub moves to it, so its caption, its technologies
    // and the editors it opens agree.
    if (Module1::Ex_fin_curent.isEmpty() || Module1::Ex_fin_curent == scope_.year) return;
    // The company stays and only the year moves. It must be set first, since the caption and the
    // technology query below read scope_.year.
    scope_.year = Module1::Ex_fin_curent;
    updateCaption();
    Incarca_CmbTeh();
}

}  // namespace masters

// The labour hub differs from the material one only by the kind passed here.
frmManopera::frmManopera(QWidget* parent) : PriceHub(masters::PriceKind::Labour, parent) {}
