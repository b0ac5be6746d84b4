/*
 * Builds a technology's pricing sheet, fills it for one document, recomputes its prices as boxes
 * change, and saves or deletes its row. Typed values travel through Qt signals: a changed box runs
 * a calculation slot, which ends in Calcul_TxtTehPretf, where the part's terms and the common
 * block's labour become the computed and final price. While a document is being filled in,
 * filling_ silences those slots so that saved prices stand. A save reads the boxes back into a
 * record, the part's columns first and the common ones after, and writes it against shown_, the
 * state last read or written. present must run before a save or a deletion, since it sets the key,
 * the scope and shown_ that both rely on.
 */
#include "technologies/sheets/SheetFrame.h"

#include "core/Numbers.h"
#include "core/Session.h"
#include "crm/ClientRules.h"
#include "documents/DocumentChanges.h"
#include "platform/Prompter.h"
#include "reports/DocumentRequests.h"
#include "schema/Catalogue.h"
#include "technologies/pricing/SheetPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/Fields.h"
#include "widgets/EnterAsTab.h"
#include "widgets/ErrorBox.h"
#include "widgets/Refusal.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace technologies {

namespace {

const QString kNullFields = QStringLiteral("Informatii nule, nu se poate face salvarea!");
const QString kSaveFailed = QStringLiteral("Informatii incorecte, nu se poate face actualizarea!");
const QString kDeleteQuestion = QStringLiteral("Sigur doriti stergerea tehnologiei?:");
const QString kDeleteTitle = QStringLiteral("CRM Stergere inregistrari");
const QString kDeleteFailed = QStringLiteral("Eroare stergere");
const QString kTooLong = QStringLiteral("Atentie! Durata de executie este prea mare.");
const QString kTooShort = QStringLiteral("Atentie! Durata de executie este prea mica.");

// The common block's boxes, declared as the parts declare theirs; the frame lays them out in its
// own blocks.
const std::vector<Field> kLabour = {{"TxtTehManSup", "Pret manopera suplim.:", "sup_val"},
                                    {"TxtTehMac", "Pret machetare:", "pret_mac"}};
// The third box is worked out from the first two by subcontractedChanged but stays open to typing.
// A value typed there counts in the price until the supplier's price or the percent changes, which
// writes over it.
const std::vector<Field> kSubcontracted = {{"TxtTehManTertPret", "Pret:", "man_tert_pret"},
                                           {"TxtTehManTertProc", "Adaos - procent:", "man_tert_proc", FieldKind::Number, 6},
                                           {"TxtTehManTert", "Pret manopera terti:", "man_tert"}};
// The names here are also the keys by which showCommon and commonRow match a box to its column, so
// a renamed box or column has to change in this table and wherever the code names it in a literal.
const std::vector<Field> kMaterial = {{"TxtTehMatFurn", "Pret unitar furnizor:", "mat_furn"},
                                      {"TxtTehMatPr", "Adaos - procent:", "mat_proc", FieldKind::Number, 6},
                                      {"TxtTehMatVal", "   - valoare:", "mat_val"}};

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

QString sideWord(Side side)
{
    return side == Side::Offer ? QStringLiteral("Oferta") : QStringLiteral("Comanda");
}

}  // namespace

// The technology and the link are kept by reference and must outlive the sheet, while the part is
// owned by it. The part has to be moved in before build runs, because build asks it for its
// widget.
SheetFrame::SheetFrame(Side side, const Technology& technology, documents::RegisterLink& link,
                       std::unique_ptr<SheetPart> part, QWidget* parent)
    : documents::TechnologySheet(parent), side_(side), technology_(technology), link_(link), part_(std::move(part))
{
    setObjectName(documents::sheetName(side, technology));
    build();
}

SheetFrame::~SheetFrame() = default;

// Searches the whole widget tree by object name and gives nullptr when the block holding the box
// was not built. Callers either test the result or first make sure that the technology has a
// common block.
QLineEdit* SheetFrame::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

