/*
 * Turns a list of field declarations into controls and carries values between those controls and a
 * database row. Declarations gather through append; build then makes one control for each, and
 * once a control exists, adding or changing a field throws. show and row are the two directions
 * over the same columns: both take the column's type from the schema and branch on the field's
 * kind, so a change to how a kind is stored has to be made in both. Controls are found by name in
 * controls_ and by declaration order in built_, so reset, show, normalise and row need the build
 * before them.
 */
#include "technologies/sheets/Fields.h"

#include "core/Numbers.h"
#include "platform/TypingLimit.h"
#include "schema/Catalogue.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/PartWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <stdexcept>

namespace technologies {

namespace {

// Replaces each "%1" in the text; a text without the mark comes back unchanged. A repeated field's
// name needs the mark, because controls_ is keyed by name.
QString numbered(const QString& text, int n)
{
    QString out = text;
    return out.replace(QLatin1String("%1"), QString::number(n));
}

// The second trim catches a space left before the colon; " - valoare:" becomes "- valoare".
QString withoutColon(const QString& caption)
{
    QString c = caption.trimmed();
    if (c.endsWith(QLatin1Char(':'))) c.chop(1);
    return c.trimmed();
}

// What a list stores of an item: trimmed ("1  " is "1"), and only its first letters where so declared.
QString storedItem(const Field& f, const QString& item)
{
    const QString t = item.trimmed();
    return f.letters > 0 ? t.left(f.letters) : t;
}

}  // namespace

// n counts from 1, so the first repetition keeps the declared row: with row 3 and rowsEach 2, the
// third stands on 3 + 2 * 2 = 7. label and enabledBy are not numbered and stay the same in each
// repetition.
Field repetition(Field f, int n, int rowsEach)
{
    f.name = numbered(f.name, n);
    f.caption = numbered(f.caption, n);
    f.column = numbered(f.column, n);
    f.subject = numbered(f.subject, n);
    f.row += (n - 1) * rowsEach;
    return f;
}

// The whole group is finished for one number before the next begins, which makes the declaration
// order run group by group.
std::vector<Field> repeated(const std::vector<Field>& group, int count, int rowsEach)
{
    std::vector<Field> out;
    for (int n = 1; n <= count; ++n)
        for (const Field& f : group) out.push_back(repetition(f, n, rowsEach));
    return out;
}

// With the prefix "Div" the controls are CmbDivCli, TxtDivCliPr and TxtDivCliVal. A caption
// missing from the list is left empty. The order returned must stay type, percent, value, because
// the typed handles are matched to it by position.
std::vector<Field> clientDiscount(const QString& prefix, int row, const QStringList& captions)
{
    Field type{QStringLiteral("Cmb%1Cli").arg(prefix), captions.value(0), QStringLiteral("cli_tip"), FieldKind::Client};
    type.row = row;
    Field percent{QStringLiteral("Txt%1CliPr").arg(prefix), captions.value(1), QStringLiteral("cli_proc"),
                  FieldKind::Number, 6};
    percent.row = row, percent.pair = 1;
    Field value{QStringLiteral("Txt%1CliVal").arg(prefix), captions.value(2), QStringLiteral("cli_val"), FieldKind::Shown};
    value.row = row, value.pair = 2, value.subject = QStringLiteral("Discount");
    // The default caption " - valoare:" gives the label "Discount - valoare".
    value.label = value.subject + QLatin1Char(' ') + withoutColon(value.caption);
    return {type, percent, value};
}

// The tick spans the first pair, leaving pairs 1 and 2 for the percent and the value. Both take
// the tick's caption as subject, which tells them apart when a part has several surcharges with
// the same captions. The order returned is the one surchargeGroup expects of its handles.
std::vector<Field> surcharge(const QString& tick, const QString& caption, const QString& percent, const QString& value,
                             const QString& stem, int row, const QString& percentCaption, const QString& valueCaption)
{
    Field t{tick, caption, stem + QStringLiteral("_tip"), FieldKind::Tick};
    t.row = row, t.place = Place::Span;
    Field p{percent, percentCaption, stem + QStringLiteral("_proc"), FieldKind::Number, 6};
    p.row = row, p.pair = 1, p.subject = caption;
    Field v{value, valueCaption, stem + QStringLiteral("_val"), FieldKind::Shown};
    v.row = row, v.pair = 2, v.subject = caption;
    return {t, p, v};
}

Fields::Fields(QString rowTable, std::vector<Field> fields) : rowTable_(std::move(rowTable))
{
    add(fields);
}

// A null type means the build does not check the control's type; the overload that returns handles
// calls this first and then fills in the types itself.
void Fields::add(const std::vector<Field>& group)
{
    for (const Field& f : group) append(f, nullptr);
}

// The index returned is the field's place in fields_, in types_ and, after the build, in built_. A
// handle holds nothing else, so the three must grow in step and no field may be removed or moved.
int Fields::append(Field f, const QMetaObject* type)
{
    if (!controls_.empty()) throw std::logic_error(("declared once built: " + f.name).toStdString());
    if (!f.column.isEmpty()) columnOf(f);  // a column the table lacks is the programmer's slip
    fields_.push_back(std::move(f));
    types_.push_back(type);
    return int(fields_.size()) - 1;
}

// The reference points into fields_, and a later declaration may move that vector's elements:
// change the field at once and do not keep the reference.
Field& Fields::field(const QString& name)
{
    if (!controls_.empty()) throw std::logic_error(("changed once built: " + name).toStdString());
    for (Field& f : fields_)
        if (f.name == name) return f;
    throw std::logic_error(QStringLiteral("%1 has no field %2").arg(rowTable_, name).toStdString());
}

// A handle that was never assigned carries -1 and gets null here, as does any handle before the
// build, while built_ is still empty.
QWidget* Fields::control(int at) const
{
    return at >= 0 && size_t(at) < built_.size() ? built_[size_t(at)] : nullptr;
}

// An unknown table ends in the same exception as an unknown column.
const db::ColumnDef& Fields::columnOf(const Field& f) const
{
    const db::TableDef* table = schema::table(rowTable_);
    const db::ColumnDef* c = table ? table->column(f.column) : nullptr;
    if (!c) throw std::logic_error(QStringLiteral("%1 has no column %2").arg(rowTable_, f.column).toStdString());
    return *c;
}

void Fields::build(QWidget* frame, bool amountWide)
{
    FieldGrid grid(frame);
    QStringList captions;
    // Collected before any control is built, since whether a caption repeats depends on the whole
    // table. Simplifying the spaces makes captions that differ only in spacing count as the same.
    for (const Field& f : fields_) captions << f.caption.simplified();
    bool placed = false;
    for (std::size_t at = 0; at < fields_.size(); ++at) {
        const Field& f = fields_[at];
        QWidget* w = nullptr;
        const QByteArray name = f.name.toLatin1();
        switch (f.kind) {
        case FieldKind::Number: w = numberBox(frame, name.constData(), f.length); break;
        case FieldKind::Text: {
            auto* e = new QLineEdit(frame);
            e->setObjectName(f.name);
            ui::limitTyping(e, f.length);
            w = e;
            break;
        }
        case FieldKind::Shown: w = shownBox(frame, name.constData()); break;
        case FieldKind::List: w = listBox(frame, name.constData(), f.items); break;
        case FieldKind::Client: w = listBox(frame, name.constData(), {kAgency, kFinalClient}); break;
        case FieldKind::Codes: w = choice(frame, f.name); break;
        case FieldKind::Tick: {
            auto* c = new QCheckBox(f.caption, frame);
            c->setObjectName(f.name);
            w = c;
            break;
        }
        }
        // A handle of another type than the kind builds is the programmer's slip.
        if (types_[at] && !w->metaObject()->inherits(types_[at]))
            throw std::logic_error(
                QStringLiteral("%1 is no %2").arg(f.name, QLatin1String(types_[at]->className())).toStdString());
        controls_[f.name] = w;
        // Appended in the order of fields_, which is what lets control(at) find the control of a
        // handle.
        built_.push_back(w);
        // A caption met twice in the part is spoken with its group's subject in front.
        if (f.kind != FieldKind::Tick && captions.count(f.caption.simplified()) > 1 && !f.subject.isEmpty())
            w->setAccessibleName(f.subject + QLatin1Char(' ') + f.caption.simplified());
        switch (f.place) {
        case Place::Pair: grid.place(f.row, f.pair, f.caption, w); placed = true; break;
        case Place::Span: grid.span(f.row, w); placed = true; break;
        case Place::Total: grid.total(f.row, f.caption, w); placed = true; break;
        case Place::Part: break;
        // The control still exists in the frame, so show fills it and row reads it back like the
        // others.
        case Place::Hidden: w->hide(); break;
        }
    }
    // A second pass, because the tick may be declared after the box it enables. enabledBy must
    // name a field of kind Tick.
    for (const Field& f : fields_)
        if (!f.enabledBy.isEmpty()) {
            QWidget* w = controls_.at(f.name);
            QCheckBox* by = tick(f.enabledBy);
            // toggled is emitted only on a change, so the starting state has to be set by hand.
            w->setEnabled(by->isChecked());
            QObject::connect(by, &QCheckBox::toggled, w, &QWidget::setEnabled);
        }
    if (placed) grid.finish(amountWide);
}

// Null both for an unknown name and for a control that is not a line edit; the loops below pick
// the accessor by the field's kind and use the result directly.
QLineEdit* Fields::box(const QString& name) const
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : qobject_cast<QLineEdit*>(it->second);
}

