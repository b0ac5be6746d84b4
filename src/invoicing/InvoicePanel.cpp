/*
 * Shows one invoice for editing: header boxes, its lines, and in one of two uses a list of
 * invoices to pick from. A click in that list only emits the row's key; the window then calls
 * loadInvoice, which fills the boxes and keeps the stored values in loaded_. A click on a line
 * fills the line boxes from the row and copies its stored values to line_. Text changes in the
 * line boxes run one way, from quantity and price to value, then from value and rate to VAT, so
 * code that fills them writes the VAT last.
 */
#include "invoicing/InvoicePanel.h"

#include "core/Dates.h"
#include "core/Display.h"
#include "core/Numbers.h"
#include "platform/Prompter.h"
#include "platform/TypingLimit.h"
#include "widgets/Focus.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// Both roles lie in the range Qt leaves to applications, so writing them does not touch the text
// shown. The sort value is set for each column, the key on column 0 only.
const int kValueRole = Qt::UserRole;      // the typed value a column sorts by
const int kKeyRole = Qt::UserRole + 1;    // an invoice row's own key

const QString kBadDate = QStringLiteral("Data incorecta!");
const QString kDateTitle = QStringLiteral("Data calendaristica");

using core::ValueKind;

// A row of a list that sorts each column by its stored value: numbers as numbers, dates as
// dates, texts as texts.
class TypedRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Qt calls this for both directions and swaps the operands for descending order, so cells
    // without a value come first in ascending order and last in descending.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item outside a tree has no sort column, so column 0 stands in.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(c, kValueRole), b = other.data(c, kValueRole);
        if (a.isValid() && b.isValid()) {
            const QPartialOrdering o = QVariant::compare(a, b);
            if (o == QPartialOrdering::Less) return true;
            if (o == QPartialOrdering::Greater || o == QPartialOrdering::Equivalent) return false;
        }
        // A cell without a value comes first.
        if (a.isValid() != b.isValid()) return !a.isValid();
        // Reached when both cells lack a value or when their types have no order between them,
        // such as a whole number against a text. The shown texts then decide.
        return text(c) < other.text(c);
    }
};

// A cell's stored value as shown and as it sorts.
void setCell(QTreeWidgetItem* row, int column, ValueKind kind, const QVariant& stored)
{
    // The shown text and the sort value are written together, so a cell changed only through
    // setText would still sort by its old value.
    row->setText(column, core::displayText(kind, stored));
    QVariant typed;
    switch (kind) {
    case ValueKind::Number:
        // A null number leaves the sort value invalid, so it sorts apart from a stored 0 and
        // before it in ascending order.
        if (!stored.isNull()) typed = stored.toDouble();
        break;
    case ValueKind::Date: {
        const QDate d = core::storedDate(stored);
        if (d.isValid()) typed = d;
        break;
    }
    // Texts and flags both come here. As numbers, "9" sorts before "12", which as texts would be
    // the other way round, and "007" equals "7". An empty text is still a valid sort value, unlike
    // a null number or date.
    default: {
        // A number kept as text (an invoice's number) sorts as a number.
        const QString t = stored.toString().trimmed();
        bool whole = false;
        const qlonglong n = t.toLongLong(&whole);
        typed = whole ? QVariant(n) : QVariant(t);
    }
    }
    row->setData(column, kValueRole, typed);
}

// The key travels as a plain list inside the item's data. The order of the five parts is an
// agreement with keyFromData: change one and the other must follow.
QVariantList keyData(const InvoiceKey& k)
{
    return {k.company, k.year, k.date, k.series, k.number};
}

InvoiceKey keyFromData(const QVariant& v)
{
    const QVariantList l = v.toList();
    // An item without a key gives an empty list here, and so a default key instead of a read past
    // the end.
    if (l.size() < 5) return {};
    return {l[0].toString(), l[1].toString(), l[2].toDate(), l[3].toString(), l[4].toString()};
}

QLineEdit* box(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    ui::limitTyping(e, maxLength);
    return e;
}

