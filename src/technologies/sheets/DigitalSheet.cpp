/*
 * Adds finishing labour to the offset sheet's behaviour, through a dialog where operations are
 * chosen and priced for a number of pieces. The dialog edits its own copy of the finishing, and
 * the part takes it over only when the user leaves by the exit button. From then on the part's
 * finishing_ is the source: its total goes into the TxtManFin box, whose change reprices the
 * sheet, and on saving it supplies both the man_fin column and the separate finishing row. Showing
 * a document, resetting and loading each renew part of this state after the offset part has done
 * its own.
 */
#include "technologies/sheets/DigitalSheet.h"

#include "core/Numbers.h"
#include "platform/Prompter.h"
#include "schema/Catalogue.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"
#include "widgets/EnterAsTab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace technologies {

namespace {

constexpr int kRows = pricing::digital::kFinishingRows;

}  // namespace

// ---- The finishing dialog ----

FinishingDialog::FinishingDialog(Side side, std::vector<digital::Operation> operations, const digital::Finishing& held,
                                 QWidget* parent)
    : QDialog(parent), operations_(std::move(operations)), f_(held)
{
    setObjectName(side == Side::Offer ? QStringLiteral("frmManopera_finisare_oferte")
                                      : QStringLiteral("frmManopera_finisare"));
    setWindowTitle(QStringLiteral("Manopera finisare"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral(" Manopera finisare "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    TxtBuc = numberBox(frame, "TxtBuc", 10);
    auto* pieces = new QLabel(QStringLiteral("Nr. bucati:"), frame);
    pieces->setObjectName(QStringLiteral("Label1"));
    pieces->setBuddy(TxtBuc);
    g->addWidget(pieces, 0, 0);
    g->addWidget(TxtBuc, 0, 1);
    auto* name = new QLabel(QStringLiteral("Operatie de finisare"), frame);
    name->setObjectName(QStringLiteral("Label2"));
    auto* price = new QLabel(QStringLiteral("Pret manopera"), frame);
    price->setObjectName(QStringLiteral("Label3"));
    g->addWidget(name, 1, 0);
    g->addWidget(price, 1, 1);
    for (int i = 1; i <= kRows; ++i) {
        QComboBox* op = choice(frame, QStringLiteral("CmbFin_%1").arg(i));
        op->setAccessibleName(QStringLiteral("Operatie de finisare %1").arg(i));
        op->setMinimumContentsLength(20);  // a name's length
        op->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        op->addItem(QString());
        // The name is what the user sees; the code travels as the item's data, and CmbFin_Click
        // finds the operation by it.
        for (const digital::Operation& o : operations_) op->addItem(o.name, o.code);
        choose(op, f_.rows[i - 1].code);
        QLineEdit* p = shownBox(frame, QStringLiteral("TxtFin_%1").arg(i).toLatin1().constData());
        p->setAccessibleName(QStringLiteral("Pret manopera %1").arg(i));
        // The price held with the row is shown, not the operation's present one, so opening the
        // dialog reprices nothing.
        setNumber(p, f_.rows[i - 1].price);
        g->addWidget(op, i + 1, 0);
        g->addWidget(p, i + 1, 1);
        // activated comes only from the user's choice, so filling the list or clearing it from
        // code does not price the row again.
        connect(op, &QComboBox::activated, this, [this, i] { CmbFin_Click(i); });
    }
    TxtManFin = shownBox(frame, "TxtManFin");
    auto* total = new QLabel(QStringLiteral("Manopera:"), frame);
    total->setBuddy(TxtManFin);
    g->addWidget(total, kRows + 2, 0, Qt::AlignRight);
    g->addWidget(TxtManFin, kRows + 2, 1);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 1);
    layout->addWidget(frame);
    auto* exit = new QPushButton(QStringLiteral("Iesire manopera finisare"), this);
    exit->setObjectName(QStringLiteral("CmdIesire"));
    exit->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    layout->addLayout(bottom);

    // Set before the connections below are made, so showing the held pieces does not count as
    // typing and clear the rows.
    setNumber(TxtBuc, f_.pieces);
    Calcul_TxtManFin();
    // The pieces as typed price the next choices (more decimals than stored are refused on save,
    // never rounded); typing other pieces lets go of the rows.
    connect(TxtBuc, &QLineEdit::textChanged, this, [this] { f_.pieces = value(TxtBuc); });
    // textEdited is emitted for typing only, while textChanged above also follows changes made
    // from code.
    connect(TxtBuc, &QLineEdit::textEdited, this, &FinishingDialog::TxtBuc_Change);
    connect(exit, &QPushButton::clicked, this, &FinishingDialog::CmdIesire_Click);
    EnterAsTab::install(this);
}

// Rows count from 1 here and in the object names, but from 0 in f_.rows: TxtFin_1 shows
// f_.rows[0].
QLineEdit* FinishingDialog::price(int row) const
{
    return findChild<QLineEdit*>(QStringLiteral("TxtFin_%1").arg(row));
}

QComboBox* FinishingDialog::operation(int row) const
{
    return findChild<QComboBox*>(QStringLiteral("CmbFin_%1").arg(row));
}

// A row's price is fixed from the pieces at the moment its operation is chosen, so other pieces
// would leave every price out of date. All rows go back to the blank first entry and have to be
// chosen again. The pieces are not read here, so it does not matter which of the two signals
// arrives first.
void FinishingDialog::TxtBuc_Change()
{
    for (int i = 1; i <= kRows; ++i) {
        operation(i)->setCurrentIndex(0);
        f_.rows[i - 1] = {};
        setNumber(price(i), 0);
    }
    Calcul_TxtManFin();
}

void FinishingDialog::CmbFin_Click(int row)
{
    digital::FinishingRow& r = f_.rows[row - 1];
    // Emptied first, so the blank entry, or a code no longer among the operations, leaves the row
    // without code and price.
    r = {};
    const QString code = operation(row)->currentData().toString();
    for (const digital::Operation& o : operations_)
        if (!code.isEmpty() && o.code == code) r = {code, pricing::digital::finishingRow(f_.pieces, o.price)};
    setNumber(price(row), r.price);
    Calcul_TxtManFin();
}

void FinishingDialog::Calcul_TxtManFin()
{
    setNumber(TxtManFin, f_.total());
}

void FinishingDialog::CmdIesire_Click()
{
    // CmdManFin_Click looks at this mark and not at the dialog's result; closing the window any
    // other way drops the changes.
    left_ = true;
    accept();
}

// ---- The sheet's part ----

DigitalPart::DigitalPart() : OffsetPart(offset::digitalTables(), QStringLiteral("Oferte_TIP_dig"))
{
    // The finishing labour, in its own box: the finishing rows' total, written with them.
    TxtManFin = box({"TxtManFin", "Manopera:", QString(), FieldKind::Shown, 0, 0, 0, Place::Part});
}

QWidget* DigitalPart::build(SheetHost& host, QWidget* parent)
{
    QWidget* w = OffsetPart::build(host, parent);
    // Kept so that the finishing dialog can later open over the sheet's window.
    window_ = parent;
    auto* finishing = new QGroupBox(QStringLiteral(" Manopera finisare "), w);
    finishing->setObjectName(QStringLiteral("FrameManFin"));
    auto* f = new QHBoxLayout(finishing);
    auto* open = new QPushButton(QStringLiteral("Calcul manopera finisare"), finishing);
    open->setObjectName(QStringLiteral("CmdManFin"));
    open->setAutoDefault(false);
    auto* total = new QLabel(QStringLiteral("Manopera:"), finishing);
    total->setBuddy(TxtManFin);
    f->addWidget(open);
    f->addStretch();
    f->addWidget(total);
    f->addWidget(TxtManFin);
    // The cast is unchecked: it relies on OffsetPart::build laying its widget out in a grid, with
    // row 8 free for this frame.
    static_cast<QGridLayout*>(w->layout())->addWidget(finishing, 8, 0, 1, 6);
    QObject::connect(open, &QPushButton::clicked, open, [this] { CmdManFin_Click(); });
    // Any change of the total reprices the sheet, except while the host fills it. The box is also
    // the connection's context, so the connection ends with it.
    QObject::connect(TxtManFin, &QLineEdit::textChanged, TxtManFin, [this] {
        if (!host_->filling()) host_->priceChanged();
    });
    return w;
}

std::vector<double> DigitalPart::terms() const
{
    std::vector<double> t = OffsetPart::terms();
    // Added to the price, not taken off: finishing rows of 12 and 8 append 20 to the offset terms.
    t.push_back(value(TxtManFin));
    return t;
}

// ---- Finishing ----

void DigitalPart::load()
{
    OffsetPart::load();
    // Cleared before the read, so a failure leaves no operations of another company or year to
    // choose from.
    operations_.clear();
    guarded([&] { operations_ = digital::operations(db::connection(), host_->scope()); });
}

void DigitalPart::CmdManFin_Click()
{
    FinishingDialog dialog(host_->request().side, operations_, finishing_, window_ ? window_->window() : nullptr);
    ui::modal(dialog);
    if (!dialog.left()) return;
    // Has to be taken over before the total is shown, since showFinishingTotal() reads it from
    // here.
    finishing_ = dialog.finishing();
    showFinishingTotal();
}

void DigitalPart::showFinishingTotal()
{
    // Written only when it differs, so an unchanged total does not set off another repricing. A
    // box holding 45 over rows of 30 and 10 becomes 40.
    if (value(TxtManFin) != finishing_.total()) setNumber(TxtManFin, finishing_.total());
}

FurtherRows DigitalPart::furtherRows() const
{
    // No finishing, no row.
    if (finishing_ == digital::Finishing{}) return {};
    // Worked out now and captured by value: a refusal comes before the returned function is run,
    // and later changes to the sheet cannot alter what it inserts.
    const Record columns = digital::finishingColumns(finishing_, QStringLiteral("CmdManFin"));
    return [columns](QSqlDatabase conn, Side side, const DocumentKey& key) {
        digital::insertFinishing(conn, side, key, columns);
    };
}

// ---- Reset, stored rows and saving ----

void DigitalPart::reset()
{
    OffsetPart::reset();
    // The finishing rows are not a field of the sheet, so the offset reset cannot empty them; left
    // behind, they would be saved with the next document.
    finishing_ = {};
}

void DigitalPart::show(const Record& r)
{
    OffsetPart::show(r);
    // The field was declared without a column, so its text is filled by hand. The stored total is
    // shown as it stands, even if the rows add up to something else, until normalise() runs.
    TxtManFin->setText(values::toText(*rowTable().column(QStringLiteral("man_fin")), r.value(QStringLiteral("man_fin"))));
    finishing_ = {};
    guarded([&] { finishing_ = digital::loadFinishing(db::connection(), host_->request().side, host_->request().key); });
}

void DigitalPart::normalise()
{
    OffsetPart::normalise();
    // The finishing labour saved is the rows' total; a row stored apart from its rows is put right
    // here, and the sheet's price with it.
    showFinishingTotal();
}

Record DigitalPart::row() const
{
    Record r = OffsetPart::row();
    // The finishing rows are checked with the row: a value that does not fit is said before
    // anything is written.
    const Record finishing = digital::finishingColumns(finishing_, QStringLiteral("CmdManFin"));
    // Taken from the same computed columns as the finishing row, so both store the same total
    // whatever the box shows.
    r.insert("man_fin", finishing.value(QStringLiteral("man_fin")));
    return r;
}

documents::TechnologySheet* digitalSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("TIPd")), link,
                          std::make_unique<DigitalPart>(), parent);
}

}  // namespace technologies