QComboBox* Fields::list(const QString& name) const
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : qobject_cast<QComboBox*>(it->second);
}

QCheckBox* Fields::tick(const QString& name) const
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : qobject_cast<QCheckBox*>(it->second);
}

void Fields::reset()
{
    for (const Field& f : fields_) {
        switch (f.kind) {
        case FieldKind::Number:
        case FieldKind::Shown:
            // The client's discount percent is the client's.
            if (f.column != QLatin1String("cli_proc")) box(f.name)->setText(QStringLiteral("0"));
            break;
        case FieldKind::Text: box(f.name)->clear(); break;
        case FieldKind::List: list(f.name)->setCurrentIndex(-1); break;
        case FieldKind::Codes: choose(list(f.name), QString()); break;
        case FieldKind::Tick: tick(f.name)->setChecked(false); break;
        case FieldKind::Client: break;
        }
    }
}

void Fields::show(const values::Record& r)
{
    for (const Field& f : fields_) {
        // A field without a column keeps what it shows, whatever row is loaded.
        if (f.column.isEmpty()) continue;
        const QString text = values::toText(columnOf(f), r.value(f.column));
        switch (f.kind) {
        case FieldKind::Number:
        case FieldKind::Shown:
        case FieldKind::Text: box(f.name)->setText(text); break;
        case FieldKind::List: {
            // Items may be padded ("1  "); the stored text is not.
            QComboBox* l = list(f.name);
            l->setCurrentIndex(-1);  // nothing left of the row shown before
            // The first matching item wins. Items are compared in their stored form: with letters
            // 5, the item "dificil" is compared as "dific".
            int at = -1;
            for (int i = 0; i < l->count() && at < 0 && !text.trimmed().isEmpty(); ++i)
                if (storedItem(f, l->itemText(i)) == text.trimmed()) at = i;
            // A value the list does not hold is shown, and saved, as stored; 0 is a count's none.
            const bool none = text.trimmed().isEmpty() ||
                              (values::isWhole(columnOf(f)) && text.trimmed() == QLatin1String("0"));
            if (at < 0 && !none) showOutside(l, r.value(f.column).toString());
            else l->setCurrentIndex(at);
            break;
        }
        // Any stored text other than "A", an empty one included, shows as the final client.
        case FieldKind::Client: list(f.name)->setCurrentText(text == QLatin1String("A") ? kAgency : kFinalClient); break;
        case FieldKind::Codes: choose(list(f.name), r.value(f.column).toString().trimmed()); break;
        case FieldKind::Tick: tick(f.name)->setChecked(text == QLatin1String("1")); break;
        }
    }
}