QTreeWidget* list(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setHeaderLabels(headers);
    l->setRootIsDecorated(false);
    l->setAllColumnsShowFocus(true);
    l->setUniformRowHeights(true);
    // Nothing is edited in the list: F2 and the other keys are the toolbar's.
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt emits sectionClicked only for clickable sections, and QTreeWidget starts with them off.
    // Sorting is not enabled here, so rows stay where they are until sortItems is called.
    l->header()->setSectionsClickable(true);
    l->header()->setSortIndicatorShown(false);
    return l;
}

// Each caption and control pair takes two grid columns: pair 0 uses columns 0 and 1, pair 2 uses
// columns 4 and 5.
void place(QGridLayout* g, QWidget* frame, int row, int column, const QString& caption, QWidget* w)
{
    auto* l = new QLabel(caption, frame);
    l->setBuddy(w);
    g->addWidget(l, row, column * 2);
    g->addWidget(w, row, column * 2 + 1);
}

}  // namespace

// use_ must be set before build() runs, since it decides which controls exist; it is not changed
// afterwards.
InvoicePanel::InvoicePanel(QWidget* parent, Use use) : QWidget(parent), use_(use)
{
    setObjectName(QStringLiteral("InvoicePanel"));
    build();
}

// Only one of TxtSerDocF and CmbSerDocF is created, and LVFacturi only for OrderInvoicing. The
// others stay null, and the methods below test those pointers rather than use_.
void InvoicePanel::build()
{
    header_ = new QGroupBox(QStringLiteral(" Facturi - antet "), this);
    header_->setObjectName(QStringLiteral("FrameAntet"));
    auto* hv = new QVBoxLayout(header_);
    auto* hg = new QGridLayout;
    TxtDataDocF = box(header_, "TxtDataDocF", 10);
    QWidget* series = nullptr;
    if (use_ == Use::FollowUp) {
        TxtSerDocF = box(header_, "TxtSerDocF", 5);
        TxtSerDocF->setReadOnly(true);
        series = TxtSerDocF;
    } else {
        CmbSerDocF = new QComboBox(header_);
        CmbSerDocF->setObjectName(QStringLiteral("CmbSerDocF"));
        CmbSerDocF->setEditable(false);
        series = CmbSerDocF;
    }
    TxtNrDocF = box(header_, "TxtNrDocF", 10);
    // The number is the series' to give: what it shows is the proposal.
    TxtNrDocF->setReadOnly(true);
    TxtValF = box(header_, "TxtValF", 20);
    TxtTvaF = box(header_, "TxtTvaF", 20);
    TxtTotF = box(header_, "TxtTotF", 20);
    // The invoice's amounts are not typed: loadInvoice and showTotals write them.
    for (QLineEdit* e : {TxtValF, TxtTvaF, TxtTotF}) e->setReadOnly(true);
    TxtDataScF = box(header_, "TxtDataScF", 10);
    TxtCursF = box(header_, "TxtCursF", 15);
    place(hg, header_, 0, 0, QStringLiteral("Data:"), TxtDataDocF);
    place(hg, header_, 0, 1, QStringLiteral("Serie:"), series);
    place(hg, header_, 0, 2, QStringLiteral("Numar:"), TxtNrDocF);
    place(hg, header_, 1, 0, QStringLiteral("Valoare:"), TxtValF);
    place(hg, header_, 1, 1, QStringLiteral("Valoare TVA:"), TxtTvaF);
    place(hg, header_, 1, 2, QStringLiteral("Total factura:"), TxtTotF);
    place(hg, header_, 2, 0, QStringLiteral("Data scadenta:"), TxtDataScF);
    place(hg, header_, 2, 1, QStringLiteral("Curs valutar:"), TxtCursF);
    hv->addLayout(hg);
    if (use_ == Use::OrderInvoicing) {
        // The column order is fixed by number elsewhere: addInvoiceRow fills columns 0 to 9,
        // loadInvoice renews 3 to 9 and showTotals 3 to 5. A column moved here must be moved there
        // too.
        LVFacturi = list(header_, "LVFacturi",
                         {QStringLiteral("Data"), QStringLiteral("Serie"), QStringLiteral("Numar"), QStringLiteral("Valoare"),
                          QStringLiteral("Val. TVA"), QStringLiteral("Total"), QStringLiteral("Plata"),
                          QStringLiteral("Scadenta"), QStringLiteral("Curs"), QStringLiteral("Tiparit")});
        LVFacturi->setAccessibleName(QStringLiteral("Facturile comenzii"));
        hv->addWidget(LVFacturi, 1);
    }

    lines_ = new QGroupBox(QStringLiteral(" Facturi - randuri "), this);
    lines_->setObjectName(QStringLiteral("FrameRanduri"));
    auto* lv = new QVBoxLayout(lines_);
    auto* lg = new QGridLayout;
    TxtNrCrtR = box(lines_, "TxtNrCrtR", 5);
    TxtDenR = box(lines_, "TxtDenR", 50);
    CmbUm = new QComboBox(lines_);
    CmbUm->setObjectName(QStringLiteral("CmbUm"));
    CmbUm->setEditable(true);
    CmbUm->addItems({QStringLiteral("BUC"), QStringLiteral("M"), QStringLiteral("MP")});
    // Qt selects the first item when an empty combo box is filled, so the choice is taken back and
    // a new line starts without a unit.
    CmbUm->setCurrentIndex(-1);
    CmbUm->lineEdit()->setMaxLength(10);
    TxtCantR = box(lines_, "TxtCantR", 20);
    TxtPretR = box(lines_, "TxtPretR", 20);
    TxtValR = box(lines_, "TxtValR", 20);
    TxtCotaR = box(lines_, "TxtCotaR", 10);
    TxtTvaR = box(lines_, "TxtTvaR", 20);
    place(lg, lines_, 0, 0, QStringLiteral("Nr. crt.:"), TxtNrCrtR);
    place(lg, lines_, 0, 1, QStringLiteral("Denumire:"), TxtDenR);
    place(lg, lines_, 0, 2, QStringLiteral("UM:"), CmbUm);
    place(lg, lines_, 1, 0, QStringLiteral("Cantitate:"), TxtCantR);
    place(lg, lines_, 1, 1, QStringLiteral("Pret:"), TxtPretR);
    place(lg, lines_, 1, 2, QStringLiteral("Valoare:"), TxtValR);
    place(lg, lines_, 2, 0, QStringLiteral("Cota TVA:"), TxtCotaR);
    place(lg, lines_, 2, 1, QStringLiteral("Valoare TVA:"), TxtTvaR);
    lv->addLayout(lg);
    // loadInvoice fills these eight columns by number and LVPozitii_ItemClick reads them back into
    // the boxes by the same numbers.
    LVPozitii = list(lines_, "LVPozitii",
                     {QStringLiteral("Nr."), QStringLiteral("Denumire"), QStringLiteral("UM"), QStringLiteral("Cantitate"),
                      QStringLiteral("Pret"), QStringLiteral("Valoare"), QStringLiteral("Cota TVA"),
                      QStringLiteral("Val.TVA")});
    LVPozitii->setAccessibleName(QStringLiteral("Randurile facturii"));
    lv->addWidget(LVPozitii, 1);

    // textChanged fires for setText as well as for typing, so these rules also run while code
    // fills the boxes. The VAT box has no rule of its own, which ends the chain.
    connect(TxtCantR, &QLineEdit::textChanged, this, &InvoicePanel::TxtCantR_Change);
    connect(TxtPretR, &QLineEdit::textChanged, this, &InvoicePanel::TxtPretR_Change);
    connect(TxtValR, &QLineEdit::textChanged, this, &InvoicePanel::TxtValR_Change);
    connect(TxtCotaR, &QLineEdit::textChanged, this, &InvoicePanel::TxtCotaR_Change);
    if (LVFacturi) {
        connect(LVFacturi->header(), &QHeaderView::sectionClicked, this,
                [this](int c) { headerClick(LVFacturi, invoicesSort_, c); });
        // itemClicked comes from the mouse only. When loadInvoice selects the row itself, no
        // second load is started.
        connect(LVFacturi, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
            if (item) emit invoiceClicked(keyFromData(item->data(0, kKeyRole)));
        });
    }
    connect(LVPozitii->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { headerClick(LVPozitii, linesSort_, c); });
    connect(LVPozitii, &QTreeWidget::itemClicked, this, &InvoicePanel::LVPozitii_ItemClick);
    for (QLineEdit* e : {TxtDataDocF, TxtDataScF}) e->installEventFilter(this);
    auto* both = new QHBoxLayout(this);
    both->setContentsMargins(0, 0, 0, 0);
    both->addWidget(header_, 1);
    right_ = new QVBoxLayout;
    right_->addWidget(lines_, 1);
    both->addLayout(right_, 1);
}

