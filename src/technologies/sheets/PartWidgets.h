#pragma once
// What the technologies' parts build their frames of: fixed lists, captioned boxes three pairs to
// a row, and changes that recompute unless a stored row is being shown.

#include "technologies/sheets/Fields.h"
#include "technologies/sheets/Reads.h"
#include "technologies/sheets/SheetFrame.h"
#include "widgets/ErrorBox.h"

class QComboBox;
class QGridLayout;

namespace technologies {

// The client types of a part's client list.
inline const QString kAgency = QStringLiteral("Agentie");
inline const QString kFinalClient = QStringLiteral("Client final");

// A list of named entries, each carrying its code.
QComboBox* choice(QWidget* parent, const QString& name);
// Its entries: the first chooses none.
void fill(QComboBox* box, const std::vector<Named>& entries);
// The entry of a stored code; a code no longer listed is still shown, and kept, as itself.
void choose(QComboBox* box, const QString& code);

// A lookup that fails is said; the sheet goes on as if it found nothing.
template <typename F>
void guarded(F&& lookup)
{
    try {
        lookup();
    } catch (const db::DbError& e) {
        Module1::Afisare_eroare(e);
    }
}

// A list of fixed items, none chosen.
QComboBox* listBox(QWidget* parent, const char* name, const QStringList& items);
// A stored value a fixed list does not hold (an earlier version's, or an item since renamed),
// shown as stored: an entry of its own after the items, chosen, and gone once another is chosen
// or the list is reset, so the items to choose stay the list's.
void showOutside(QComboBox* box, const QString& stored);
// The value showOutside shows, exactly as stored, while it is chosen; a null text otherwise.
QString outsideValue(const QComboBox* box);

// The fields of a part: caption and box side by side, three pairs to a row.
class FieldGrid {
public:
    explicit FieldGrid(QWidget* frame);
    void place(int row, int column, const QString& caption, QWidget* box);
    // A control across the first pair of a row (a check box with its caption).
    void span(int row, QWidget* control);
    // A caption across the first two pairs, right-aligned, with its box in the third.
    void total(int row, const QString& caption, QWidget* box);
    // The boxes share the room left, each wide enough for an amount however narrow the screen
    // makes the sheet; unless `amountWide` is false (a part wide enough as it is).
    void finish(bool amountWide = true);

private:
    QWidget* frame_;
    QGridLayout* grid_;
};

// Runs `work` on the sender's signal, unless the host is showing a stored row as it was saved.
template <typename Sender, typename Signal, typename Work>
void unlessFilling(SheetHost& host, Sender* sender, Signal signal, Work work)
{
    QObject::connect(sender, signal, sender, [&host, work] {
        if (!host.filling()) work();
    });
}

template <typename W, typename Signal, typename Work>
void unlessFilling(SheetHost& host, const Control<W>& sender, Signal signal, Work work)
{
    unlessFilling(host, sender.get(), signal, work);
}

}  // namespace technologies
