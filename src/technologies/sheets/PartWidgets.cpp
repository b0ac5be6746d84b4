/*
 * Builds the combo boxes and the caption grid that the technologies' parts are made of. A stored
 * value missing from its list is handled in two ways. For coded lists, choose() adds the code as
 * an ordinary entry that stays until the next fill(). For fixed lists, showOutside() adds an entry
 * marked with kOutsideRole, and dropOutside() removes it as soon as another entry is current.
 */
#include "technologies/sheets/PartWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace technologies {

QComboBox* choice(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

void fill(QComboBox* box, const std::vector<Named>& entries)
{
    // Adding the blank entry to the emptied box also makes it current, so a refilled list starts
    // with nothing chosen.
    box->clear();
    box->addItem(QString());
    for (const Named& e : entries) box->addItem(e.name, e.code);
}

void choose(QComboBox* box, const QString& code)
{
    if (code.isEmpty()) {
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        return;
    }
    int at = box->findData(code);
    if (at < 0) {
        // An empty box gets its blank entry first, so index 0 goes on meaning "none".
        if (box->count() == 0) box->addItem(QString());
        box->addItem(code, code);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

namespace {

// Marks the entry of a value outside the list; the stored text is its data.
constexpr int kOutsideRole = Qt::UserRole + 1;

void dropOutside(QComboBox* box)
{
    // Counts down, so a removal does not shift the entries still to be visited.
    for (int i = box->count() - 1; i >= 0; --i)
        if (i != box->currentIndex() && box->itemData(i, kOutsideRole).isValid()) box->removeItem(i);
}

}  // namespace

QComboBox* listBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    // Qt chooses the first item added to an empty box; -1 undoes that.
    c->setCurrentIndex(-1);
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [c] { dropOutside(c); });
    return c;
}

void showOutside(QComboBox* box, const QString& stored)
{
    box->addItem(stored.trimmed());
    // The label is trimmed but the data is not, so outsideValue() gives back the stored spaces
    // too.
    box->setItemData(box->count() - 1, stored, kOutsideRole);
    box->setCurrentIndex(box->count() - 1);
    dropOutside(box);  // the one a document shown before left
}

QString outsideValue(const QComboBox* box)
{
    const QVariant v = box->itemData(box->currentIndex(), kOutsideRole);
    return v.isValid() ? v.toString() : QString();
}

FieldGrid::FieldGrid(QWidget* frame) : frame_(frame), grid_(new QGridLayout(frame))
{
    grid_->setContentsMargins(0, 0, 0, 0);
}

// Each pair takes two grid columns: pair 2 has its caption in column 4 and its box in column 5.
void FieldGrid::place(int row, int column, const QString& caption, QWidget* box)
{
    auto* l = new QLabel(caption, frame_);
    l->setBuddy(box);
    grid_->addWidget(l, row, column * 2);
    grid_->addWidget(box, row, column * 2 + 1);
}

void FieldGrid::span(int row, QWidget* control)
{
    grid_->addWidget(control, row, 0, 1, 2);
}

void FieldGrid::total(int row, const QString& caption, QWidget* box)
{
    auto* l = new QLabel(caption, frame_);
    l->setBuddy(box);
    grid_->addWidget(l, row, 0, 1, 5, Qt::AlignRight);
    grid_->addWidget(box, row, 5);
}

void FieldGrid::finish(bool amountWide)
{
    for (int c : {1, 3, 5}) grid_->setColumnStretch(c, 1);
    if (!amountWide) return;
    // Finds just the line edits that exist by now, so finish() comes after the boxes are made.
    for (QLineEdit* e : frame_->findChildren<QLineEdit*>())
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000.00")) + 12);
}

}  // namespace technologies
