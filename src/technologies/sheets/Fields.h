#pragma once
// A part's fields, each declared once: its control's name, caption, column of the row, kind,
// typing room and place three pairs to a row. From the table, generic code builds the controls,
// resets them, shows a stored row in them, tidies their numbers and writes the row; a box whose
// caption repeats in the part is spoken with its group's subject in front. Groups that repeat
// (positions, suppliers, operations) are declared once and numbered; the client discount and the
// tick + percent + value surcharges are shared groups.

#include "documents/DocumentRules.h"
#include "values/Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace technologies {

enum class FieldKind {
    Number,  // typed: the leading number, "0" when left reading none
    Shown,   // a number only the sheet writes
    Text,    // typed text, stored trimmed
    List,    // a fixed list (Field::items); the text chosen is stored trimmed, in a count column its number
    Client,  // "Agentie" / "Client final"; stored "A" / "F"
    Codes,   // named entries, each with its code, filled by the part; the code is stored
    Tick,    // stored "1" / "0"
};

enum class Place {
    Pair,   // caption and control in one of the row's three pairs
    Span,   // across the first pair of the row (a check box with its caption)
    Total,  // caption across the first two pairs, the box in the third
    Part,   // laid out by the part itself
    Hidden, // neither laid out nor shown: a column stored rows keep
};

struct Field {
    QString name;     // TxtTaiCant
    QString caption;  // "Suprafata (mp):"; a tick's own text
    QString column;   // cantitate; empty: not stored
    FieldKind kind = FieldKind::Number;
    int length = 10;  // a box's typing room
    int row = 0;
    int pair = 0;     // 0 to 2
    Place place = Place::Pair;
    QStringList items;  // a fixed list's
    QString subject;    // said before the caption where it repeats ("Dimensiuni")
    QString label;      // the box's name in a refusal ("Film - pret"); empty: as it is spoken
    QString enabledBy;  // a tick's name: the box is typed only while it is ticked
    int letters = 0;    // a list's text stored by its first letters only ("dific"); 0: whole
};

// A group repeated `count` times: "%1" in a field's name, caption, column and subject is its
// number (1 ..), and each repetition stands `rowsEach` rows below the one before.
std::vector<Field> repeated(const std::vector<Field>& group, int count, int rowsEach);
// One field of such a group: its `n`th repetition.
Field repetition(Field f, int n, int rowsEach);

// The client discount: type, percent and value (cli_tip, cli_proc, cli_val) on one row.
std::vector<Field> clientDiscount(const QString& prefix, int row,
                                  const QStringList& captions = {QStringLiteral("Tip client:"),
                                                                 QStringLiteral("Discount - procent:"),
                                                                 QStringLiteral(" - valoare:")});
// A surcharge ticked, with its percent and value (<stem>_tip, <stem>_proc, <stem>_val) on one row.
std::vector<Field> surcharge(const QString& tick, const QString& caption, const QString& percent,
                             const QString& value, const QString& stem, int row,
                             const QString& percentCaption = QStringLiteral("Adaos - procent:"),
                             const QString& valueCaption = QStringLiteral(" - valoare:"));

class Fields;

// A field's control, reached by the handle taken when the field was declared: null until the
// controls are built, then the control itself (the build checks it is of this type).
template <typename W>
class Control {
public:
    Control() = default;
    W* get() const;
    operator W*() const { return get(); }
    W* operator->() const { return get(); }

private:
    friend class Fields;
    Control(const Fields* fields, int at) : fields_(fields), at_(at) {}
    const Fields* fields_ = nullptr;
    int at_ = -1;
};

using Box = Control<QLineEdit>;
using List = Control<QComboBox>;
using Tick = Control<QCheckBox>;

class Fields {
public:
    // `rowTable` gives the columns' types (the offer rows: the order rows have the same columns).
    explicit Fields(QString rowTable, std::vector<Field> fields = {});

    // Declares a field after those declared so far (the order is the tab order), reached through
    // the handle returned. A group declared together: its fields untyped, or a handle for each in
    // the group's order.
    template <typename W>
    Control<W> add(Field f);
    void add(const std::vector<Field>& group);
    template <typename... W>
    std::tuple<Control<W>...> add(const std::vector<Field>& group);
    // A declared field, changed before the controls are built (a shared group's box shown rather
    // than typed). A name not declared, or a change once built, is the programmer's slip: throws.
    Field& field(const QString& name);

    // The controls, in `frame`; those placed by the grid laid out there, the boxes at least an
    // amount wide unless `amountWide` is false (FieldGrid::finish).
    void build(QWidget* frame, bool amountWide = true);

    QLineEdit* box(const QString& name) const;
    QComboBox* list(const QString& name) const;
    QCheckBox* tick(const QString& name) const;

    // Numbers "0", lists and codes with none chosen, ticks off; the client's type and discount
    // percent (typed or shown) are the client's, and stay.
    void reset();
    // A stored row, each control from its column.
    void show(const values::Record& stored);
    // The number boxes that read as no number become "0".
    void normalise();
    // The stored columns as values; refused naming the box as it is spoken.
    values::Record row() const;

    // The client discount group: the client's type and percent as the register hands them over,
    // and whether the type shown is an agency's.
    void startClient(const documents::ClientTerms& terms);
    bool agency() const;

    // The table the row is written to, and the control of the field declared `at`th (null
    // before the build).
    const QString& rowTable() const { return rowTable_; }
    QWidget* control(int at) const;
    // The fields as declared, in the table's order (the `at` of control()).
    const std::vector<Field>& all() const { return fields_; }

private:
    int append(Field f, const QMetaObject* type);
    const db::ColumnDef& columnOf(const Field& f) const;
    const Field* clientField(FieldKind kind, const QString& column) const;

    QString rowTable_;
    std::vector<Field> fields_;
    std::vector<const QMetaObject*> types_;  // the control type a handle of each field wants; null: none
    std::vector<QWidget*> built_;            // each field's control, in the table's order
    std::map<QString, QWidget*> controls_;
};

template <typename W>
W* Control<W>::get() const
{
    return fields_ ? static_cast<W*>(fields_->control(at_)) : nullptr;
}

template <typename W>
Control<W> Fields::add(Field f)
{
    return Control<W>(this, append(std::move(f), &W::staticMetaObject));
}

template <typename... W>
std::tuple<Control<W>...> Fields::add(const std::vector<Field>& group)
{
    if (group.size() != sizeof...(W)) throw std::logic_error("a handle for each field of the group");
    const std::size_t first = fields_.size();
    add(group);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((types_[first + I] = &W::staticMetaObject), ...);
        return std::tuple<Control<W>...>{Control<W>(this, int(first + I))...};
    }(std::index_sequence_for<W...>{});
}

}  // namespace technologies
