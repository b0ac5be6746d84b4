#pragma once
// What a register and the technology sheets it opens owe each other. The register hands a sheet
// the document it has loaded (its key and client) and the client's terms; the sheet prices one
// technology row of that document and asks the register, through RegisterLink, to show what the
// document now holds. A sheet never reaches into the register's controls, and the register never
// into a sheet's.

#include "documents/DocumentRules.h"

#include <QDialog>

#include <functional>

namespace documents {

// The document a sheet works on, as the register loaded it.
struct SheetRequest {
    Side side = Side::Offer;
    const Technology* technology = nullptr;
    DocumentKey key;
    QString client;
    Record header;             // the header as the register loaded it, to tell another workstation's save
    ClientTerms terms;         // the client's terms for this technology, for a row not yet stored
    bool validated = false;    // a validated document is shown, not changed
    bool fromContacts = false; // opened from a contact: a save links the document to it
};

// What a sheet asks of the register that opened it. What the document holds after a sheet wrote
// or deleted its row, the sheet announces (DocumentChanges), and the register shows it from there.
class RegisterLink {
public:
    virtual ~RegisterLink() = default;
    // The header as the register's boxes hold it now; a sheet's save writes it in place with
    // the totals (writeHeld), inside the sheet's own transaction.
    virtual Header headerOnScreen() const = 0;
    // After a sheet saved its row: when opened from a contact, the contact linked.
    virtual void linkContact() = 0;
    // The printing support and its gross size, as a sheet's paper choice names them.
    virtual void setSupport(const QString& support) = 0;
    virtual void setGrossSize(const QString& size) = 0;
};

// A technology's sheet: one instance per register, shown modally for the loaded document.
class TechnologySheet : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // Shows the request's document: its stored row of this technology, or a new row that starts
    // from the client's terms. Called before each showing.
    virtual void present(const SheetRequest& request) = 0;
};

using SheetFactory = std::function<TechnologySheet*(Side side, RegisterLink& link, QWidget* parent)>;

// The sheets are registered by the program as each technology arrives (by its code: TIP, ...).
namespace sheets {
void set(const QString& code, SheetFactory factory);
const SheetFactory* find(const QString& code);
void clear();
}  // namespace sheets

}  // namespace documents
