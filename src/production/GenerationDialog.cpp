/*
 * Turns the document loaded in a register into a new order, through a small modal dialog opened by
 * name from a launcher. A launcher accepts only a register as caller, builds the dialog, has it
 * filled with a proposed number and today's date, and then shows it. The date is checked when its
 * box loses focus and again on "OK", which reads the register's document at that moment and hands
 * it to generateOrder. The proposed number is display only and is never passed on. Once generation
 * has been tried, the dialog closes whatever the outcome, and only a stored order is announced.
 */
#include "production/GenerationDialog.h"

#include "core/Dates.h"
#include "documents/DocumentChanges.h"
#include "documents/DocumentRegister.h"
#include "platform/Prompter.h"
#include "production/Generation.h"
#include "production/frmGenCdaCda.h"
#include "production/frmGenComanda.h"
#include "shell/Launchers.h"
#include "widgets/ErrorBox.h"
#include "widgets/Focus.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace production {

namespace {

const QString kBadDate = QStringLiteral("Data incorecta!");
const QString kDateTitle = QStringLiteral("Data calendaristica");

QString today()
{
    return core::dateToText(QDate::currentDate());
}

}  // namespace

// Without a parent the dialog belongs to the register itself. The register is kept in a QPointer,
// which turns null if it is destroyed, so the methods test source_ before using it.
GenerationDialog::GenerationDialog(const QString& objectName, documents::Side from,
                                   documents::DocumentRegister* source, QWidget* parent)
    : QDialog(parent ? parent : source), from_(from), source_(source)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("CRM") + QString(11, ' ') + QStringLiteral("Generare comanda"));

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* Label1 = new QLabel(QStringLiteral("Numar:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtNr = new QLineEdit(Frame1);
    TxtNr->setObjectName(QStringLiteral("TxtNr"));
    // The number is the series' to give: shown, never typed.
    TxtNr->setEnabled(false);
    Label1->setBuddy(TxtNr);
    auto* Label2 = new QLabel(QStringLiteral("Data:"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    TxtData = new QLineEdit(Frame1);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    TxtData->setMaxLength(10);
    Label2->setBuddy(TxtData);
    // The sample text has eleven characters, one more than the ten the date box accepts, so a full
    // dd.MM.yyyy fits with room to spare. Both boxes share the width.
    const int width = TxtData->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16;
    TxtNr->setFixedWidth(width);
    TxtData->setFixedWidth(width);
    TxtData->installEventFilter(this);

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdCancel = new QPushButton(QStringLiteral("Iesire"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    // Enter in the date box must not make an order by accident.
    for (QPushButton* b : {CmdOK, CmdCancel}) {
        // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would
        // then click one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* boxes = new QGridLayout(Frame1);
    boxes->addWidget(Label1, 0, 0);
    boxes->addWidget(TxtNr, 0, 1);
    boxes->addWidget(Label2, 1, 0);
    boxes->addWidget(TxtData, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // The window follows its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(TxtData, CmdOK);
    setTabOrder(CmdOK, CmdCancel);

    connect(CmdOK, &QPushButton::clicked, this, &GenerationDialog::cmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &GenerationDialog::cmdCANCEL_Click);
}

// Runs before the dialog is shown; Qt remembers the focus request and honours it when the window
// appears. Without a register the date is still filled in and the number stays blank.
void GenerationDialog::Form_Load()
{
    TxtData->setText(today());
    TxtData->setFocus(Qt::OtherFocusReason);
    TxtData->selectAll();
    if (!source_) return;
    try {
        TxtNr->setText(QString::number(proposedNumber(db::connection(), source_->scope())));
    } catch (const db::DbError& e) {
        // Nothing proposed; "OK" still takes the number the series gives then.
        TxtNr->clear();
        Module1::Afisare_eroare(e);
    }
}

// Returns false even though the box holds a valid date again afterwards: the user has to see the
// replaced date and press "OK" once more.
bool GenerationDialog::dateChecked()
{
    if (core::isDate(TxtData->text())) return true;
    ui::message(kBadDate, ui::Icon::Critical, kDateTitle, ui::Buttons::Ok, this);
    TxtData->setText(today());
    TxtData->setFocus(Qt::OtherFocusReason);
    TxtData->selectAll();
    return false;
}

void GenerationDialog::TxtData_LostFocus()
{
    // Leaving for "Iesire" closes without writing: nothing to check then.
    if (!isVisible() || CmdCancel->hasFocus()) return;
    // The result is not needed here, since a wrong date has already been reported and replaced.
    dateChecked();
}

bool GenerationDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Checked once the focus has settled, so the message does not fight the focus change.
    if (watched == TxtData && widgets::isLeave(event))
        QTimer::singleShot(0, this, [this] { TxtData_LostFocus(); });
    // The event is only observed, so the date box still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

void GenerationDialog::cmdOK_Click()
{
    // "OK" pressed straight from a wrong date: the date is put right first, nothing is made.
    if (!dateChecked()) return;
    const std::optional<documents::DocumentKey> source = source_ ? source_->loadedDocument() : std::nullopt;
    if (!source) {
        ui::message(values::kGoneMeanwhile, ui::Icon::Exclamation, QString(), ui::Buttons::Ok, this);
        accept();
        return;
    }
    // Taken once, so the date that is parsed and the date shown in the final message are the same
    // text. The dereference of parseDate below relies on dateChecked having passed this text.
    const QString dateText = TxtData->text();
    const QString client = source_->clientCaption();
    std::optional<documents::DocumentKey> made;
    // Each handler reports its failure and leaves `made` empty, which skips both the success
    // message and the announcement.
    try {
        made = generateOrder(db::connection(), from_, *source, *core::parseDate(dateText));
    } catch (const values::Refused& r) {
        ui::message(r.message, ui::Icon::Exclamation, r.title, ui::Buttons::Ok, this);
    } catch (const OrderExists& e) {
        ui::message(existsMessage(e.number), ui::Icon::None, QString(), ui::Buttons::Ok, this);
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
    if (made) {
        // Said once the order is stored: the number it got, which a colleague's save may have
        // moved past the one proposed.
        TxtNr->setText(QString::number(made->number));
        ui::message(generatedMessage(from_, made->number, dateText, client), ui::Icon::None, QString(),
                    ui::Buttons::Ok, this);
    }
    accept();
    // The key announced is the new order's, not the source document's.
    if (made) documents::announce({documents::Side::Order, *made, std::nullopt, false, true});
}

void GenerationDialog::cmdCANCEL_Click()
{
    reject();
}

void registerGenerationDialogs()
{
    launchers::set(QStringLiteral("frmGenComanda"), [](QWidget* caller) {
        auto* source = qobject_cast<documents::DocumentRegister*>(caller);
        // A null caller or another kind of widget gives null from the cast, and no dialog opens.
        if (!source) return;
        frmGenComanda d(source);
        d.Form_Load();
        ui::modal(d);
    });
    launchers::set(QStringLiteral("frmGenCdaCda"), [](QWidget* caller) {
        auto* source = qobject_cast<documents::DocumentRegister*>(caller);
        if (!source) return;
        frmGenCdaCda d(source);
        d.Form_Load();
        ui::modal(d);
    });
}

}  // namespace production