void SheetFrame::build()
{
    auto* layout = new QVBoxLayout(this);
    TbCom = widgets::standardToolbar(this, QStringLiteral("TbCom"));
    widgets::addCopyKey(TbCom);
    // The lambda keeps only the pointer k, which stays valid because it points at a string
    // literal. Adaugare, Imprimare and Calculator have no branch of their own in
    // TbCom_ButtonClick, so here they just end the showing.
    for (const char* k : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare", "Calculator"})
        connect(TbCom->findChild<QAction*>(QLatin1String(k)), &QAction::triggered, this,
                [this, k] { TbCom_ButtonClick(QLatin1String(k)); });
    layout->addWidget(TbCom);

    auto* body = new QHBoxLayout;
    auto* own = new QGroupBox(technology_.sheetCaption(), this);
    own->setObjectName(technology_.frameName);
    auto* ownLayout = new QVBoxLayout(own);
    // The part receives the frame as its host while the frame is still under construction: no
    // document is set yet, and the common boxes do not exist until the lines below. It can keep
    // the reference but should not ask for the scope, request or prices here.
    ownLayout->addWidget(part_->build(*this, own));
    ownLayout->addStretch();
    body->addWidget(own, 3);

    auto* common = new QVBoxLayout;
    auto frame = [this, common](const char* name, const QString& caption) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QLatin1String(name));
        auto* g = new QGridLayout(f);
        common->addWidget(f);
        return std::pair{f, g};
    };
    // Lays the boxes out one per row from the given row on. The material block starts at 1 because
    // its tick box takes row 0; the labour blocks start at 0.
    auto addBoxes = [](QGroupBox* f, QGridLayout* g, const auto& boxes, int row) {
        for (const Field& b : boxes) {
            QLineEdit* e = numberBox(f, b.name.toLatin1().constData(), b.length);
            g->addWidget(label(f, b.caption, e), row, 0);
            g->addWidget(e, row++, 1);
        }
        return row;
    };
    // A technology that carries only the final prices gets none of the other blocks.
    if (technology_.hasCommonBlock()) {
        {
            auto [f, g] = frame("FrameTehMat", QStringLiteral(" Procurare materiale "));
            CkTehMat = new QCheckBox(QStringLiteral("Procurare material"), f);
            CkTehMat->setObjectName(QStringLiteral("CkTehMat"));
            g->addWidget(CkTehMat, 0, 0, 1, 2);
            addBoxes(f, g, kMaterial, 1);
            // The value is a result of Calcul_TxtTehMatVal. Disabling the box stops typing, not
            // setText, so the calculation can still write it.
            box("TxtTehMatVal")->setEnabled(false);
            // A technology that procures nothing still gets the block, greyed out. Its boxes
            // therefore exist, and code that looks them up by name finds them.
            f->setEnabled(technology_.procures());
        }
        {
            auto [f, g] = frame("Frame2", QStringLiteral(" Manopere "));
            addBoxes(f, g, kLabour, 0);
        }
        {
            auto [f, g] = frame("Frame3", QStringLiteral(" Manopere terti "));
            addBoxes(f, g, kSubcontracted, 0);
        }
        {
            auto [f, g] = frame("FrameEchip", QStringLiteral(" Echipament  "));
            CmbEchip = new QComboBox(f);
            CmbEchip->setObjectName(QStringLiteral("CmbEchip"));
            g->addWidget(label(f, QStringLiteral("Echipament:"), CmbEchip), 0, 0);
            g->addWidget(CmbEchip, 0, 1);
            QLineEdit* hours = numberBox(f, "TxtTehOre", 5);
            g->addWidget(label(f, QStringLiteral("Nr. ore:"), hours), 1, 0);
            g->addWidget(hours, 1, 1);
        }
    }
    {
        auto [f, g] = frame("FrameTehPret", QStringLiteral(" Preturi finale "));
        QLineEdit* computed = shownBox(f, "TxtTehPret");
        g->addWidget(label(f, QStringLiteral("Pret (calculat):"), computed), 0, 0);
        g->addWidget(computed, 0, 1);
        QLineEdit* correction = numberBox(f, "TxtTehPretc", 12);
        g->addWidget(label(f, QStringLiteral("Corectie pret:"), correction), 1, 0);
        g->addWidget(correction, 1, 1);
        QLineEdit* final = numberBox(f, "TxtTehPretf", 12);
        g->addWidget(label(f, QStringLiteral("Pret final:"), final), 2, 0);
        g->addWidget(final, 2, 1);
    }
    auto* buttons = new QHBoxLayout;
    auto* init = new QPushButton(QStringLiteral("Initializare campuri"), this);
    init->setObjectName(QStringLiteral("CmdInit"));
    auto* exit = new QPushButton(QStringLiteral("Iesire tehnologie"), this);
    exit->setObjectName(QStringLiteral("CmdIesire"));
    buttons->addWidget(init);
    buttons->addWidget(exit);
    common->addLayout(buttons);
    common->addStretch();
    body->addLayout(common, 2);
    layout->addLayout(body);

    connect(init, &QPushButton::clicked, this, &SheetFrame::CmdInit_Click);
    connect(exit, &QPushButton::clicked, this, &SheetFrame::CmdIesire_Click);
    // The final price box has no such connection: a final price typed by hand stands until the
    // next recalculation writes over it.
    connect(box("TxtTehPretc"), &QLineEdit::textChanged, this, [this] { Calcul_TxtTehPretf(); });
    if (technology_.hasCommonBlock()) {
        // activated comes from the user's choice and not from setCurrentIndex. Code that selects
        // an entry itself must therefore set equipment_ too, as showCommon and
        // Initializare_TEH_campuri_comune do.
        connect(CmbEchip, &QComboBox::activated, this, [this] { CmbEchip_Click(); });
        for (const char* name : {"TxtTehManSup", "TxtTehMac", "TxtTehManTert"})
            connect(box(name), &QLineEdit::textChanged, this, [this] { Calcul_TxtTehPretf(); });
        for (const char* name : {"TxtTehManTertPret", "TxtTehManTertProc"})
            connect(box(name), &QLineEdit::textChanged, this, [this] { subcontractedChanged(); });
        connect(CkTehMat, &QCheckBox::toggled, this, [this] { CkTehMat_Click(); });
        connect(box("TxtTehMatFurn"), &QLineEdit::textChanged, this, [this] { Calcul_TxtTehMatVal(); });
        // A percent typed while the block is unticked does not revalue the material; the
        // supplier's price above has no such condition.
        connect(box("TxtTehMatPr"), &QLineEdit::textChanged, this, [this] {
            if (CkTehMat->isChecked()) Calcul_TxtTehMatVal();
        });
        // The floor waits until the box is left. Applied at each keystroke with a floor of 10, it
        // would turn the first digit of 15 into 10 before the second could be typed.
        connect(box("TxtTehMatPr"), &QLineEdit::editingFinished, this, &SheetFrame::TxtTehMatPr_LostFocus);
    }
    EnterAsTab::install(this);
}

