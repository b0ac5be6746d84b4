#pragma once
// What frmExecutie's proof and printing keys do: "..." chooses and copies the order's design proof,
// "Tiparire fisier design" prints it, "Tiparire comanda" prints the order sheet and marks it printed.
// Each takes the order's key and the boxes' values; none reads a window's controls.

#include "production/ProofFiles.h"

#include <QString>

class QWidget;

namespace production {

struct ProofChoice {
    enum class Outcome {
        NoOrder,    // no order shown: "Selectati o comanda!" was said
        Cancelled,  // the file dialog was cancelled: nothing copied
        Copied,     // the proof of the order is now the chosen file
        Failed,     // the copy failed and was said; an earlier proof stays as it was
    };
    Outcome outcome = Outcome::NoOrder;
    QString source;  // Copied: the chosen file, for TxtDesignFisDes (which keeps its text otherwise)
};

// "...": asks for the proof's file (the file dialog of the platform layer) and copies it to the
// order's proof, proofPath(order), replacing an earlier one.
ProofChoice chooseProof(const OrderKey& order, QWidget* parent);

enum class ProofPrint {
    NoOrder,  // "Selectati o comanda!" was said
    Printed,
    Failed,   // the image could not be read or the printer used: "Eroare: ..." was said, nothing printed
};

// "Tiparire fisier design": the order's proof on the portrait printer (`portrait`: Chk2 ticked) or
// the landscape one, at its own size or 21 x 21 cm (`scaled`: Chk1 ticked).
ProofPrint printProof(const OrderKey& order, bool portrait, bool scaled, QWidget* parent);

struct OrderSheet {
    report::Result report;  // how the sheet ended (Printed, Previewed, Cancelled, Refused, Failed)
    bool marked = false;    // the order is now marked printed: its production row shows "D"
};

// "Tiparire comanda": the order sheet on screen (`onScreen`: CkEcran ticked) or printed; only a
// printed sheet marks the order, and only that order. A mark that cannot be written is said.
OrderSheet printOrderSheet(const OrderKey& order, bool onScreen, QWidget* parent);

}  // namespace production
