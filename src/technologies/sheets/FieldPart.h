#pragma once
// A part whose fields stand in its field table: the table resets, shows, tidies and writes them
// and takes the client's terms, so a part overrides those only where it does more (the base's
// first, then its own). A part declares each field once, in its constructor, in the order the
// user tabs through them, and keeps the handle it gets: its prices, change handlers and extra
// layout reach the control through it.

#include "technologies/sheets/Fields.h"
#include "technologies/sheets/SheetFrame.h"

namespace technologies {

class FieldPart : public SheetPart {
public:
    FieldPart(const FieldPart&) = delete;
    FieldPart& operator=(const FieldPart&) = delete;

    void reset() override;
    void startClient(const documents::ClientTerms& terms) override;
    void show(const Record& stored) override;
    void normalise() override;
    Record row() const override;
    const Fields* fields() const override { return &fields_; }

protected:
    // The rows of `rowTable` (the offers': the orders' have the same columns).
    explicit FieldPart(QString rowTable);

    // A field declared after those before it, and its control's handle.
    Box box(Field f) { return fields_.add<QLineEdit>(std::move(f)); }
    List list(Field f) { return fields_.add<QComboBox>(std::move(f)); }
    Tick tick(Field f) { return fields_.add<QCheckBox>(std::move(f)); }
    // The shared groups: the client discount's type, percent and value (clientDiscount), a
    // surcharge's tick, percent and value (surcharge).
    std::tuple<List, Box, Box> clientGroup(const std::vector<Field>& group)
    {
        return fields_.add<QComboBox, QLineEdit, QLineEdit>(group);
    }
    std::tuple<Tick, Box, Box> surchargeGroup(const std::vector<Field>& group)
    {
        return fields_.add<QCheckBox, QLineEdit, QLineEdit>(group);
    }
    // A declared field changed by its name (throws for a name not declared).
    Field& field(const QString& name) { return fields_.field(name); }

    // The part's frame with its fields built and laid out; the part adds what is its own.
    QWidget* buildFields(SheetHost& host, QWidget* parent, bool amountWide = true);

    SheetHost* host_ = nullptr;
    Fields fields_;
};

}  // namespace technologies
