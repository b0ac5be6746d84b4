/*
 * Passes each step of a part's life on to its field table. buildFields comes first: it creates the
 * controls the other steps reach and keeps the host in host_ for the derived part's handlers.
 */
#include "technologies/sheets/FieldPart.h"

namespace technologies {

FieldPart::FieldPart(QString rowTable) : fields_(std::move(rowTable))
{
}

QWidget* FieldPart::buildFields(SheetHost& host, QWidget* parent, bool amountWide)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    fields_.build(w, amountWide);
    return w;
}

void FieldPart::reset()
{
    fields_.reset();
}

void FieldPart::startClient(const documents::ClientTerms& terms)
{
    fields_.startClient(terms);
}

void FieldPart::show(const Record& stored)
{
    fields_.show(stored);
}

void FieldPart::normalise()
{
    fields_.normalise();
}

Record FieldPart::row() const
{
    return fields_.row();
}

}  // namespace technologies
