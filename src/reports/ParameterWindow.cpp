/*
 * Supplies the parts a CRM report window is put together from, and turns its state into a
 * destination and a sent request. loadScope() and loadAccess() fill scope_ and access_, which the
 * agent list then reads, so both have to run before fillAgents(). The builders create widgets
 * under fixed object names, and option() later finds a button again by such a name. Database
 * errors met while loading are shown here and leave the window usable with fallback values.
 */
#include "reports/ParameterWindow.h"

#include "core/Session.h"
#include "crm/CrmViews.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "reports/Run.h"
#include "schema/Accounts.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

ParameterWindow::ParameterWindow(const char* name, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
}

bool ParameterWindow::prospects() const
{
    // Check1 is null until prospectsBox() builds it; a window without the tick counts as listing
    // clients.
    return Check1 && Check1->isChecked();
}

void ParameterWindow::loadScope()
{
    // Set before the read, so the session's values stand both when no row is found and when the
    // read throws.
    scope_ = {Module1::Societate_curenta, Module1::Ex_fin_curent};
    try {
        const crm::views::WorkingSettings s = crm::views::loadWorkingSettings(db::connection(), Module1::Utilizator_curent);
        if (s.found) scope_ = s.scope;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void ParameterWindow::loadAccess()
{
    // Emptied first, so a failed read cannot leave rights from an earlier load in force.
    access_.reset();
    try {
        access_ = accounts::accessCode(db::connection(), Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        // The error has been shown; going on would add the message about missing rights.
        return;
    }
    if (!access_)
        ui::message(QStringLiteral("Eroare alocare acces utilizator!"), ui::Icon::Critical, QString(), ui::Buttons::Ok,
                    this);
}

bool ParameterWindow::ownAgentsOnly() const
{
    // The qualified name is needed: inside the class the bare one finds this method, which takes
    // no arguments.
    return reports::ownAgentsOnly(Module1::Utilizator_curent, access_);
}

QStringList ParameterWindow::ownAgents() const
{
    // A code carried by several marks is kept once, in the order first met. A DbError passes to
    // the caller; fillAgents() catches it.
    QStringList codes;
    for (const crm::AgentMark& mark : crm::userMarks(db::connection(), scope_, Module1::Utilizator_curent))
        if (!codes.contains(mark.code)) codes << mark.code;
    return codes;
}

QString ParameterWindow::pickItem(const QString& name, const QString& code)
{
    // "ABC" with code " 12 " ends in "   12" after the dash. A code longer than five characters is
    // kept whole.
    return name + QStringLiteral("   -   ") + code.trimmed().rightJustified(5, QLatin1Char(' '));
}

void ParameterWindow::fillAgents(QComboBox* box)
{
    box->clear();
    try {
        // No list means no filter, while an empty list means the user holds no agents and nothing
        // is offered.
        const std::optional<QStringList> own = ownAgentsOnly() ? std::optional(ownAgents()) : std::nullopt;
        for (const crm::AgentChoice& a : crm::agentChoices(db::connection(), scope_))
            if (!own || own->contains(a.code)) box->addItem(pickItem(a.name, a.code), a.code);
    } catch (const db::DbError& e) {
        // A list cut short by the error is dropped rather than shown as if it were whole.
        box->clear();
        Module1::Afisare_eroare(e);
    }
    // Qt selects the first item added to an empty box; -1 leaves the choice to the user.
    box->setCurrentIndex(-1);
}

QGroupBox* ParameterWindow::optionGroup(const char* frame, const QString& caption, const char* name,
                                        std::initializer_list<std::pair<int, QString>> options)
{
    auto* g = new QGroupBox(caption, this);
    g->setObjectName(QLatin1String(frame));
    auto* l = new QVBoxLayout(g);
    for (const auto& [index, text] : options) {
        // Buttons sharing the parent g exclude one another; none starts checked.
        auto* o = new QRadioButton(text, g);
        o->setObjectName(QLatin1String(name) + QLatin1Char('_') + QString::number(index));
        o->setAccessibleName(text);
        l->addWidget(o);
    }
    return g;
}

QRadioButton* ParameterWindow::option(const char* name, int index) const
{
    // Null when no such button was built.
    return findChild<QRadioButton*>(QLatin1String(name) + QLatin1Char('_') + QString::number(index));
}

QGroupBox* ParameterWindow::framed(const char* frame, const QString& caption, QWidget* box)
{
    auto* g = new QGroupBox(caption, this);
    g->setObjectName(QLatin1String(frame));
    auto* l = new QVBoxLayout(g);
    box->setParent(g);
    box->setAccessibleName(caption);
    l->addWidget(box);
    return g;
}

QString ParameterWindow::partiesCaption(bool prospects)
{
    return prospects ? QStringLiteral("Prospecti") : QStringLiteral("Clienti");
}

QWidget* ParameterWindow::prospectsBox()
{
    auto* row = new QWidget(this);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    Check1 = new QCheckBox(row);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label1 = new QLabel(partiesCaption(true), row);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(Check1);
    Check1->setAccessibleName(Label1->text());
    l->addWidget(Check1);
    l->addWidget(Label1);
    l->addStretch();
    // The caption turns before Check1_Click() runs, so the derived window's handler finds both
    // tick and label up to date.
    connect(Check1, &QCheckBox::toggled, this, [this] {
        Label1->setText(partiesCaption(!Check1->isChecked()));
        Check1->setAccessibleName(Label1->text());
        Check1_Click();
    });
    return row;
}

QGroupBox* ParameterWindow::presentation()
{
    QGroupBox* g = optionGroup("Frame2", QStringLiteral("Mod de prezentare"), "optafis",
                               {{1, QStringLiteral("Afisare")}, {2, QStringLiteral("Listare")}});
    option("optafis", 1)->setChecked(true);
    return g;
}

QWidget* ParameterWindow::buttons()
{
    auto* row = new QWidget(this);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    cmdOK = new QPushButton(QStringLiteral("OK"), row);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Without this, Enter pressed in another field of the dialog could press the button.
    cmdOK->setAutoDefault(false);
    cmdCANCEL = new QPushButton(QStringLiteral("Sfârsit"), row);
    cmdCANCEL->setObjectName(QStringLiteral("cmdCANCEL"));
    cmdCANCEL->setAutoDefault(false);
    l->addStretch();
    l->addWidget(cmdOK);
    l->addWidget(cmdCANCEL);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCANCEL, &QPushButton::clicked, this, &ParameterWindow::cmdCANCEL_Click);
    return row;
}

report::Destination ParameterWindow::destination() const
{
    // Needs presentation() to have run, since the optafis buttons are read without a null check.
    report::Destination to;
    to.output = option("optafis", 1)->isChecked() ? report::Output::Preview : report::Output::Print;
    return to;
}

void ParameterWindow::send(const report::Request& request)
{
    report::send(request, this);
}

}  // namespace reports