void Fields::normalise()
{
    for (const Field& f : fields_)
        if (f.kind == FieldKind::Number || f.kind == FieldKind::Shown) zeroIfNone(box(f.name));
}

values::Record Fields::row() const
{
    values::Record r;
    for (const Field& f : fields_) {
        if (f.column.isEmpty()) continue;
        // A refusal names the box by its own label, else as it is spoken: a repeated caption with
        // its subject.
        const QString spoken = controls_.at(f.name)->accessibleName();
        // The field's own label comes first, then the accessible name the build gave to a repeated
        // caption, then the bare caption.
        const QString label = !f.label.isEmpty() ? f.label : spoken.isEmpty() ? f.caption : spoken;
        QVariant v;
        switch (f.kind) {
        case FieldKind::Number:
        case FieldKind::Shown: v = numberOf(columnOf(f), box(f.name), label); break;
        case FieldKind::Text: v = values::toValue(columnOf(f), box(f.name)->text(), withoutColon(label)); break;
        case FieldKind::List: {
            // Nothing chosen is the empty text, never NULL: a position not in use says so. A list of
            // numbers stored as a count keeps the item's number, 0 when none is chosen. A stored
            // value outside the list goes back as it came.
            const QString outside = outsideValue(list(f.name));
            // Qt's SQL drivers bind a null QString as NULL, so a null item is exchanged for an
            // empty literal below.
            const QString item = outside.isNull() ? storedItem(f, list(f.name)->currentText()) : outside;
            v = values::isWhole(columnOf(f)) ? QVariant(qlonglong(core::leadingNumber(item)))
                                             : QVariant(item.isNull() ? QStringLiteral("") : item);
            break;
        }
        case FieldKind::Client:
            // The first letter alone decides, as in agency(): a list with nothing chosen is stored
            // as "F".
            v = list(f.name)->currentText().startsWith(QLatin1Char('A')) ? QStringLiteral("A") : QStringLiteral("F");
            break;
        case FieldKind::Codes: {
            const QString code = list(f.name)->currentData().toString();
            // Unlike a fixed list, no code chosen gives a null value; a part whose column needs
            // something else replaces it after this call, as MiscPart::row does.
            v = code.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(code);
            break;
        }
        case FieldKind::Tick: v = tick(f.name)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); break;
        }
        r.insert(f.column, v);
    }
    return r;
}

// For Client the column is ignored; for any other kind only the column is compared. The discount
// percent is therefore found even when the part has changed its box to Shown.
const Field* Fields::clientField(FieldKind kind, const QString& column) const
{
    for (const Field& f : fields_)
        if ((kind == FieldKind::Client) ? f.kind == kind : f.column == column) return &f;
    return nullptr;
}

// Each half is skipped when the part has no such field, so a part without the client group may be
// given the terms too.
void Fields::startClient(const documents::ClientTerms& terms)
{
    if (const Field* type = clientField(FieldKind::Client, {})) list(type->name)->setCurrentText(terms.agency ? kAgency : kFinalClient);
    if (const Field* percent = clientField(FieldKind::Number, QStringLiteral("cli_proc"))) setNumber(box(percent->name), terms.discount);
}

// Read from the list as it stands, so it follows a stored row as well as the client's terms. False
// in a part without a client type.
bool Fields::agency() const
{
    const Field* type = clientField(FieldKind::Client, {});
    return type && list(type->name)->currentText().startsWith(QLatin1Char('A'));
}

}  // namespace technologies
