#include "crm/RegisterWindow.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "platform/Prompter.h"
#include "shell/EnterAsTab.h"
#include "shell/Module1.h"
#include "shell/frmCSetari.h"
#include "shell/frmObs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace crm {

using masters::FieldKind;
using masters::MasterPanel;

namespace {

const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");
const QString kSaveFailed =
    QStringLiteral("Informatii incorecte, nu se poate face actualizarea (codul trebuie sa fie unic)!");
const QString kDeleteTitle = QStringLiteral("CRM") + QString(7, ' ') + QStringLiteral("Stergere inregistrari");

masters::PanelConfig panelFor(const RegisterConfig& rc)
{
    masters::PanelConfig p;
    p.listName = QStringLiteral("DGClienti");
    p.toolbarName = QStringLiteral("Tb1");
    p.binding = {tableOf(rc.kind), true, {QStringLiteral("client")}};
    // The frame's own list query stays a small one: the grid shown is this window's (agent filter,
    // codes ordered as numbers).
    p.list = {{QStringLiteral("Cod"), QStringLiteral("client")}};
    p.sortable = false;
    const bool prospect = rc.kind == Kind::Prospect;
    for (const FieldDef& f : fieldDefs(rc.kind)) {
        const QString name = QLatin1String(f.control);
        FieldKind kind = FieldKind::Text;
        if (name == QLatin1String("TxtC_0") || name == QLatin1String("TxtC_2") || name == QLatin1String("TxtC_18") ||
            name == QLatin1String("TxtC_21"))
            kind = FieldKind::Display;
        else if (name == QLatin1String("TxtC_22"))
            kind = FieldKind::Multiline;
        else if (name.startsWith(QLatin1String("Ck")))
            kind = FieldKind::Check;
        const bool hidden = prospect && (name == QLatin1String("TxtC_20") || name == QLatin1String("CkComis"));
        p.fields.push_back({name, QLatin1String(f.label), QLatin1String(f.column), f.maxLength, kind, hidden});
    }
    p.deleteQuestion = rc.deleteQuestion;
    p.deleteTitle = kDeleteTitle;
    p.saveErrorTitle = rc.saveTitle;
    return p;
}

masters::WindowConfig windowFor(const RegisterConfig& rc)
{
    masters::WindowConfig w;
    w.objectName = rc.objectName;
    w.mark = rc.mark;
    w.defaultYear = QStringLiteral("2004");
    w.module = QStringLiteral("CRM");
    w.blanksBefore = 40;
    w.title = rc.title;
    w.blanksAfter = 100;
    return w;
}

QStringList gridHeaders(Kind kind)
{
    return {kind == Kind::Client ? QStringLiteral("Cod client") : QStringLiteral("Cod prospect"),
            QStringLiteral("Denumire"),
            QStringLiteral("Telefon1"),
            QStringLiteral("Telefon2"),
            QStringLiteral("Persoana contact"),
            QStringLiteral("E-mail"),
            QStringLiteral("Adresa"),
            QStringLiteral("Observatii"),
            QStringLiteral("Mobil")};
}

}  // namespace

