/*
 * Lists a company's invoices by printed state, shows the selected one and prints it for a billing
 * company, with an issuer and a delegate. Form_Load picks company and year, then
 * CmbSocietate_Click reads the user's mark and the issuers before the list, which the mark can
 * narrow. Selecting a row fills shown_; marking and printing take the invoice from that key, while
 * billing code, issuer and delegate are read from their boxes. The billing code also decides which
 * coordinates the grid holds, where each changed cell is saved at once. When every copy was
 * printed, the invoice is marked and the list refreshed.
 */
#include "invoicing/frmFacturare.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "platform/Dialect.h"
#include "platform/KeysetModel.h"
#include "platform/Lists.h"
#include "platform/MenuEntry.h"
#include "platform/Prompter.h"
#include "platform/SingleWindow.h"
#include "platform/TypingLimit.h"
#include "reports/InvoicePrintRequest.h"
#include "shell/frmCSetari.h"
#include "widgets/Captions.h"
#include "widgets/ErrorBox.h"
#include "widgets/Labels.h"
#include "widgets/Refusal.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using widgets::labelFor;
using invoicing::PrintFilter;

namespace {

const QString kTitle = QStringLiteral("Tiparire facturi");

// The list shows each value the way its box does: dates dd.MM.yyyy, plain numbers, texts trimmed.
class InvoiceListModel : public db::KeysetModel {
public:
    explicit InvoiceListModel(QObject* parent) : db::KeysetModel(parent)
    {
        const auto& columns = invoicing::printListColumns();
        for (int i = 0; i < int(columns.size()); ++i) setHeaderData(i, Qt::Horizontal, columns[size_t(i)].caption);
    }

    // The column's kind decides its display text. invoiceSelected() fills its boxes through this
    // same method, so a box and its cell read alike; columns past those of printListColumns() keep
    // the model's plain value.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = db::KeysetModel::data(index, role);
        const auto& columns = invoicing::printListColumns();
        if (role != Qt::DisplayRole || index.column() >= int(columns.size())) return v;
        return core::displayText(columns[size_t(index.column())].kind, v);
    }
};

