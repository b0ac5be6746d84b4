#include "crm/PartyPicker.h"

#include "platform/Db.h"
#include "widgets/ErrorBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTimer>

namespace crm {

namespace {

constexpr int kCodeRole = Qt::UserRole;
constexpr int kAgentRole = Qt::UserRole + 1;

PartyMatch matchAt(const QModelIndex& row)
{
    return {row.data(kCodeRole).toString(), row.data(Qt::DisplayRole).toString(), row.data(kAgentRole).toString()};
}

}  // namespace

PartyPicker::PartyPicker(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The box holds only the party chosen: completing inline towards it would fight the typing.
    setCompleter(nullptr);

    matches_ = new QStandardItemModel(this);
    list_ = new QCompleter(matches_, this);
    // The database did the matching: the list shows all it found, the party found by its code too.
    list_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    list_->setMaxVisibleItems(12);
    list_->setWidget(this);
    list_->popup()->installEventFilter(this);
    connect(list_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& row) {
                if (row.isValid()) take(matchAt(row));
            });

    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, [this] { offer(lineEdit()->text()); });
    connect(lineEdit(), &QLineEdit::textEdited, this, &PartyPicker::typed);
}

void PartyPicker::setFilter(const PartyFilter& filter)
{
    filter_ = filter;
    matches_->clear();
    lookedUp_.reset();
    forget();
}

void PartyPicker::forget()
{
    pause_->stop();
    hidePopup();
    chosen_.reset();
    QComboBox::clear();
    lineEdit()->clear();
}

bool PartyPicker::choose(const QString& code)
{
    forget();
    const std::optional<PartyMatch> found = partyByCode(db::connection(), filter_, code);
    if (!found) return false;
    chosen_ = found;
    showChosen();
    return true;
}

void PartyPicker::take(const PartyMatch& match)
{
    pause_->stop();
    hidePopup();
    chosen_ = match;
    showChosen();
    emit partyChosen();
}

void PartyPicker::showChosen()
{
    // The box's one entry is the party chosen, so that it reads as any pick list does.
    if (chosen_ && (count() != 1 || itemData(0).toString() != chosen_->code)) {
        QComboBox::clear();
        addItem(chosen_->name, chosen_->code);
        setCurrentIndex(0);
    }
    lineEdit()->setText(chosen_ ? chosen_->name : QString());
}

void PartyPicker::typed()
{
    pause_->start();
}

bool PartyPicker::listShown() const
{
    return list_->popup()->isVisible();
}

bool PartyPicker::lookUp(const QString& text)
{
    if (lookedUp_ == text) return true;
    std::vector<PartyMatch> found;
    try {
        found = findParties(db::connection(), filter_, text);
    } catch (const db::DbError& e) {
        matches_->clear();
        lookedUp_.reset();
        Module1::Afisare_eroare(e);
        return false;
    }
    matches_->clear();
    for (const PartyMatch& m : found) {
        auto* row = new QStandardItem(m.name);
        row->setEditable(false);
        row->setData(m.code, kCodeRole);
        row->setData(m.agent, kAgentRole);
        matches_->appendRow(row);
    }
    lookedUp_ = text;
    return true;
}

void PartyPicker::offer(const QString& text)
{
    pause_->stop();
    if (!lookUp(text)) return;
    // Matches that come after the user has left the box are not thrown at him.
    if (!hasFocus() || matches_->rowCount() == 0) {
        list_->popup()->hide();
        return;
    }
    // Each list starts at its first match, nothing taken yet, whatever was picked last time.
    list_->popup()->clearSelection();
    list_->setCurrentRow(0);
    list_->complete();
}

void PartyPicker::showPopup()
{
    // The arrow lists what is typed; over the name of the party chosen, the first names.
    offer(typing() ? lineEdit()->text() : QString());
}

void PartyPicker::hidePopup()
{
    list_->popup()->hide();
    QComboBox::hidePopup();
}

bool PartyPicker::typing() const
{
    return lineEdit()->text() != (chosen_ ? chosen_->name : QString());
}

void PartyPicker::chooseFromList()
{
    const bool listCurrent = !pause_->isActive() && listShown();
    pause_->stop();
    if (listCurrent) {
        const QModelIndexList picked = list_->popup()->selectionModel()->selectedIndexes();
        if (!picked.isEmpty()) {
            take(matchAt(picked.first()));
            return;
        }
    }
    // Enter right after typing takes the first match, whether or not the list came up yet.
    const QString text = lineEdit()->text();
    if (!typing() || text.trimmed().isEmpty()) {
        hidePopup();
        return;
    }
    if (!lookUp(text)) return;
    if (matches_->rowCount() > 0) take(matchAt(matches_->index(0, 0)));
    else hidePopup();
}

void PartyPicker::keyPressEvent(QKeyEvent* event)
{
    const bool edited = pause_->isActive() || typing();
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (edited || listShown()) {
            chooseFromList();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (edited || listShown()) {
            pause_->stop();
            hidePopup();
            showChosen();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The list moves, whether the key reached it or the box.
        if (listShown()) {
            QCoreApplication::sendEvent(list_->popup(), event);
            return;
        }
        if (event->key() == Qt::Key_Down && !(event->modifiers() & Qt::ControlModifier)) {
            showPopup();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void PartyPicker::focusOutEvent(QFocusEvent* event)
{
    // Leaving the box leaves the choice as it was: what was typed and not chosen goes.
    if (event->reason() != Qt::PopupFocusReason) {
        pause_->stop();
        hidePopup();
        showChosen();
    }
    QComboBox::focusOutEvent(event);
}

bool PartyPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return) {
            chooseFromList();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace crm