RegisterWindow::RegisterWindow(RegisterConfig config, QWidget* parent)
    : MasterWindow(windowFor(config), panelFor(config), parent), rc_(std::move(config))
{
    MasterPanel* p = panel();
    CmbDomenii = new QComboBox(p);
    CmbDomenii->setObjectName(QStringLiteral("CmbDomenii"));
    CmbRepar = new QComboBox(p);
    CmbRepar->setObjectName(QStringLiteral("CmbRepar"));
    CmbTipClient = new QComboBox(p);
    CmbTipClient->setObjectName(QStringLiteral("CmbTipClient"));
    CmbTipClient->addItems({QStringLiteral("A - Agentie"), QStringLiteral("F - Client final")});
    CmbTipClient->setCurrentIndex(-1);
    CmdObs = new QToolButton(p);
    CmdObs->setObjectName(QStringLiteral("CmdObs"));
    CmdObs->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    CmdObs->setToolTip(QStringLiteral("Observatii"));
    CmdObs->setFocusPolicy(Qt::StrongFocus);
    TxtObservatii = static_cast<QPlainTextEdit*>(p->control(QStringLiteral("TxtC_22")));
    static_cast<QCheckBox*>(p->control(QStringLiteral("CkComis")))->setChecked(true);
    arrangeFields();

    // The grid shown is this window's own model on the frame's list.
    QTableView* list = p->list();
    grid_ = new QSqlQueryModel(this);
    list->setModel(grid_);
    list->horizontalHeader()->setSectionsClickable(true);
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this, &RegisterWindow::DGClienti_HeadClick);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RegisterWindow::DGClienti_SelChange);

    // Saving and deleting are this register's own: assigned codes, fields kept after a save.
    disconnect(p->action(QStringLiteral("Adaugare")), &QAction::triggered, p, &MasterPanel::Adaugare);
    disconnect(p->action(QStringLiteral("Stergere")), &QAction::triggered, p, &MasterPanel::Stergere);
    disconnect(p->action(QStringLiteral("Salvare")), &QAction::triggered, p, &MasterPanel::Salvare);
    for (const char* key : {"Adaugare", "Stergere", "Salvare"})
        connect(p->action(QLatin1String(key)), &QAction::triggered, this,
                [this, key] { Tb1_ButtonClick(QLatin1String(key)); });
    p->afterClear = [this] { afterClear(); };

    if (auto* setari = findChild<QAction*>(QStringLiteral("Setari"))) setari->setText(rc_.settingsCaption);
    if (auto* company = findChild<QComboBox*>(QStringLiteral("CmbSocietate")))
        connect(company, &QComboBox::activated, this, [this] { companyStep(); });
    connect(CmbDomenii, &QComboBox::activated, this, &RegisterWindow::CmbDomenii_Click);
    connect(CmbRepar, &QComboBox::activated, this, &RegisterWindow::CmbRepar_Click);
    connect(CmbTipClient, &QComboBox::activated, this, &RegisterWindow::CmbTipClient_Click);
    connect(CmdObs, &QToolButton::clicked, this, &RegisterWindow::CmdObs_Click);
    box(QStringLiteral("TxtC_19"))->installEventFilter(this);
    box(QStringLiteral("TxtC_20"))->installEventFilter(this);
    resize(1100, 800);
}

QLineEdit* RegisterWindow::box(const QString& name) const
{
    return qobject_cast<QLineEdit*>(panel()->control(name));
}

void RegisterWindow::arrangeFields()
{
    MasterPanel* p = panel();
    auto* grid = p->findChild<QGridLayout*>();
    QMap<QWidget*, QLabel*> labels;
    for (int i = 0; i < grid->count(); ++i)
        if (auto* l = qobject_cast<QLabel*>(grid->itemAt(i)->widget()); l && l->buddy()) labels[l->buddy()] = l;
    while (QLayoutItem* item = grid->takeAt(0)) delete item;

    // A picker stands beside the box that shows the code it stores.
    auto beside = [](QWidget* wide, QWidget* narrow) {
        auto* row = new QHBoxLayout;
        row->addWidget(wide, 1);
        row->addWidget(narrow);
        return row;
    };
    box(QStringLiteral("TxtC_2"))->setMaximumWidth(70);
    box(QStringLiteral("TxtC_18"))->setMaximumWidth(70);
    box(QStringLiteral("TxtC_21"))->setMaximumWidth(40);
    struct Cell {
        const char* labelOf;  // the field whose label the cell shows
        QWidget* widget = nullptr;
        QLayout* layout = nullptr;
    };
    auto field = [p](const char* name) { return Cell{name, p->control(QLatin1String(name))}; };
    auto pair = [&](const char* name, QWidget* picker) {
        labels.value(p->control(QLatin1String(name)))->setBuddy(picker);
        return Cell{name, nullptr, beside(picker, p->control(QLatin1String(name)))};
    };
    const std::vector<std::vector<Cell>> rows = {
        {field("TxtC_0"), field("TxtC_1")},
        {pair("TxtC_2", CmbDomenii), pair("TxtC_21", CmbTipClient)},
        {field("TxtC_3"), field("TxtC_4")},
        {field("TxtC_5"), field("TxtC_6")},
        {field("TxtC_7"), field("TxtC_8")},
        {field("TxtC_9"), field("TxtC_10")},
        {field("TxtC_11"), field("TxtC_12")},
        {field("TxtC_13"), field("TxtC_14")},
        {field("TxtC_15"), field("TxtC_16")},
        {field("TxtC_17"), pair("TxtC_18", CmbRepar)},
        {field("TxtRC"), field("TxtCUI")},
        {field("TxtC_19"), field("TxtC_20")},
        {field("CkBlocat"), field("CkComis")},
    };
    int r = 0;
    for (const auto& row : rows) {
        int col = 0;
        for (const Cell& c : row) {
            QWidget* owner = p->control(QLatin1String(c.labelOf));
            if (QLabel* label = labels.value(owner); label && !owner->isHidden()) {
                grid->addWidget(label, r, col);
                if (c.widget) grid->addWidget(c.widget, r, col + 1);
                else grid->addLayout(c.layout, r, col + 1);
            }
            col += 2;
        }
        ++r;
    }
    grid->addWidget(labels.value(TxtObservatii), r, 0, Qt::AlignTop);
    grid->addLayout(beside(TxtObservatii, CmdObs), r, 1, 1, 3);
}