// ---- Showing a document ----

void SheetFrame::present(const documents::SheetRequest& request)
{
    request_ = request;
    scope_ = request.key.scope();
    setWindowTitle(QStringLiteral("%1 - %2 nr. %3 din %4")
                       .arg(technology_.name, sideWord(side_))
                       .arg(request.key.number)
                       .arg(request.key.date.toString(QStringLiteral("dd.MM.yyyy"))));
    // Starts as a document with no stored row, so if a read below fails, the sheet does not keep
    // the row of the document shown before.
    shown_ = {request.header, std::nullopt, {}};
    try {
        // The lists are read again for every document shown: an entry added in an editor since
        // is offered.
        if (CmbEchip) {
            // Each entry carries the equipment code as its data. The empty entry stays at index 0,
            // which the rest of the class uses to mean no equipment.
            CmbEchip->clear();
            CmbEchip->addItem(QString());  // none
            for (const Equipment& e : equipment(db::connection(), scope_)) CmbEchip->addItem(e.name, e.code);
        }
        part_->load();
        shown_ = loadShown(db::connection(), side_, technology_, request.key, request.header);
        floor_ = 0;
        // A user whose agent has no floor set gets 0, which lets through any mark-up that is not
        // negative.
        if (technology_.procures()) {
            const crm::AgentMark mark = crm::userMark(db::connection(), scope_, Module1::Utilizator_curent);
            floor_ = markupFloor(db::connection(), scope_, mark.code).value_or(0);
        }
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    const std::optional<Record>& stored = shown_.row;
    // Each setText below fires textChanged. Without this flag the slots would recompute from
    // half-filled boxes and replace the saved prices, and setting the tick would zero the material
    // block.
    filling_ = true;
    if (stored) {
        part_->show(*stored);
        showCommon(*stored);
    } else {
        // Both blocks are cleared before the client's terms go in, so the terms are not wiped by
        // the reset that follows a new row.
        Initializare_TEH_campuri_comune();
        part_->reset();
        part_->startClient(request.terms);
    }
    filling_ = false;
    // Has to come after the flag is lowered, since the calculation returns at once while filling.
    // A stored row skips it and keeps its saved prices.
    if (!stored) Calcul_TxtTehPretf();
    // A failure left from the previous document would otherwise keep this one open at its first
    // toolbar key.
    failed_ = false;
    // A validated document is shown, not changed.
    for (const char* k : {"Stergere", "Salvare"}) TbCom->findChild<QAction*>(QLatin1String(k))->setEnabled(!request.validated);
}

void SheetFrame::showCommon(const Record& r)
{
    const db::TableDef* table = schema::table(documents::rowTable(side_, technology_));
    auto text = [&](const QString& column) {
        const db::ColumnDef* c = table->column(column);
        // A column the table does not have gives empty text instead of a failure.
        return c ? values::toText(*c, r.value(column)) : QString();
    };
    box("TxtTehPret")->setText(text(QStringLiteral("pret")));
    box("TxtTehPretc")->setText(text(QStringLiteral("cor_pret")));
    box("TxtTehPretf")->setText(text(technology_.finalPrice));
    if (!technology_.hasCommonBlock()) return;
    for (const auto* boxes : {&kLabour, &kSubcontracted})
        for (const Field& b : *boxes) box(b.name)->setText(text(b.column));
    if (technology_.procures()) {
        // Any stored value other than "1" shows as unticked. The material boxes are filled either
        // way, so the values of an unticked block are shown as saved.
        CkTehMat->setChecked(text(QStringLiteral("mat_tip")) == QLatin1String("1"));
        for (const Field& b : kMaterial) box(b.name)->setText(text(b.column));
    }
    box("TxtTehOre")->setText(text(QStringLiteral("nr_ore")));
    // Trimmed so that a code stored with padding still matches the list entry's data.
    equipment_ = r.value(QStringLiteral("echip")).toString().trimmed();
    // findData gives -1 for a code that is no longer listed, and max turns that into the empty
    // entry. equipment_ still holds the stored code, so saving without a new choice writes it back
    // instead of clearing it.
    CmbEchip->setCurrentIndex(std::max(0, CmbEchip->findData(equipment_)));
}

// ---- The common block ----

void SheetFrame::Initializare_TEH_campuri_comune()
{
    // Outside present these changes fire the calculation slots one after another, with some boxes
    // cleared and others not. Callers therefore finish with Calcul_TxtTehPretf once everything is
    // zero.
    if (CkTehMat) CkTehMat->setChecked(false);
    for (const char* name : {"TxtTehMatFurn", "TxtTehMatPr", "TxtTehMatVal", "TxtTehManSup", "TxtTehMac",
                             "TxtTehManTertPret", "TxtTehManTertProc", "TxtTehManTert", "TxtTehPret", "TxtTehPretc",
                             "TxtTehPretf", "TxtTehOre"})
        if (QLineEdit* b = box(name)) b->setText(QStringLiteral("0"));
    // An emptied choice names no equipment.
    if (CmbEchip) CmbEchip->setCurrentIndex(0);
    // setCurrentIndex does not run CmbEchip_Click, so the code is cleared by hand; otherwise a
    // save would store the equipment chosen earlier.
    equipment_.clear();
}

void SheetFrame::CmbEchip_Click()
{
    // The entry chosen, by its own code: two machines may share a name.
    equipment_ = CmbEchip->currentData().toString();
}

void SheetFrame::CkTehMat_Click()
{
    // A stored row sets the tick before its material values; going on here would zero and reprice
    // the block in the middle of showing it.
    if (filling_) return;
    // Ticked or not, the block starts again; ticked, it proposes the agent's least mark-up.
    for (const char* name : {"TxtTehMatPr", "TxtTehMatFurn", "TxtTehMatVal"}) box(name)->setText(QStringLiteral("0"));
    if (CkTehMat->isChecked()) setNumber(box("TxtTehMatPr"), floor_);
    Calcul_TxtTehMatVal();
}

void SheetFrame::TxtTehMatPr_LostFocus()
{
    // The box itself rises to the agent's floor, so the value priced is the mark-up shown.
    if (!technology_.procures() || value(box("TxtTehMatPr")) >= floor_) return;
    // With a floor of 10, a typed 4 becomes 10, while 10 and 15 are left alone. The explicit call
    // below is needed because the box's own signal revalues the material only while the block is
    // ticked.
    setNumber(box("TxtTehMatPr"), floor_);
    Calcul_TxtTehMatVal();
}

void SheetFrame::Calcul_TxtTehMatVal()
{
    if (filling_ || !technology_.procures()) return;
    // The quantity comes from the part, which is why a change of quantity also ends up here,
    // through quantityChanged. Nothing listens to the value box, so the final price has to be
    // asked for explicitly afterwards.
    setNumber(box("TxtTehMatVal"), pricing::materialValue(value(box("TxtTehMatPr")), value(box("TxtTehMatFurn")),
                                                          part_->procuredQuantity()));
    Calcul_TxtTehPretf();
}

void SheetFrame::dropProcurement()
{
    // Unticking clears the block (CkTehMat_Click); an unticked block is left as it is.
    if (CkTehMat) CkTehMat->setChecked(false);
}

double SheetFrame::materialValue() const
{
    // Calcul_TxtTehPretf does not add this value itself: it enters the price only when the part
    // returns it among its terms.
    return technology_.procures() ? value(box("TxtTehMatVal")) : 0;
}

void SheetFrame::subcontractedChanged()
{
    if (filling_) return;
    // Writing the result is enough to reprice the sheet, because this box's textChanged is
    // connected to Calcul_TxtTehPretf. If the result equals the text already there, no signal
    // fires and the price needs no change.
    setNumber(box("TxtTehManTert"), pricing::subcontracted(value(box("TxtTehManTertPret")), value(box("TxtTehManTertProc"))));
}

void SheetFrame::Calcul_TxtTehPretf()
{
    // A stored row shows its prices as saved.
    if (filling_) return;
    // Part terms of 100 and -10 with supplementary labour 5, mock-up 0 and subcontracted 20 give
    // the list 100, -10, 5, 0, 20. When extrasInPrice is off, only the part's 100 and -10 are
    // passed on, and the block's labour stays out of the price.
    std::vector<double> terms = part_->terms();
    if (technology_.hasCommonBlock() && technology_.extrasInPrice)
        for (const char* name : {"TxtTehManSup", "TxtTehMac", "TxtTehManTert"}) terms.push_back(value(box(name)));
    const pricing::SheetPrice p = pricing::sheetPrice(terms, value(box("TxtTehPretc")));
    setNumber(box("TxtTehPret"), p.computed);
    setNumber(box("TxtTehPretf"), p.final);
    // Called after both prices are in their boxes, so the part can read the new computed price
    // back through the host.
    part_->priced();
}

SheetHost::BlockCosts SheetFrame::blockCosts() const
{
    if (!technology_.hasCommonBlock()) return {};
    // Filled by position, so the order must follow the members of BlockCosts. The four are all
    // doubles, and a swapped pair would compile without complaint.
    return {materialValue(), value(box("TxtTehManSup")), value(box("TxtTehMac")), value(box("TxtTehManTert"))};
}

double SheetFrame::computedPrice() const
{
    return value(box("TxtTehPret"));
}

void SheetFrame::normalise()
{
    // Runs before the boxes are read into the record. A box changed here fires its signal, so
    // dependent prices are brought up to date first and the row stores what the screen shows.
    for (const char* name : {"TxtTehMatFurn", "TxtTehMatPr", "TxtTehMatVal", "TxtTehManSup", "TxtTehMac", "TxtTehManTert",
                             "TxtTehPret", "TxtTehPretc", "TxtTehPretf"})
        if (QLineEdit* b = box(name)) zeroIfNone(b);
    // The floor holds on save too, not only when the box is left.
    TxtTehMatPr_LostFocus();
    part_->normalise();
}

Record SheetFrame::commonRow() const
{
    const db::TableDef* table = schema::table(documents::rowTable(side_, technology_));
    Record r;
    auto put = [&](const QString& column, const QString& name, const QString& label) {
        // The column's definition decides how the text is converted, and the label names the box
        // if the value is refused. Unlike showCommon, this dereferences the column without a test,
        // so each name passed in must exist in the row's table.
        r.insert(column, numberOf(*table->column(column), box(name), label));
    };
    put(QStringLiteral("pret"), "TxtTehPret", QStringLiteral("Pret (calculat)"));
    put(QStringLiteral("cor_pret"), "TxtTehPretc", QStringLiteral("Corectie pret"));
    put(technology_.finalPrice, "TxtTehPretf", QStringLiteral("Pret final"));
    if (!technology_.hasCommonBlock()) return r;
    for (const auto* boxes : {&kLabour, &kSubcontracted})
        for (const Field& b : *boxes) put(b.column, b.name, b.caption);
    // Without procurement the material columns are left out of the record altogether, not sent as
    // zeros.
    if (technology_.procures()) {
        r.insert(QStringLiteral("mat_tip"), CkTehMat->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        for (const Field& b : kMaterial) put(b.column, b.name, b.caption);
    }
    put(QStringLiteral("nr_ore"), "TxtTehOre", QStringLiteral("Nr. ore"));
    // Taken from equipment_ and not from the list, so a stored code the list no longer offers is
    // kept.
    r.insert(QStringLiteral("echip"), equipment_);
    return r;
}

// ---- The toolbar and the buttons ----

void SheetFrame::TbCom_ButtonClick(const QString& key)
{
    // With no stored row, or when the answer is not Yes, nothing is deleted, yet the sheet still
    // closes below like after any other key.
    if (key == QLatin1String("Stergere")) {
        // The row as shown: one gone meanwhile is told by the deletion's comparison.
        if (shown_.row &&
            ui::message(kDeleteQuestion, ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, this) == ui::Answer::Yes)
            Stergere();
    } else if (key == QLatin1String("Salvare")) {
        // Without a document key there is no row to write to, so the user is told and no save is
        // attempted.
        if (request_.key.isSet()) Salvare();
        else ui::message(kNullFields, ui::Icon::None, QString(), ui::Buttons::Ok, this);
    } else if (key == QLatin1String("Afisare")) {
        // The front sheet of the document the sheet prices.
        reports::FrontSheet r;
        r.kind = side_ == Side::Offer ? reports::FrontSheet::Kind::Offer : reports::FrontSheet::Kind::Order;
        // The request carries the document's key and none of the boxes' values, so changes not yet
        // saved are not passed along with it.
        r.company = request_.key.company;
        r.year = request_.key.year;
        r.date = request_.key.date;
        r.number = request_.key.number;
        report::send(r, this);
    }
    // Every key ends the showing, unless the last save failed: what was typed stays on screen.
    if (!failed_) done(QDialog::Accepted);
}

void SheetFrame::CmdIesire_Click()
{
    // Closes without saving, even after a failed save, so it is the way out when the toolbar keeps
    // the sheet open.
    done(QDialog::Rejected);
}

void SheetFrame::CmdInit_Click()
{
    // Clears the screen only. shown_ keeps the stored row, so a later save or deletion still
    // refers to it, and the client's terms are not put back as they are for a new document.
    Initializare_TEH_campuri_comune();
    part_->reset();
    Calcul_TxtTehPretf();
}

// ---- Saving and deleting ----

bool SheetFrame::durationAccepted()
{
    // No equipment and hours, no duration to check.
    if (!technology_.hasCommonBlock() || (side_ == Side::Offer && !technology_.durationOnOffers)) return true;
    std::optional<pricing::Norm> n;
    try {
        // A failed read of the norm ends the save, unlike the two warnings below, because the
        // duration could not be checked at all.
        n = norm(db::connection(), scope_, equipment_);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        return false;
    }
    // Warnings only: the save goes on once they are read. Asked before the transaction starts.
    const pricing::DurationVerdict v = pricing::checkDuration(part_->labour(), value(box("TxtTehOre")), n);
    if (v.tooLong) ui::message(kTooLong, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
    if (v.tooShort) ui::message(kTooShort, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
    return true;
}

void SheetFrame::Salvare()
{
    // Each failure path below sets this flag again before returning. TbCom_ButtonClick reads it to
    // decide whether to keep the sheet open with what was typed.
    failed_ = false;
    normalise();
    const QString title = part_->saveFailedTitle(side_);
    Record row;
    documents::Header header;
    try {
        row = part_->row();
        const Record common = commonRow();
        // Inserted after the part's own columns, so for a column both supply, the common block's
        // value is the one saved.
        for (auto it = common.cbegin(); it != common.cend(); ++it) row.insert(it.key(), it.value());
        // Read inside the same try as the row, so a refused header value stops the save before
        // anything is written.
        header = link_.headerOnScreen();
    } catch (const values::Refused& e) {
        failed_ = true;
        widgets::showRefusal(this, e, title);
        return;
    }
    if (!durationAccepted()) {
        failed_ = true;
        return;
    }
    Written written;
    try {
        // shown_ goes along as the state the user was working from. A refusal carries its own
        // explanation to the user, while a database error gets the fixed message below; either way
        // shown_ stays as it was.
        written = saveRow(db::connection(), side_, technology_, request_.key, shown_, row, header, part_->furtherRows());
    } catch (const values::Refused& e) {
        failed_ = true;
        widgets::showRefusal(this, e, title);
        return;
    } catch (const db::DbError&) {
        failed_ = true;
        ui::message(kSaveFailed, ui::Icon::Critical, title, ui::Buttons::Ok, this);
        return;
    }
    // Stored: every window that shows the document shows what it now holds.
    shown_ = written.shown;
    // Reached only once the row is stored, so a refused or failed save links no contact and
    // announces nothing. By now shown_ holds what was written, so a second save starts from that
    // and not from the older state.
    link_.linkContact();
    documents::announce({side_, request_.key, written.totals});
}

void SheetFrame::Stergere()
{
    // Asks nothing itself: the confirmation and the test for a stored row are in
    // TbCom_ButtonClick, so another caller has to make them first.
    Written written;
    try {
        written = deleteRow(db::connection(), side_, technology_, request_.key, shown_, link_.headerOnScreen());
    } catch (const values::Refused& e) {
        widgets::showRefusal(this, e, kDeleteTitle);
        return;
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
        ui::message(kDeleteFailed, ui::Icon::None, QString(), ui::Buttons::Ok, this);
        return;
    }
    // Updated before the boxes are cleared, and only after the deletion went through; both failure
    // paths return earlier and leave the screen and shown_ untouched.
    shown_ = written.shown;
    part_->reset();
    Initializare_TEH_campuri_comune();
    Calcul_TxtTehPretf();
    // The totals come from the deletion itself, so windows showing the document can follow the
    // change without this sheet working them out.
    documents::announce({side_, request_.key, written.totals});
}

}  // namespace technologies