void InvoicePanel::placeBelowLines(QWidget* w)
{
    // right_ is kept as a member for this call. The same stretch as the lines frame shares the
    // height between the two, and the layout makes the widget a child of the panel.
    right_->addWidget(w, 1);
}

void InvoicePanel::placeInvoiceList(QWidget* list)
{
    // The cast relies on build() having given header_ a QVBoxLayout as its layout. The list
    // becomes a child of the header frame.
    static_cast<QVBoxLayout*>(header_->layout())->addWidget(list, 1);
}

// ---- The invoices list ----

void InvoicePanel::clearInvoices()
{
    if (LVFacturi) LVFacturi->clear();
    forgetInvoice();
}

void InvoicePanel::showInvoices(const QList<Record>& invoices)
{
    // Runs even without a list of its own, so the loaded invoice is let go in either use.
    clearInvoices();
    if (!LVFacturi) return;
    for (const Record& r : invoices) addInvoiceRow(r);
    // Rows keep the order given until a header has been clicked; after that each new set is sorted
    // by the same column and direction.
    if (invoicesSort_.column >= 0)
        LVFacturi->sortItems(invoicesSort_.column, invoicesSort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void InvoicePanel::addInvoiceRow(const Record& r)
{
    auto* row = new TypedRow(LVFacturi);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    // The check box is drawn only once a state is stored. tickedInvoices reads it from column 0.
    row->setCheckState(0, Qt::Unchecked);
    setCell(row, 0, ValueKind::Date, r.value("data_doc"));
    setCell(row, 1, ValueKind::Text, r.value("serie_doc"));
    setCell(row, 2, ValueKind::Text, r.value("nr_doc"));
    setCell(row, 3, ValueKind::Number, r.value("valoare"));
    setCell(row, 4, ValueKind::Number, r.value("valoare_tva"));
    setCell(row, 5, ValueKind::Number, r.value("total"));
    setCell(row, 6, ValueKind::Flag, r.value("plata"));
    setCell(row, 7, ValueKind::Date, r.value("data_scad"));
    setCell(row, 8, ValueKind::Number, r.value("curs"));
    setCell(row, 9, ValueKind::Flag, r.value("tiparit"));
    // The company and the year are trimmed, while series and number stay exactly as stored. rowOf
    // compares whole keys, so a key built elsewhere must keep the same spacing to find its row.
    const InvoiceKey k{r.value("societate").toString().trimmed(), r.value("ex_fin").toString().trimmed(),
                       core::dateOf(r.value("data_doc")), r.value("serie_doc").toString(),
                       r.value("nr_doc").toString()};
    row->setData(0, kKeyRole, keyData(k));
}

QList<InvoiceKey> InvoicePanel::tickedInvoices() const
{
    QList<InvoiceKey> out;
    if (!LVFacturi) return out;
    for (int i = 0; i < LVFacturi->topLevelItemCount(); ++i)
        if (LVFacturi->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << keyFromData(LVFacturi->topLevelItem(i)->data(0, kKeyRole));
    return out;
}

// Searches by key because sorting moves the rows, so a remembered position would not hold. Null
// means there is no list or no such row, and callers then skip the row.
QTreeWidgetItem* InvoicePanel::rowOf(const InvoiceKey& key) const
{
    if (!LVFacturi) return nullptr;
    for (int i = 0; i < LVFacturi->topLevelItemCount(); ++i)
        if (keyFromData(LVFacturi->topLevelItem(i)->data(0, kKeyRole)) == key) return LVFacturi->topLevelItem(i);
    return nullptr;
}

// The sort state is passed by reference, so the two lists keep separate states. Keys, ticks and
// line numbers are stored in the rows and move with them.
void InvoicePanel::headerClick(QTreeWidget* list, core::SortState& sort, int column)
{
    // One direction per list, turned at every click whatever the column; later loads keep it.
    sort.click(column);
    list->sortItems(column, sort.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// ---- The invoice loaded ----

bool InvoicePanel::loadInvoice(QSqlDatabase conn, const InvoiceKey& key)
{
    // Let go before reading, so a throw or a missing invoice leaves nothing loaded. The header and
    // line boxes keep their old text in that case, as they are emptied only once the invoice is
    // found.
    forgetInvoice();
    std::optional<LoadedInvoice> found = invoicing::loadInvoice(conn, key);
    if (!found) return false;
    Initializare_facturi_antet();
    Initializare_facturi_randuri();
    const Record& h = found->header;
    TxtDataDocF->setText(core::displayText(ValueKind::Date, h.value("data_doc")));
    const QString series = h.value("serie_doc").toString().trimmed();
    if (TxtSerDocF) {
        TxtSerDocF->setText(series);
    } else {
        // A stored series that the list does not offer is added so it can be shown, and it stays
        // in the list afterwards.
        if (CmbSerDocF->findText(series) < 0) CmbSerDocF->addItem(series);
        CmbSerDocF->setCurrentIndex(CmbSerDocF->findText(series));
    }
    TxtNrDocF->setText(h.value("nr_doc").toString().trimmed());
    TxtValF->setText(core::displayText(ValueKind::Number, h.value("valoare")));
    TxtTvaF->setText(core::displayText(ValueKind::Number, h.value("valoare_tva")));
    TxtTotF->setText(core::displayText(ValueKind::Number, h.value("total")));
    TxtDataScF->setText(core::displayText(ValueKind::Date, h.value("data_scad")));
    TxtCursF->setText(core::displayText(ValueKind::Number, h.value("curs")));
    // Its lines were converted at the rate stored: the rate stays while it has any.
    TxtCursF->setReadOnly(!found->lines.isEmpty());
    LVPozitii->clear();
    for (const InvoiceLine& l : found->lines) {
        auto* row = new TypedRow(LVPozitii);
        // Written as a plain number, not through setCell, because LVPozitii_ItemClick turns this
        // text back into the line number.
        row->setText(0, QString::number(l.nr));
        row->setData(0, kValueRole, l.nr);
        setCell(row, 1, ValueKind::Text, l.values.value("denumire"));
        setCell(row, 2, ValueKind::Text, l.values.value("um"));
        setCell(row, 3, ValueKind::Number, l.values.value("cantitate"));
        setCell(row, 4, ValueKind::Number, l.values.value("pret"));
        setCell(row, 5, ValueKind::Number, l.values.value("valoare"));
        setCell(row, 6, ValueKind::Number, l.values.value("cota_tva"));
        setCell(row, 7, ValueKind::Number, l.values.value("valoare_tva"));
    }
    if (linesSort_.column >= 0)
        LVPozitii->sortItems(linesSort_.column, linesSort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Its row shows what is stored now, and is the one selected.
    if (QTreeWidgetItem* row = rowOf(key)) {
        const Record& r = found->header;
        // Columns 0 to 2 show the date, series and number, which belong to the key that found the
        // row, so only the rest is renewed. The row keeps its place even if the sorted column
        // changed.
        setCell(row, 3, ValueKind::Number, r.value("valoare"));
        setCell(row, 4, ValueKind::Number, r.value("valoare_tva"));
        setCell(row, 5, ValueKind::Number, r.value("total"));
        setCell(row, 6, ValueKind::Flag, r.value("plata"));
        setCell(row, 7, ValueKind::Date, r.value("data_scad"));
        setCell(row, 8, ValueKind::Number, r.value("curs"));
        setCell(row, 9, ValueKind::Flag, r.value("tiparit"));
        LVFacturi->setCurrentItem(row);
    }
    // Moved last because h and r refer into found. Until here loaded_ is empty, so an error on the
    // way leaves no half-shown invoice marked as loaded.
    loaded_ = std::move(found);
    return true;
}

// The rate is opened again because only a loaded invoice with lines locks it. The texts of the
// header and line boxes are left alone.
void InvoicePanel::forgetInvoice()
{
    loaded_.reset();
    LVPozitii->clear();
    TxtCursF->setReadOnly(false);
    forgetLine();
}

// Amounts come in cents and are divided only for display: 12345 becomes 123.45. The row and the
// boxes are renewed independently, as the invoice may be listed without being the one loaded.
// loaded_ itself keeps the totals it was read with.
void InvoicePanel::showTotals(const InvoiceKey& key, const Totals& totals)
{
    const QString value = core::numberToText(double(totals.valueCents) / 100);
    const QString vat = core::numberToText(double(totals.vatCents) / 100);
    const QString total = core::numberToText(double(totals.totalCents()) / 100);
    if (QTreeWidgetItem* row = rowOf(key)) {
        setCell(row, 3, ValueKind::Number, double(totals.valueCents) / 100);
        setCell(row, 4, ValueKind::Number, double(totals.vatCents) / 100);
        setCell(row, 5, ValueKind::Number, double(totals.totalCents()) / 100);
    }
    if (loaded_ && loaded_->key == key) {
        TxtValF->setText(value);
        TxtTvaF->setText(vat);
        TxtTotF->setText(total);
    }
}

// ---- Lines ----

void InvoicePanel::LVPozitii_ItemClick(QTreeWidgetItem* item)
{
    if (!item || !loaded_) return;
    const int nr = item->text(0).toInt();
    // The previous line is dropped first, so if the number is not among the loaded lines nothing
    // counts as picked and the boxes stay as they were.
    forgetLine();
    for (const InvoiceLine& l : loaded_->lines)
        if (l.nr == nr) {
            lineNr_ = nr;
            line_ = l.values;
        }
    if (!lineNr_) return;
    // Quantity and price first: the value and the VAT they renew are then written as stored.
    TxtNrCrtR->setText(item->text(0));
    TxtDenR->setText(item->text(1));
    CmbUm->setEditText(item->text(2));
    TxtCantR->setText(item->text(3));
    TxtPretR->setText(item->text(4));
    // Writing the value and then the rate renews the VAT each time, so the stored VAT must be
    // written after both.
    TxtValR->setText(item->text(5));
    TxtCotaR->setText(item->text(6));
    TxtTvaR->setText(item->text(7));
    emit linePicked();
}

// Drops only the stored values kept for comparison; what is typed in the line boxes stays.
void InvoicePanel::forgetLine()
{
    lineNr_.reset();
    line_.clear();
}

void InvoicePanel::TxtCantR_Change()
{
    // Setting the value starts TxtValR_Change, so one change of quantity renews the value and then
    // the VAT. If the value's text comes out the same, Qt sends no signal and the VAT stays as it
    // is.
    TxtValR->setText(lineValue(TxtCantR->text(), TxtPretR->text()));
}

void InvoicePanel::TxtPretR_Change()
{
    TxtCantR_Change();
}

void InvoicePanel::TxtValR_Change()
{
    // A value typed by hand also passes here, and it lasts until the quantity or the price changes
    // again.
    TxtTvaR->setText(lineVat(TxtValR->text(), TxtCotaR->text()));
}

void InvoicePanel::TxtCotaR_Change()
{
    TxtValR_Change();
}

TypedLine InvoicePanel::typedLine() const
{
    // The texts are handed over as typed, without parsing. Their order must match the fields of
    // TypedLine.
    return {TxtNrCrtR->text(), TxtDenR->text(), CmbUm->currentText(), TxtCantR->text(), TxtPretR->text(),
            TxtValR->text(),   TxtCotaR->text(), TxtTvaR->text()};
}

QDate InvoicePanel::typedDate() const
{
    return core::parseDate(TxtDataDocF->text().trimmed()).value_or(QDate());
}

QDate InvoicePanel::typedDue() const
{
    return core::parseDate(TxtDataScF->text().trimmed()).value_or(QDate());
}

// The currency rate and the VAT rate are read from their boxes, so both must be filled before this
// call; emptying the line boxes afterwards would lose the proposal.
void InvoicePanel::proposeFirstLine(const QString& name, const QString& quantity, const QString& value)
{
    TxtNrCrtR->setText(QStringLiteral("1"));
    TxtDenR->setText(name);
    CmbUm->setEditText(QStringLiteral("BUC"));
    TxtCantR->setText(quantity);
    const double q = core::leadingNumber(quantity);
    // An order of quantity 0 has no unit price: the user types it.
    if (q == 0) return;
    const OrderLine l =
        orderLine(core::leadingNumber(value), q, core::leadingNumber(TxtCursF->text()), core::leadingNumber(TxtCotaR->text()));
    // Price, value, VAT, in this order: each write sets off the typing rules for the boxes after
    // it, and the next write replaces their result with the one from orderLine.
    TxtPretR->setText(core::numberToText(l.price));
    TxtValR->setText(core::numberToText(l.value));
    TxtTvaR->setText(core::numberToText(l.vat));
}

void InvoicePanel::Initializare_facturi_antet()
{
    for (QLineEdit* e : {TxtDataDocF, TxtNrDocF, TxtValF, TxtTvaF, TxtTotF, TxtDataScF}) e->clear();
    if (TxtSerDocF) TxtSerDocF->clear();
    // Only the text is reset. Whether the rate can be typed is set by loadInvoice and
    // forgetInvoice.
    TxtCursF->setText(QStringLiteral("1"));
}

void InvoicePanel::Initializare_facturi_randuri()
{
    TxtNrCrtR->clear();
    CmbUm->setCurrentIndex(-1);
    CmbUm->setEditText(QString());
    // Clearing a box also runs its rule, which may write into the value or the VAT. Those two are
    // therefore cleared after the boxes they depend on, with the VAT last.
    for (QLineEdit* e : {TxtDenR, TxtCantR, TxtPretR, TxtValR, TxtCotaR, TxtTvaR}) e->clear();
    forgetLine();
}

// ---- Date boxes ----

bool InvoicePanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == TxtDataDocF || watched == TxtDataScF) && widgets::isLeave(event)) {
        // Checked once the focus has settled, so the message does not fight the focus change.
        QPointer<QLineEdit> left = static_cast<QLineEdit*>(watched);
        // The box is held by a QPointer in case it is destroyed before the timer fires, and with
        // this as context the call is dropped if the panel is gone.
        QTimer::singleShot(0, this, [this, left] {
            if (left) dateBoxLeft(left);
        });
    }
    // The event is only watched, not consumed, so the box still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void InvoicePanel::dateBoxLeft(QLineEdit* box)
{
    // An empty box is accepted, and typedDate and typedDue then give an invalid date.
    if (box->text().trimmed().isEmpty() || core::isDate(box->text().trimmed())) return;
    ui::message(kBadDate, ui::Icon::Critical, kDateTitle, ui::Buttons::Ok, window());
    box->setText(core::dateToText(QDate::currentDate()));
    box->setFocus();
    // Today's date is selected whole, so the next key typed replaces it.
    box->selectAll();
    // Sent last, when the box already holds today's date and the focus has been asked back.
    emit badDate();
}

}  // namespace invoicing