void RegisterWindow::setTabOrderOf(const QStringList& names)
{
    QWidget* previous = nullptr;
    for (const QString& name : names) {
        QWidget* w = name == QLatin1String("DGClienti") ? panel()->list() : findChild<QWidget*>(name);
        if (!w) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

void RegisterWindow::Form_Load()
{
    MasterWindow::Form_Load();
    // Enter starts a new line in the observations.
    for (EnterAsTab* f : findChildren<EnterAsTab*>()) TxtObservatii->removeEventFilter(f);
    companyStep();
}

void RegisterWindow::memberLoad()
{
    CmbDomenii->clear();
    domeniuImplicit_.clear();
    try {
        db::Query q(QStringLiteral("SELECT domeniu, denumire FROM RDomenii ORDER BY denumire, domeniu"));
        q.exec();
        while (q.next()) CmbDomenii->addItem(q.text(1).trimmed(), q.text(0).trimmed());
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    if (CmbDomenii->count() > 0) {
        CmbDomenii->setCurrentIndex(0);
        domeniuImplicit_ = CmbDomenii->itemData(0).toString();
        panel()->setText(QStringLiteral("TxtC_2"), domeniuImplicit_);
    }
}

void RegisterWindow::CmbSocietate_Click()
{
    MasterWindow::CmbSocietate_Click();
    companyStep();
}

void RegisterWindow::companyStep()
{
    const Scope scope = panel()->scope();
    // The mark of the company and year listed, not of the one the window opened on: an agent
    // limited to his own clients there stays so here.
    try {
        mark_ = crm::userMark(db::connection(), scope, Module1::Utilizator_curent);
    } catch (const db::DbError& e) {
        mark_ = AgentMark{};
        Module1::Afisare_eroare(e);
    }
    const bool supervisor = mark_.type == QLatin1String("S");
    CmbTipClient->setEnabled(supervisor);
    panel()->control(QStringLiteral("CkComis"))->setEnabled(supervisor);

    gridPosition_ = 1;
    bindGrid();

    CmbRepar->clear();
    try {
        for (const AgentChoice& a : agentChoices(db::connection(), scope, mark_.ownOnly() ? mark_.code : QString()))
            CmbRepar->addItem(a.item, a.code);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    if (mark_.ownOnly()) {
        CmbRepar->setCurrentIndex(-1);
    } else {
        CmbRepar->addItem(kNoAgent, kNoAgent);
        CmbRepar->setCurrentIndex(CmbRepar->count() - 1);
        panel()->setText(QStringLiteral("TxtC_18"), kNoAgent);
    }
}

void RegisterWindow::bindGrid()
{
    orderColumn_.clear();
    orderAscending_ = true;
    const Scope scope = panel()->scope();
    try {
        grid_->setQuery(gridQuery(db::connection(), rc_.kind, scope, mark_.ownOnly() ? mark_.code : QString(),
                                  orderColumn_, orderAscending_));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    const QStringList headers = gridHeaders(rc_.kind);
    for (int i = 0; i < headers.size(); ++i) grid_->setHeaderData(i, Qt::Horizontal, headers[i]);
}

void RegisterWindow::afterWrite()
{
    bindGrid();
    // Back on the row number selected last (the one before it when the list grew shorter).
    while (grid_->rowCount() < gridPosition_ && grid_->canFetchMore()) grid_->fetchMore();
    const int rows = grid_->rowCount();
    if (rows == 0) return;
    const int row = std::min(gridPosition_, rows) - 1;
    QTableView* list = panel()->list();
    list->selectionModel()->setCurrentIndex(grid_->index(row, 0), QItemSelectionModel::NoUpdate);
    list->scrollTo(grid_->index(row, 0));
}

void RegisterWindow::DGClienti_HeadClick(int column)
{
    const QStringList columns = gridColumns();
    if (column < 0 || column >= columns.size()) return;
    const QString orderBy = columns[column];
    const bool ascending = nextAscending_;
    nextAscending_ = !nextAscending_;
    try {
        grid_->setQuery(gridQuery(db::connection(), rc_.kind, panel()->scope(),
                                  mark_.ownOnly() ? mark_.code : QString(), orderBy, ascending));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    orderColumn_ = orderBy;
    orderAscending_ = ascending;
    const QStringList headers = gridHeaders(rc_.kind);
    for (int i = 0; i < headers.size(); ++i) grid_->setHeaderData(i, Qt::Horizontal, headers[i]);
}

void RegisterWindow::DGClienti_SelChange()
{
    const QModelIndexList rows = panel()->list()->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    const int row = rows.first().row();
    const QString code = grid_->data(grid_->index(row, 0)).toString().trimmed();
    std::optional<masters::Record> r;
    try {
        r = loadRecord(db::connection(), rc_.kind, panel()->scope(), code);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    if (!r) return;  // gone meanwhile: the next binding drops it from the list
    gridPosition_ = row + 1;
    Module1::Pozitie_grila = gridPosition_;
    Module1::Client_curent = code;
    fillFromRecord(*r);
    shownCode_ = code;
    agentInitial_ = r->value(QStringLiteral("agent")).toString().trimmed();
    modificare_ = true;
    panel()->action(QStringLiteral("Adaugare"))->setEnabled(false);
    panel()->action(QStringLiteral("Stergere"))->setEnabled(true);
    panel()->action(QStringLiteral("Salvare"))->setEnabled(true);
}

void RegisterWindow::fillFromRecord(const masters::Record& r)
{
    MasterPanel* p = panel();
    for (const FieldDef& f : fieldDefs(rc_.kind)) {
        const QString column = QLatin1String(f.column);
        const QVariant v = r.value(column);
        QString text;
        if (v.isNull()) text.clear();
        else if (column == QLatin1String("data_eliberarii")) text = core::dateToText(v.toDate());
        else if (column == QLatin1String("comision")) text = core::numberToText(v.toDouble());
        else text = v.toString().trimmed();
        p->setText(QLatin1String(f.control), text);
    }
    // A picker whose value is not among its entries keeps what it showed.
    const int domain = CmbDomenii->findData(p->textOf(QStringLiteral("TxtC_2")).trimmed());
    if (domain >= 0) CmbDomenii->setCurrentIndex(domain);
    const QString agent = p->textOf(QStringLiteral("TxtC_18")).trimmed();
    for (int i = 0; i < CmbRepar->count(); ++i)
        if (agentCodeOfItem(CmbRepar->itemText(i)) == agent) {
            CmbRepar->setCurrentIndex(i);
            break;
        }
    const QString type = p->textOf(QStringLiteral("TxtC_21")).trimmed();
    for (int i = 0; i < CmbTipClient->count(); ++i)
        if (!type.isEmpty() && CmbTipClient->itemText(i).startsWith(type.left(1))) {
            CmbTipClient->setCurrentIndex(i);
            break;
        }
    if (rc_.creationDateFixedOnLoad || mark_.ownOnly()) box(QStringLiteral("TxtC_19"))->setEnabled(false);
}

void RegisterWindow::CmbDomenii_Click()
{
    if (CmbDomenii->currentIndex() >= 0)
        panel()->setText(QStringLiteral("TxtC_2"), CmbDomenii->currentData().toString());
}

void RegisterWindow::CmbRepar_Click()
{
    panel()->setText(QStringLiteral("TxtC_18"), kNoAgent);
    if (CmbRepar->currentIndex() >= 0 && CmbRepar->currentText().left(5) != kNoAgent)
        panel()->setText(QStringLiteral("TxtC_18"), CmbRepar->currentData().toString());
}

void RegisterWindow::CmbTipClient_Click()
{
    panel()->setText(QStringLiteral("TxtC_21"), CmbTipClient->currentText().left(1));
}

void RegisterWindow::Tb1_ButtonClick(const QString& key)
{
    MasterPanel* p = panel();
    if (key == QLatin1String("Adaugare")) {
        p->action(QStringLiteral("Salvare"))->setEnabled(true);
        Adaugare_initializari();
        modificare_ = false;
    } else if (key == QLatin1String("Stergere")) {
        if (ui::message(rc_.deleteQuestion, ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, this) ==
            ui::Answer::Yes)
            Stergere();  // empties the fields itself, then puts the grid back on its row
        else
            Initializare_campuri();
        p->action(QStringLiteral("Adaugare"))->setEnabled(true);
        p->action(QStringLiteral("Stergere"))->setEnabled(false);
        p->action(QStringLiteral("Salvare"))->setEnabled(false);
    } else if (key == QLatin1String("Salvare")) {
        // A name of blanks is stored as no name at all.
        if (p->textOf(QStringLiteral("TxtC_1")).trimmed().isEmpty() ||
            p->textOf(QStringLiteral("TxtC_2")).trimmed().isEmpty()) {
            ui::message(kNullFields, ui::Icon::None, QString(), ui::Buttons::Ok, this);
            return;
        }
        Salvare();
    }
}

Fields RegisterWindow::fieldsOnScreen() const
{
    Fields f;
    for (const FieldDef& d : fieldDefs(rc_.kind))
        if (QLatin1String(d.column) != QLatin1String("client"))
            f.insert(QLatin1String(d.column), panel()->textOf(QLatin1String(d.control)));
    return f;
}

void RegisterWindow::Salvare()
{
    const Fields fields = fieldsOnScreen();
    const Scope scope = panel()->scope();
    QString code = shownCode_;
    try {
        if (modificare_)
            updateRecord(db::connection(), rc_.kind, scope, shownCode_, fields, agentInitial_);
        else
            code = insertRecord(db::connection(), rc_.kind, scope, fields);
    } catch (const CodingConflict& c) {
        // Still a new record: the next "Salvare" reads the highest code afresh.
        panel()->setText(QStringLiteral("TxtC_0"), c.code);
        ui::message(rc_.conflictMessage, ui::Icon::Critical, rc_.saveTitle, ui::Buttons::Ok, this);
        return;
    } catch (const masters::Refused& e) {
        ui::message(e.message, e.warning ? ui::Icon::Exclamation : ui::Icon::Critical,
                    e.title.isEmpty() ? rc_.saveTitle : e.title, ui::Buttons::Ok, this);
        if (QWidget* w = panel()->control(e.focus)) w->setFocus();
        return;  // what was typed stays on screen
    } catch (const db::DbError&) {
        ui::message(kSaveFailed, ui::Icon::Critical, rc_.saveTitle, ui::Buttons::Ok, this);
        return;
    }
    panel()->setText(QStringLiteral("TxtC_0"), code);
    shownCode_ = code;
    agentInitial_ = fields.value(QStringLiteral("agent")).trimmed();
    modificare_ = false;
    panel()->action(QStringLiteral("Adaugare"))->setEnabled(true);
    panel()->action(QStringLiteral("Salvare"))->setEnabled(false);
    afterWrite();
}

void RegisterWindow::Stergere()
{
    if (!shownCode_.isEmpty()) {
        try {
            deleteRecord(db::connection(), rc_.kind, panel()->scope(), shownCode_);
        } catch (const masters::Refused& e) {
            ui::message(e.message, e.warning ? ui::Icon::Exclamation : ui::Icon::Critical, e.title,
                        ui::Buttons::Ok, this);
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);
        }
    }
    Initializare_campuri();
    afterWrite();
    panel()->action(QStringLiteral("Stergere"))->setEnabled(false);
    panel()->action(QStringLiteral("Salvare"))->setEnabled(false);
}

void RegisterWindow::Initializare_campuri()
{
    panel()->Initializare_campuri();
}

void RegisterWindow::afterClear()
{
    MasterPanel* p = panel();
    p->setText(QStringLiteral("TxtC_0"), QString());
    p->setText(QStringLiteral("TxtC_19"), core::dateToText(QDate::currentDate()));
    p->setText(QStringLiteral("TxtC_21"), QStringLiteral("F"));
    CmbTipClient->setCurrentIndex(1);
    p->setText(QStringLiteral("TxtRC"), QString());
    p->setText(QStringLiteral("TxtCUI"), QString());
    p->setText(QStringLiteral("CkComis"), QStringLiteral("1"));
    p->control(QStringLiteral("CkComis"))->setEnabled(mark_.type == QLatin1String("S"));
    // Emptied fields belong to no record: nothing on screen is saved over or deleted.
    shownCode_.clear();
    agentInitial_.clear();
    modificare_ = false;
}

void RegisterWindow::Adaugare_initializari()
{
    MasterPanel* p = panel();
    Initializare_campuri();
    if (CmbDomenii->count() > 0) CmbDomenii->setCurrentIndex(0);
    p->setText(QStringLiteral("TxtC_2"), domeniuImplicit_);
    if (!mark_.ownOnly()) {
        CmbRepar->setCurrentIndex(CmbRepar->findData(kNoAgent));
        p->setText(QStringLiteral("TxtC_18"), kNoAgent);
    } else {
        CmbRepar->setCurrentIndex(CmbRepar->count() > 0 ? 0 : -1);
        p->setText(QStringLiteral("TxtC_18"), CmbRepar->count() > 0 ? agentCodeOfItem(CmbRepar->itemText(0)) : QString());
        if (!rc_.agentsMayAdd) p->action(QStringLiteral("Salvare"))->setEnabled(false);
    }
    p->control(QStringLiteral("TxtC_1"))->setFocus();
}

void RegisterWindow::CmdObs_Click()
{
    frmObs::edit(TxtObservatii, 200, this);
}

void RegisterWindow::TxtC_LostFocus(int index)
{
    if (index == 19) {
        QLineEdit* date = box(QStringLiteral("TxtC_19"));
        if (date->text().trimmed().isEmpty() || core::isDate(date->text())) return;
        ui::message(QStringLiteral("Data incorecta!"), ui::Icon::Critical, QStringLiteral("Data calendaristica"),
                    ui::Buttons::Ok, this);
        date->clear();
        if (rc_.refusedDateKeepsFocus) date->setFocus();
    } else if (index == 20) {
        QLineEdit* commission = box(QStringLiteral("TxtC_20"));
        if (commission->isHidden()) return;
        bool tooHigh = false;
        const QString text = commissionOnLeave(commission->text(), &tooHigh);
        if (text != commission->text()) commission->setText(text);
        if (tooHigh) {
            ui::message(kTooMuchCommission, ui::Icon::Critical, QStringLiteral("Comision"), ui::Buttons::Ok, this);
            commission->setFocus();
        }
    }
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (settingsform::isLeave(event)) {
        const int index = watched == box(QStringLiteral("TxtC_19")) ? 19 : watched == box(QStringLiteral("TxtC_20")) ? 20 : -1;
        // Checked once the focus has settled, so a message does not fight the focus change.
        if (index >= 0) QTimer::singleShot(0, this, [this, index] { TxtC_LostFocus(index); });
    }
    return MasterWindow::eventFilter(watched, event);
}

}  // namespace crm
