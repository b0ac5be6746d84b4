#pragma once
// The design proof of an order and its order sheet, without a widget: where the proof is kept, how it
// is copied and painted, the order sheet's request and the order's printed mark.

#include "documents/DocumentRules.h"
#include "reports/DocumentRequests.h"

#include <QImage>
#include <QString>

class QPaintDevice;

namespace production {

// An order of the queues, by its own key (company, year, date, number).
using OrderKey = documents::DocumentKey;

// Every proof action refuses with this when no order is shown.
inline const QString kSelectOrder = QStringLiteral("Selectati o comanda!");

// The proofs of one company: CRM/Printuri/<company> under the root named by "Disc". Order numbers
// and dates repeat between companies, so each company has a folder of its own; a code that is not
// a plain file name is written so that no two codes share a folder.
QString proofFolder(const QString& company);
// "print_<number>_<date dd.MM.yyyy>.jpg": print_125_05.03.2007.jpg for order 125 of 5 March 2007,
// whatever the format of the image it holds.
QString proofFileName(const OrderKey& key);
// proofFolder(key.company) + '/' + proofFileName(key).
QString proofPath(const OrderKey& key);

// Copies `source` to `target` unchanged, replacing an earlier file whole: written beside it,
// owner-only, and renamed over it only when complete. The folder is made (owner-only) when missing.
// Empty when done, else what went wrong, for the user.
QString copyProof(const QString& source, const QString& target);

// A proof read by its content (a PNG named .jpg reads as a PNG).
struct ProofImage {
    QImage image;   // null when it could not be read
    int errorCode = 0;
    QString error;  // what the user is told, for the common error box
};
ProofImage readProof(const QString& path);

// The printed proof's square with "Scalare in pagina", in centimetres.
inline constexpr double kScaledProofCm = 21.0;

// Paints `image` at the top-left corner of the device's page (on a printer: the corner of its
// printable area): at the image's own size (its dots per metre), or, `scaled`, stretched to
// kScaledProofCm by kScaledProofCm whatever its proportions. Painting on a printer is the whole
// job: it ends when the painting does. False when the device could not be painted on.
bool paintProof(QPaintDevice& device, const QImage& image, bool scaled);

// "Tiparire comanda": the order sheet of the order, previewed when `onScreen` ("Ecran"), else
// printed. The one place that names the report's request.
report::Request orderSheetRequest(const OrderKey& key, bool onScreen);

// Marks the order's sheet printed (Comenzi_supliment.tiparit "D"), that order only. False when the
// order has no such row. Throws db::DbError.
bool markPrinted(const OrderKey& key);

}  // namespace production
