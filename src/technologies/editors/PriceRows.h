#pragma once
// Widget-free keeping of the price tables the editors show: a page's rows of a company and year
// (or of nobody, for the dictionaries), saved and deleted by the key they were loaded with, only
// the columns the editor shows written, a code that other rows still hold kept as it is, and the
// one supplementary row of a company and year updated in place or inserted.

#include "masters/Records.h"

#include <optional>
#include <vector>

namespace editors {

using values::Record;
using masters::Reference;
using values::Refused;
using values::Scope;

// A box of an editor: its control, the column it edits, its label and its list header.
struct Box {
    QString name;        // TxtCant
    QString column;      // cantitate
    QString label;       // "Cantitate:"
    QString header;      // "Cantitate"; empty: not a list column
    int maxLength = 0;
    QString spoken;      // what messages call it; empty: the label without its colon
    int zeroFill = 0;    // a code saved shorter than this gets leading zeros ("7" -> "07")
    QString title() const;
};

// A code of a price row that names a dictionary row: the list shows the dictionary's name.
struct Lookup {
    QString column;      // in the price table: tip
    QString dictionary;  // PHartie_tip
    QString code;        // the dictionary's key column: tip
    QString header;      // "Tip"
    QString name = QStringLiteral("denumire");
    // Where a price row's list row carries the name.
    QString shown() const { return QStringLiteral("den_") + column; }
};

// Rows that are bands of a measure (surface bands), both bounds included: no two rows of a scope
// share a point, so a measure falls in one band at most.
struct Bands {
    QString lower;        // the key column: smin
    QString upper;        // smax
    QString reversed;     // the words of a lower bound above the upper
    QString overlapping;  // the words of a band sharing a point with another: %1 - %2, its bounds
};

// One table as an editor keeps it.
struct RowsDef {
    QString table;
    QStringList key;      // after societate, ex_fin on a yearly table
    QStringList columns;  // read and written, the key among them
    // A key column chosen in the editor's kind box, never typed (self-adhesive sheets or rolls):
    // the rows listed, saved and deleted are those of the kind chosen; its dictionaries and the
    // rows that hold its codes carry the kind in a column of the same name. Empty: no kind.
    QString kind;
    std::vector<Lookup> lookups;
    // Rows that hold the code (the first key column after the kind): while one does, the code is
    // neither deleted nor changed.
    std::vector<Reference> heldBy;
    // Columns read and shown, never written: another editor's (an object's code and name beside
    // the material price kept here). An update leaves them as they were loaded.
    QStringList kept;
    // Tables whose rows of the code (in a column of the same name) go with the row, in its
    // deletion's transaction.
    QStringList dependents;
    // A key that another row of the scope has already.
    QString duplicate = QStringLiteral("Exista deja o inregistrare cu acest cod!");
    // A value column no two rows of the scope share (an operation's name); a clash is refused
    // with the words of `duplicate`. Empty: none.
    QString distinct;
    std::optional<Bands> bands;

    QString code() const;
};

// Typed text to the stored value of a column: an empty box is "0" (codes, names and numbers
// alike), a box of blanks only is refused, anything else goes by values::toValue. A refusal
// names the box and brings the focus there.
QVariant typedValue(const db::ColumnDef& column, const Box& box, const QString& text);
// What a box shows once it is left: an empty box "0", a number in its stored form; any other text
// stays as typed, for the save to refuse with its reason.
QString normalisedText(const db::ColumnDef& column, const QString& text);
// A code shorter than `width` with leading zeros, blanks around it dropped; blanks only stay as
// typed, for the save to refuse.
QString zeroFilled(const QString& text, int width);

class PriceRows {
public:
    explicit PriceRows(RowsDef def);

    const RowsDef& def() const { return s_; }
    const db::ColumnDef& column(const QString& name) const { return store_.column(name); }
    bool yearly() const { return store_.binding().yearly; }

    // The rows of the scope (and of the kind, for a table of kinds) in key order, read in pages
    // along the table's key: the columns named, then for each lookup the name it finds ("0" when
    // the dictionary has no such code).
    db::PagedStatement listStatement(const Scope& scope, const QVariant& kind = {}) const;
    // A row of such a list: the columns named, and each lookup's name under Lookup::shown().
    Record listedRow(const db::KeysetModel& list, int row) const;
    // The whole list at once, for the few rows of a scope that are read whole (bands). Throws
    // db::DbError.
    std::vector<Record> list(const Scope& scope, const QVariant& kind = {}) const;
    QVariantList keyOf(const Record& r) const;
    bool sameKey(const Record& a, const Record& b) const;

    // Each in one transaction; throws Refused, or db::DbError when the engine fails.
    // A key that exists is refused (RowsDef::duplicate), and so is a band whose bounds are
    // reversed or that shares a point with another (RowsDef::bands), here and on update.
    void insert(const Scope& scope, const Record& values) const;
    // Writes `values` into the row `loaded` came from, its key included. Refused when the row is
    // gone or changed since it was loaded, when the new key is another row's, and when the key
    // changes while other rows hold the code.
    void update(const Scope& scope, const Record& loaded, const Record& values) const;
    // Deletes the row `loaded` came from; refused while other rows hold its code.
    void remove(const Scope& scope, const Record& loaded) const;
    // The label of the first reference holding the code (of the kind), empty when none does.
    QString holderOf(const Scope& scope, const QVariant& code, const QVariant& kind = {}) const;

private:
    QString where() const;  // "societate=? AND ex_fin=? AND k1=? ..."
    QVariantList whereValues(const Scope& scope, const QVariantList& key) const;
    // Refused when `values` are a band of reversed bounds, or one sharing a point with a band of
    // the scope other than `loaded`.
    void refuseBadBand(const Scope& scope, const Record& values, const Record* loaded) const;
    // Refused when another row of the scope than `loaded` holds the value of RowsDef::distinct.
    void refuseTakenValue(const Scope& scope, const Record& values, const Record* loaded) const;

    RowsDef s_;
    masters::RecordStore store_;
};

// The supplementary information of a company and year: at most one row.
class SupplementRow {
public:
    SupplementRow(QString table, QStringList columns);

    const db::ColumnDef& column(const QString& name) const;
    std::optional<Record> load(const Scope& scope) const;
    // Updated in place when stored, inserted otherwise; one transaction. `loaded` is the row as
    // the editor loaded it (none: there was none): when the stored row is no longer that, another
    // workstation saved or deleted it since, and the save is refused (values::ChangedMeanwhile).
    void save(const Scope& scope, const std::optional<Record>& loaded, const Record& values) const;
    // Refused as a save is when the stored row is no longer `loaded`.
    void remove(const Scope& scope, const Record& loaded) const;

private:
    // Inside the transaction: the row locked and compared with what the editor loaded.
    void lockLoaded(const Scope& scope, const std::optional<Record>& loaded) const;

    QString table_;
    QStringList columns_;
    const db::TableDef* def_;
};

}  // namespace editors