QGroupBox* frame(QWidget* parent, const char* name, const QString& title)
{
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// The user's working company and year as his settings row stores them; none without a row.
std::optional<std::pair<QString, QString>> settingsScope()
{
    // The year may come back empty although the row exists, so callers test it before using it. A
    // database error passes through to them.
    db::Query q(QStringLiteral("SELECT societate, ex_fin FROM RSetari WHERE utiliz=?"));
    if (!q.exec({Module1::Utilizator_curent}).next()) return std::nullopt;
    return std::pair{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

}  // namespace

frmFacturare::frmFacturare(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmFacturare"));
    build();
}

// The grid outlives this body: the base class deletes the child widgets after this class's own
// members are gone. An itemChanged raised then must not reach coordinateTyped(), which works on
// coordinates_.
frmFacturare::~frmFacturare()
{
    // A cell still being typed is committed as the window goes: nothing is saved then.
    disconnect(DG1, nullptr, this, nullptr);
}

frmFacturare* frmFacturare::showSingle()
{
    return ui::showSingle<frmFacturare>();
}

// ---- Building the window ----

QLineEdit* frmFacturare::box(const char* name, int maxLength, bool typed)
{
    auto* e = new QLineEdit(this);
    // The object name is also the key by which line() finds the box again.
    e->setObjectName(QLatin1String(name));
    ui::limitTyping(e, maxLength);
    e->setReadOnly(!typed);
    return e;
}

QLineEdit* frmFacturare::line(const char* name) const
{
    // Gives null when no box bears the name, and callers use the result directly: a box renamed in
    // build() must be renamed in each line() call as well.
    return findChild<QLineEdit*>(QLatin1String(name));
}

void frmFacturare::build()
{
    ui::menuEntry(menuBar(), QStringLiteral("Setari"), this, &frmFacturare::Setari_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &frmFacturare::Iesire_Click);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* columns = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    // The company and the invoice list.
    auto* top = new QHBoxLayout;
    CmbSocietate = new QComboBox(central);
    CmbSocietate->setObjectName(QStringLiteral("CmbSocietate"));
    CmbSocietate->setMinimumWidth(200);
    TxtSoc = box("TxtSoc", 13, false);
    TxtSoc->setAccessibleName(QStringLiteral("Cod societate"));
    TxtSoc->setMaximumWidth(100);
    top->addWidget(labelFor(central, QStringLiteral("Societate:"), CmbSocietate));
    top->addWidget(CmbSocietate, 1);
    top->addWidget(TxtSoc);
    left->addLayout(top);

    QGroupBox* list = frame(central, "FrameFacturi", QStringLiteral(" Facturi "));
    auto* lv = new QVBoxLayout(list);
    auto* options = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // The order is fixed by filter(), which tests the buttons by index: 0 not printed, 1 printed,
    // 2 all.
    const QString captions[3] = {QStringLiteral("Netiparite"), QStringLiteral("Tiparite"), QStringLiteral("Toate")};
    for (int i = 0; i < 3; ++i) {
        OptFact[i] = new QRadioButton(captions[i], list);
        OptFact[i]->setObjectName(QStringLiteral("OptFact_%1").arg(i));
        group->addButton(OptFact[i], i);
        options->addWidget(OptFact[i]);
    }
    options->addStretch();
    lv->addLayout(options);
    invoices_ = new InvoiceListModel(this);
    LVFacturi = ui::makeGrid(list, QStringLiteral("LVFacturi"), QStringLiteral("Facturi"), invoices_);
    LVFacturi->setAlternatingRowColors(true);
    LVFacturi->verticalHeader()->setDefaultSectionSize(LVFacturi->fontMetrics().height() + 6);
    LVFacturi->horizontalHeader()->setSectionsClickable(true);
    lv->addWidget(LVFacturi, 1);
    left->addWidget(list, 1);

    // The invoice shown.
    QGroupBox* invoice = frame(central, "FrameFactura", QStringLiteral(" Factura "));
    auto* g = new QGridLayout(invoice);
    // Each logical column takes two grid columns, the caption and then its widget: place(1, 2,
    // ...) puts the caption in grid column 4 and the box in 5. The span counts grid columns and
    // applies to the widget alone.
    auto place = [&](int row, int column, const QString& caption, QWidget* w, int span = 1) {
        g->addWidget(labelFor(invoice, caption, w), row, column * 2);
        g->addWidget(w, row, column * 2 + 1, 1, span);
    };
    QLineEdit* client = box("TxtClient", 13, false);
    QLineEdit* clientName = box("TxtClientDen", 50, false);
    clientName->setAccessibleName(QStringLiteral("Client - denumire"));
    place(0, 0, QStringLiteral("Client:"), client);
    // Placed without a caption beside the code box, which ends in grid column 1: this one covers
    // columns 2 to 5.
    g->addWidget(clientName, 0, 2, 1, 4);
    place(1, 0, QStringLiteral("Data:"), box("TxtDataDocF", 10, false));
    place(1, 1, QStringLiteral("Serie:"), box("TxtSerDocF", 5, false));
    place(1, 2, QStringLiteral("Numar:"), box("TxtNrDocF", 10, false));
    place(2, 0, QStringLiteral("Valoare:"), box("TxtValF", 14, false));
    place(2, 1, QStringLiteral("Valoare TVA:"), box("TxtTvaF", 14, false));
    place(2, 2, QStringLiteral("Total factura:"), box("TxtTotF", 14, false));
    place(3, 0, QStringLiteral("Data scadenta:"), box("TxtDataScF", 10, false));
    CkTiparit = new QCheckBox(QStringLiteral("Factura tiparita"), invoice);
    CkTiparit->setObjectName(QStringLiteral("CkTiparit"));
    g->addWidget(CkTiparit, 3, 2, 1, 2);
    // Typed for the print at hand: CmdTiparire_Click reads it from the box, and the next known
    // billing company shown writes its own text over it. A span of 5 takes it from grid column 1
    // to 5.
    place(4, 0, QStringLiteral("Text suplim.:"), box("TxtExpF", 200, true), 5);
    left->addWidget(invoice);

    // Who prints it: the billing company, the issuer, the delegate.
    QGroupBox* billing = frame(central, "FrameSocFact", QStringLiteral(" Societate de facturare: "));
    auto* b = new QHBoxLayout(billing);
    CmbSocFact = new QComboBox(billing);
    CmbSocFact->setObjectName(QStringLiteral("CmbSocFact"));
    CmbSocFact->setAccessibleName(QStringLiteral("Societate de facturare"));
    QLineEdit* billingCode = box("TxtSocFact", 13, false);
    billingCode->setAccessibleName(QStringLiteral("Cod societate de facturare"));
    billingCode->setMaximumWidth(100);
    b->addWidget(CmbSocFact, 1);
    b->addWidget(billingCode);
    right->addWidget(billing);

    QGroupBox* issuer = frame(central, "FrameIntocmit", QStringLiteral(" Intocmit "));
    auto* ig = new QGridLayout(issuer);
    LVAgenti = new QTreeWidget(issuer);
    LVAgenti->setObjectName(QStringLiteral("LVAgenti"));
    LVAgenti->setAccessibleName(QStringLiteral("Intocmit"));
    LVAgenti->setRootIsDecorated(false);
    LVAgenti->setHeaderLabels({QStringLiteral("Nume"), QStringLiteral("Prenume"), QStringLiteral("CNP"),
                               QStringLiteral("CI")});
    // The list shows names only: the hidden columns feed the issuer's boxes.
    LVAgenti->setColumnHidden(2, true);
    LVAgenti->setColumnHidden(3, true);
    LVAgenti->header()->setSectionsClickable(true);
    LVAgenti->setMaximumHeight(LVAgenti->fontMetrics().height() * 7);
    ig->addWidget(LVAgenti, 0, 0, 4, 1);
    int at = 0;
    for (auto [name, caption] : {std::pair{"TxtNumeI", "Nume:"}, {"TxtPrenumeI", "Prenume:"}, {"TxtCnpI", "CNP:"},
                                 {"TxtCiI", "CI:"}}) {
        // Read-only, because these boxes take their texts from the issuer chosen in the list
        // beside them.
        QLineEdit* e = box(name, 15, false);
        ig->addWidget(labelFor(issuer, QLatin1String(caption), e), at, 1);
        ig->addWidget(e, at++, 2);
    }
    right->addWidget(issuer);

    QGroupBox* dispatch = frame(central, "FrameExpeditie", QStringLiteral(" Expeditie "));
    auto* dg = new QGridLayout(dispatch);
    at = 0;
    for (auto [name, caption, width] : {std::tuple{"TxtNumeE", "Nume:", 40}, {"TxtPrenumeE", "Prenume:", 40},
                                        {"TxtCiE", "CI:", 15}, {"TxtTransportE", "Mijloc transport:", 15}}) {
        QLineEdit* e = box(name, width, true);
        // Two boxes to a row, each with its caption before it: the third entry has at = 2, so row
        // 1, caption in column 0 and box in column 1.
        dg->addWidget(labelFor(dispatch, QLatin1String(caption), e), at / 2, (at % 2) * 2);
        dg->addWidget(e, at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    right->addWidget(dispatch);

    QGroupBox* coords = frame(central, "FrameCoordonate", QStringLiteral(" Coordonate facturare "));
    auto* cv = new QVBoxLayout(coords);
    // The five columns are item, content, y, x and detail, with y before x. reloadCoordinates()
    // and coordinateTyped() fill them in this order, and typedCoordinate() is told the column by
    // its number.
    DG1 = new QTableWidget(0, 5, coords);
    DG1->setObjectName(QStringLiteral("DG1"));
    DG1->setAccessibleName(QStringLiteral("Coordonate facturare"));
    DG1->setHorizontalHeaderLabels(invoicing::kCoordinateCaptions);
    DG1->verticalHeader()->hide();
    DG1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control; arrows move in it, a key typed edits the cell.
    DG1->setTabKeyNavigation(false);
    DG1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
    DG1->verticalHeader()->setDefaultSectionSize(DG1->fontMetrics().height() + 6);
    cv->addWidget(DG1, 1);
    auto* note = new QLabel(QStringLiteral("(Valorile sunt exprimate in centimetri.)"), coords);
    cv->addWidget(note);
    right->addWidget(coords, 1);

    auto* bottom = new QHBoxLayout;
    CkEcran = new QCheckBox(QStringLiteral("Ecran"), central);
    CkEcran->setObjectName(QStringLiteral("CkEcran"));
    auto* print = new QPushButton(QStringLiteral("Tiparire factura"), central);
    print->setObjectName(QStringLiteral("CmdTiparire"));
    bottom->addWidget(CkEcran);
    bottom->addStretch();
    bottom->addWidget(print);
    right->addLayout(bottom);

    // activated and idClicked come from the user's own choice and not from setCurrentIndex() or
    // setChecked(). Form_Load() can therefore set the boxes without starting a reload for each,
    // and calls the handler itself once.
    connect(CmbSocietate, &QComboBox::activated, this, [this] { CmbSocietate_Click(); });
    connect(group, &QButtonGroup::idClicked, this, [this] { OptFact_Click(); });
    connect(LVFacturi->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmFacturare::LVFacturi_ColumnClick);
    // An emptied selection leaves the invoice shown as it is; invoiceSelected() takes the first
    // selected row and needs one to exist.
    connect(LVFacturi->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!LVFacturi->selectionModel()->selectedRows().isEmpty()) invoiceSelected();
    });
    connect(invoices_, &db::KeysetModel::readFailed, this, [](const db::DbError& e) { Module1::Afisare_eroare(e); });
    connect(LVAgenti, &QTreeWidget::currentItemChanged, this, [this] { LVAgenti_ItemClick(); });
    connect(LVAgenti->header(), &QHeaderView::sectionClicked, this, &frmFacturare::LVAgenti_ColumnClick);
    connect(CmbSocFact, &QComboBox::activated, this, [this] { CmbSocFact_Click(); });
    // clicked and not toggled: the code ticks and unticks this box itself, and those changes must
    // not be taken for the user marking an invoice.
    connect(CkTiparit, &QCheckBox::clicked, this, [this] { CkTiparit_Click(); });
    // This signal also comes when the code sets a cell, which is why the slot checks fillingGrid_.
    connect(DG1, &QTableWidget::itemChanged, this, &frmFacturare::coordinateTyped);
    connect(print, &QPushButton::clicked, this, &frmFacturare::CmdTiparire_Click);
    resize(1300, 690);
}

// ---- Opening and the company ----

void frmFacturare::Form_Load()
{
    // Without a settings row, or when reading fails, there is no company and the calendar year
    // applies. A row with a blank year still gives its company, and the calendar year stays.
    company_.clear();
    year_ = QString::number(QDate::currentDate().year());
    std::vector<std::pair<QString, QString>> companies;
    try {
        if (const auto scope = settingsScope()) {
            company_ = scope->first;
            if (!scope->second.isEmpty()) year_ = scope->second;
        }
        // Ordering by code after the name keeps companies of the same name in a fixed order.
        db::Query q(QStringLiteral("SELECT societate, denumire FROM RSocietati ORDER BY denumire, societate"));
        q.exec();
        while (q.next()) companies.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    } catch (const db::DbError& e) {
        // The error is shown and the window still opens, with whatever was read before it.
        Module1::Afisare_eroare(e);
    }
    setWindowTitle(captions::moduleCaption(QStringLiteral("CRM"), 40, kTitle, 100, year_));
    // Both boxes carry each company's code: two companies may share a name.
    CmbSocietate->clear();
    CmbSocFact->clear();
    for (const auto& [code, name] : companies) {
        CmbSocietate->addItem(name, code);
        CmbSocFact->addItem(name, code);
    }
    // findData() gives -1 for a code not in the list. The box then shows no company, while
    // company_ keeps the settings' code, since CmbSocietate_Click() replaces it only for a chosen
    // entry.
    CmbSocietate->setCurrentIndex(CmbSocietate->findData(company_));
    CmbSocFact->setCurrentIndex(-1);
    OptFact[0]->setChecked(true);
    CkEcran->setChecked(false);
    // Called by hand, as setting the index above does not raise activated, and only after the
    // first option is checked, because the list it loads depends on filter().
    CmbSocietate_Click();
    CmbSocietate->setFocus();
}

void frmFacturare::CmbSocietate_Click()
{
    // The old rows and the shown invoice go before company_ changes: invoiceSelected() builds its
    // key from company_ and a row, and the two must belong together.
    invoices_->clear();
    Initializare_campuri();
    if (CmbSocietate->currentIndex() >= 0) company_ = CmbSocietate->currentData().toString();
    TxtSoc->setText(company_);
    // The mark belongs to one company and year, so the one of the previous company is dropped
    // before the new one is read.
    mark_.reset();
    LVAgenti->clear();
    try {
        mark_ = invoicing::userMark(db::connection(), company_, year_, Module1::Utilizator_curent);
        for (const invoicing::Issuer& i : invoicing::issuers(db::connection(), company_, year_))
            LVAgenti->addTopLevelItem(new QTreeWidgetItem({i.name, i.firstName, i.cnp, i.ci}));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    Incarca_LVFacturi();
}

PrintFilter frmFacturare::filter() const
{
    if (OptFact[1]->isChecked()) return PrintFilter::Printed;
    if (OptFact[2]->isChecked()) return PrintFilter::All;
    // Also the answer when no option is checked.
    return PrintFilter::NotPrinted;
}

void frmFacturare::OptFact_Click()
{
    Incarca_LVFacturi();
}

void frmFacturare::Incarca_LVFacturi()
{
    // A user whose own mark is an agent's ("A") sees only his invoices, under every filter.
    std::optional<QString> own;
    if (mark_ && mark_->type == QLatin1String("A")) own = mark_->agent;
    {
        // Cleared quietly, so shown_ and the boxes stay on their invoice while the list is
        // reloaded. The braces end the blocking before the model gets its statement, and later
        // selections are heard again.
        const QSignalBlocker quiet(LVFacturi->selectionModel());
        LVFacturi->clearSelection();
    }
    try {
        // The order is part of the statement, so a header click sorts the whole list in the
        // database and not just the rows already read.
        invoices_->setStatement(invoicing::printListStatement(company_, year_, filter(), own, sort_.column, sort_.ascending,
                                                                db::dialect::engineOf(db::connection())));
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // The year stays in the model although hidden: invoiceSelected() needs it as part of the
    // invoice's key.
    ui::hideKeyColumn(LVFacturi, invoicing::printListYearColumn(), ui::kYearHeading);
    ui::fitColumns(LVFacturi);
}

void frmFacturare::Initializare_campuri()
{
    // With shown_ empty, both printing and marking are refused until a row is selected.
    shown_.reset();
    for (const char* name : {"TxtDataDocF", "TxtSerDocF", "TxtNrDocF", "TxtValF", "TxtTvaF", "TxtTotF", "TxtDataScF"})
        line(name)->clear();
}

std::optional<invoicing::InvoiceKey> frmFacturare::shownInvoice() const
{
    if (!shown_) return std::nullopt;
    return shown_->key;
}

// ---- The lists ----

void frmFacturare::LVFacturi_ColumnClick(int column)
{
    sort_.click(column);
    Incarca_LVFacturi();
}

void frmFacturare::LVAgenti_ColumnClick(int column)
{
    issuerSort_.click(column);
    // The issuers are all in the tree already, so this sorts them in place without reading again.
    // Their order is kept apart from the invoices' in issuerSort_.
    LVAgenti->sortItems(column, issuerSort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmFacturare::invoiceSelected()
{
    const int row = LVFacturi->selectionModel()->selectedRows().first().row();
    // Gives the display text, meant for the boxes. The key below takes its parts from the model's
    // value() instead, so date, series and number do not pass through display formatting.
    auto cell = [&](int column) { return invoices_->index(row, column).data().toString(); };
    const QString client = cell(11);
    const QString billing = cell(10);
    Shown s;
    s.key = {company_, invoices_->value(row, invoicing::printListYearColumn()).toString().trimmed(),
             core::dateOf(invoices_->value(row, 0)), invoices_->value(row, 1).toString(),
             invoices_->value(row, 2).toString()};
    s.client = client;
    shown_ = s;
    line("TxtClient")->setText(client);
    line("TxtClientDen")->setText(cell(8));
    line("TxtDataDocF")->setText(cell(0));
    line("TxtSerDocF")->setText(cell(1));
    line("TxtNrDocF")->setText(cell(2));
    line("TxtValF")->setText(cell(3));
    line("TxtTvaF")->setText(cell(4));
    line("TxtTotF")->setText(cell(5));
    line("TxtDataScF")->setText(cell(6));
    // Must be set before showBillingCompany(), which ends by reading the coordinates for the code
    // standing in this box.
    line("TxtSocFact")->setText(billing);
    // Column 7 holds the printed mark, "D" when printed. Setting the box here does not raise
    // clicked, so nothing is written.
    CkTiparit->setChecked(cell(7) == QLatin1String("D"));
    showBillingCompany(billing, true);
}

// The billing company's text and delegate into their boxes and its coordinates into the grid; an
// unknown code (the "0" of an invoice without one) leaves the boxes as they were.
void frmFacturare::showBillingCompany(const QString& code, bool chooseInBox)
{
    // Selecting an invoice looks its billing company up in the box; a code not found leaves the
    // box without a choice. When the user picked the company in the box himself, the choice is
    // already right and is not touched.
    if (chooseInBox) CmbSocFact->setCurrentIndex(-1);
    try {
        if (const auto b = invoicing::billingCompany(db::connection(), code)) {
            if (chooseInBox) CmbSocFact->setCurrentIndex(CmbSocFact->findData(b->code));
            line("TxtExpF")->setText(b->text);
            line("TxtNumeE")->setText(b->delegateName);
            line("TxtPrenumeE")->setText(b->delegateFirstName);
            line("TxtCiE")->setText(b->delegateCi);
            line("TxtTransportE")->setText(b->delegateTransport);
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    // Runs for an unknown code or a failed reading too, so that the grid follows the code in
    // TxtSocFact and does not keep the previous company's rows.
    reloadCoordinates();
}

void frmFacturare::LVAgenti_ItemClick()
{
    QTreeWidgetItem* item = LVAgenti->currentItem();
    // Clearing the list for another company can leave no current item; the issuer's boxes then
    // keep their texts.
    if (!item) return;
    line("TxtNumeI")->setText(item->text(0));
    line("TxtPrenumeI")->setText(item->text(1));
    line("TxtCnpI")->setText(item->text(2));
    line("TxtCiI")->setText(item->text(3));
}

void frmFacturare::CmbSocFact_Click()
{
    if (CmbSocFact->currentIndex() < 0) return;
    const QString code = CmbSocFact->currentData().toString();
    line("TxtSocFact")->setText(code);
    showBillingCompany(code, false);
}

// ---- The coordinates ----

void frmFacturare::reloadCoordinates()
{
    // Kept with form_ as the address of the rows loaded: coordinateTyped() saves under these two
    // and not under what the box or the settings say later.
    coordinatesOf_ = line("TxtSocFact")->text().trimmed();
    try {
        // The form the user prints on: A4 or A5, as his settings say now.
        form_ = invoicing::userFormSize(db::connection(), Module1::Utilizator_curent);
        coordinates_ = invoicing::coordinates(db::connection(), form_, coordinatesOf_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        // No rows are better than those of another billing company, which an edit would save under
        // the code just taken.
        coordinates_.clear();
    }
    // Every setItem() below raises itemChanged; without the flag each cell filled would be handled
    // as one typed by the user.
    fillingGrid_ = true;
    DG1->clearContents();
    // Grid row r is coordinates_[r], and coordinateTyped() finds its record by that number alone:
    // the grid must not be sorted or have rows moved.
    DG1->setRowCount(int(coordinates_.size()));
    for (int r = 0; r < coordinates_.size(); ++r) {
        const invoicing::Coordinate& c = coordinates_.at(r);
        const QString texts[5] = {c.item.trimmed(), c.content, core::numberToText(c.y), core::numberToText(c.x),
                                  c.detail};
        for (int col = 0; col < 5; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            // The item's name is its key: it names what the document printer places there.
            if (col == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DG1->setItem(r, col, item);
        }
    }
    fillingGrid_ = false;
    DG1->resizeColumnsToContents();
}

void frmFacturare::coordinateTyped(QTableWidgetItem* item)
{
    if (fillingGrid_ || !item) return;
    const int r = item->row();
    const int col = item->column();
    if (r < 0 || r >= coordinates_.size()) return;
    // A copy of the row as last read or saved. It serves to detect a real change, to restore the
    // cell, and as the old state that saveCoordinate() gets with the new one.
    const invoicing::Coordinate loaded = coordinates_.at(r);
    // Puts the record's own text back in the cell. The flag is needed because setText() raises
    // itemChanged again and would lead straight back into this slot.
    auto showStored = [&](const invoicing::Coordinate& c) {
        fillingGrid_ = true;
        const QString texts[5] = {c.item.trimmed(), c.content, core::numberToText(c.y), core::numberToText(c.x),
                                  c.detail};
        item->setText(texts[col]);
        fillingGrid_ = false;
    };
    invoicing::Coordinate changed;
    try {
        // Gives the whole record with the typed column replaced, or refuses a value that does not
        // fit it.
        changed = invoicing::typedCoordinate(loaded, col, item->text());
    } catch (const values::Refused& e) {
        // A value the column cannot keep: said, and the cell shows what is stored.
        showStored(loaded);
        ui::message(e.message, ui::Icon::Exclamation, kTitle, ui::Buttons::Ok, this);
        return;
    }
    // A value typed differently but meaning the same saves nothing; the cell just returns to its
    // usual form.
    if (changed == loaded) {
        showStored(loaded);
        return;
    }
    try {
        invoicing::saveCoordinate(db::connection(), form_, coordinatesOf_, loaded, changed);
    } catch (const values::Refused& e) {
        // Another workstation changed or deleted the row: said, and the grid shows what is stored.
        widgets::showRefusal(this, e, kTitle);
        // Read again once the grid is done with the cell it is committing.
        QTimer::singleShot(0, this, [this] { reloadCoordinates(); });
        return;
    } catch (const db::DbError& e) {
        // Nothing is taken as saved, so the cell goes back to the loaded value before the error is
        // shown.
        showStored(loaded);
        Module1::Afisare_eroare(e);
        return;
    }
    // Replaced only after the save went through, so that the next edit of this row starts from
    // what the database holds. The cell is then rewritten in its usual form.
    coordinates_[r] = changed;
    showStored(changed);
}

// ---- The printed mark and printing ----

void frmFacturare::refreshList()
{
    try {
        // Both callers have saved the printed mark by now, so an error here concerns the reading
        // alone and is handled here, leaving the mark as it is.
        ui::refreshRows(LVFacturi, invoices_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

void frmFacturare::CkTiparit_Click()
{
    // Qt has already flipped the box when clicked arrives, so each path that does not mark the
    // invoice has to set it back itself.
    if (!shown_) {
        CkTiparit->setChecked(false);
        return;
    }
    if (!CkTiparit->isChecked()) {
        // A printed invoice is reprinted, never changed: its mark stays.
        CkTiparit->setChecked(true);
        ui::message(invoicing::kStaysPrinted, ui::Icon::Exclamation, invoicing::kPrintTitle, ui::Buttons::Ok, this);
        return;
    }
    try {
        // The tick stays only when this write succeeds; a refusal or a database error takes it off
        // again before the message appears.
        invoicing::markPrintedByHand(db::connection(), shown_->key);
    } catch (const values::Refused& e) {
        CkTiparit->setChecked(false);
        widgets::showRefusal(this, e, invoicing::kPrintTitle);
        return;
    } catch (const db::DbError& e) {
        CkTiparit->setChecked(false);
        Module1::Afisare_eroare(e);
        return;
    }
    refreshList();
}

void frmFacturare::CmdTiparire_Click()
{
    // Nothing is printed while no invoice is shown: the invoice printed is the one marked.
    if (!shown_) {
        ui::message(invoicing::kSelectInvoice, ui::Icon::Exclamation, invoicing::kPrintTitle, ui::Buttons::Ok, this);
        return;
    }
    // A copy, because message boxes and printing come between here and the marking, and the mark
    // must go to the invoice that was printed even if shown_ has changed meanwhile.
    const invoicing::InvoiceKey key = shown_->key;
    const QString billing = line("TxtSocFact")->text().trimmed();
    // Stops an empty code and also the "0" of an invoice without a billing company, which is one
    // character long.
    if (billing.size() < 2) {
        ui::message(invoicing::kNoBillingCompany, ui::Icon::Exclamation, invoicing::kPrintTitle, ui::Buttons::Ok, this);
        return;
    }
    int copies = 0;
    try {
        // The checks come before the first copy, so a refusal leaves nothing half printed.
        // Incomplete client data does not refuse: it asks, and any answer but Yes ends the
        // printing.
        invoicing::checkBillingCompany(db::connection(), key, billing);
        if (invoicing::clientData(db::connection(), key, shown_->client) == invoicing::ClientData::Incomplete &&
            ui::message(invoicing::kClientDataQuestion, ui::Icon::Exclamation, invoicing::kPrintTitle,
                        ui::Buttons::YesNo, this) != ui::Answer::Yes)
            return;
        copies = invoicing::copiesToPrint(db::connection(), Module1::Utilizator_curent);
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, invoicing::kPrintTitle);
        return;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    const bool onScreen = CkEcran->isChecked();
    // The invoice is named by its key; the issuer, delegate and supplementary text are taken as
    // they stand in the boxes, with what the user typed over the billing company's own values.
    reports::InvoicePrintRequest request;
    request.company = key.company;
    request.year = key.year;
    request.date = key.date;
    request.series = key.series;
    request.number = key.number;
    request.billingCompany = billing;
    request.issuerName = line("TxtNumeI")->text();
    request.issuerFirstName = line("TxtPrenumeI")->text();
    request.issuerCnp = line("TxtCnpI")->text();
    request.issuerCi = line("TxtCiI")->text();
    request.delegateName = line("TxtNumeE")->text();
    request.delegateFirstName = line("TxtPrenumeE")->text();
    request.delegateCi = line("TxtCiE")->text();
    request.delegateTransport = line("TxtTransportE")->text();
    request.supplementaryText = line("TxtExpF")->text();
    request.onScreen = onScreen;
    request.to = {onScreen ? report::Output::Preview : report::Output::Print, QString()};
    // With 0 copies the loop does not run and this starts false, so nothing is marked. If the
    // second of 3 copies fails, the first is already out, the third is not sent and the invoice
    // stays unmarked.
    bool everyCopy = copies > 0;
    for (int copy = 1; copy <= copies; ++copy) {
        ui::message(invoicing::copyMessage(copy), ui::Icon::Information, QString(), ui::Buttons::Ok, this);
        request.copy = copy;
        const report::Result r = report::send(request, this);
        // No document printer yet: nobody has said so, and nothing printed.
        if (r.outcome == report::Outcome::Failed && r.message == report::noReportText())
            ui::message(report::noReportText(), ui::Icon::Exclamation, invoicing::kPrintTitle, ui::Buttons::Ok, this);
        // The outcome expected depends on the target: Previewed on screen, Printed otherwise. Any
        // other one ends the run, the remaining copies included.
        if (r.outcome != (onScreen ? report::Outcome::Previewed : report::Outcome::Printed)) {
            everyCopy = false;
            break;
        }
    }
    // Only a print of every copy marks the invoice; on screen nothing is marked.
    if (onScreen || !everyCopy) return;
    try {
        // The copies are out by now; if marking is refused or fails, that is said and the box is
        // not ticked.
        invoicing::markPrinted(db::connection(), key, billing);
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, invoicing::kPrintTitle);
        return;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return;
    }
    // The box belongs to the invoice shown, so it is ticked only if that is still the one printed.
    if (shown_ && shown_->key == key) CkTiparit->setChecked(true);
    refreshList();
}

// ---- Settings ----

void frmFacturare::Setari_Click()
{
    frmCSetari dialog(this, this);
    if (ui::modal(dialog) != QDialog::Accepted) return;
    // A year stored there is this window's from its next company choice or filter change.
    try {
        // Only the year is taken over, and a blank one is ignored; the company chosen in the
        // window stays. An invoice already shown keeps the year in its own key.
        if (const auto scope = settingsScope(); scope && !scope->second.isEmpty()) year_ = scope->second;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}
