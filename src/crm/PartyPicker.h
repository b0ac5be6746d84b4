#pragma once
// The client or prospect box of a window: the user types the beginning of a name (or a code) and
// chooses from the matches it lists, a page at a time from the database, however many parties the
// company has. It holds only the party chosen; what is typed chooses nothing by itself.

#include "crm/PartySearch.h"

#include <QComboBox>

#include <optional>

class QCompleter;
class QStandardItemModel;
class QTimer;

namespace crm {

class PartyPicker : public QComboBox {
    Q_OBJECT
public:
    explicit PartyPicker(QWidget* parent = nullptr);

    // Whose parties are offered from now on. Forgets the party chosen and what was typed.
    void setFilter(const PartyFilter& filter);
    const PartyFilter& filter() const { return filter_; }

    // Chooses the party of that code when the filter lets it through, as an opener of the window
    // does; emits nothing. False, with nothing chosen, otherwise. Throws db::DbError.
    bool choose(const QString& code);
    void forget();

    const std::optional<PartyMatch>& chosen() const { return chosen_; }
    QString chosenCode() const { return chosen_ ? chosen_->code : QString(); }

    // How long typing must pause before the matches are looked up.
    static constexpr int kPauseMs = 150;

    void showPopup() override;
    void hidePopup() override;

signals:
    // The user chose a party from the matches (chosen() says which).
    void partyChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed();
    // Looks the text up unless the matches held are already its own; true when they are now.
    bool lookUp(const QString& text);
    // The matches of the text, listed under the box while it has the focus.
    void offer(const QString& text);
    // The box shows something other than the party chosen.
    bool typing() const;
    void take(const PartyMatch& match);
    // The user's choice from the list: the row highlighted, or the first match.
    void chooseFromList();
    void showChosen();
    bool listShown() const;

    PartyFilter filter_;
    std::optional<PartyMatch> chosen_;
    QCompleter* list_ = nullptr;
    QStandardItemModel* matches_ = nullptr;
    QTimer* pause_ = nullptr;
    std::optional<QString> lookedUp_;  // the text the matches belong to
};

}  // namespace crm
