#pragma once
// What a technology brings to the program beyond its description (core/Technologies.h): its
// sheet, its price-table editors and the sample rows the screenshots tool shows them with. Each
// technology registers these in its own file (registry/<Name>.cpp), keyed by its code; the
// program, the price hubs and the tools find them through the description, and a test adds its
// own technology the same way.

#include "documents/SheetContract.h"
#include "technologies/editors/EditorConfigs.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace technologies {

// A sheet as a user prices it: the client's terms, then lists chosen, boxes ticked and typed,
// in order.
struct SampleSheet {
    bool shown = false;  // pictured on this register
    documents::ClientTerms terms;
    std::vector<std::pair<QString, QString>> steps;
    // Rows of the document the sheet shows, written before it opens.
    std::function<void(const documents::DocumentKey&)> before;
    // Further windows of the sheet, pictured under their names after it.
    std::function<void(QWidget& sheet, const documents::SheetRequest&,
                       const std::function<void(QWidget&, const QString&)>& picture)>
        further;
};

// What the screenshots tool writes and shows of a technology.
struct Samples {
    // The technology's price tables (and what its sheets list) for the company and year.
    std::function<void(const QString& company, const QString& year)> priceRows;
    SampleSheet offer, order;
    // A row of a sample job's document, whose price it is (the job names the technology).
    std::function<void(const QString& rowTable, const documents::DocumentKey&, const QString& colours, double price)>
        jobRow;
    // A stored order row priced so (computed price, correction), for a validated order's sheet.
    std::function<std::pair<double, double>(const documents::DocumentKey&)> storedOrderRow;
    // After the labour editor loaded, before its picture.
    std::function<void(QDialog&)> labourShown;
};

// A price-table editor window that is no configured one, made for a company and year.
using EditorWindow = std::function<std::unique_ptr<QDialog>(const editors::Scope&, QWidget* parent)>;

struct Registration {
    QString code;                    // of its description entry
    documents::SheetFactory sheet;   // none: the technology has no sheet
    std::function<editors::LabourConfig()> labour;
    std::function<editors::MaterialConfig()> materials;
    EditorWindow labourWindow;       // in place of a configured labour editor
    Samples samples;
};

// Registers a technology, in place of one of the same code. Its description entry comes first.
void enrol(Registration r);
const Registration* registered(const QString& code);

enum class EditorKind { Labour, Materials };
// The technology's price-table editor, loaded for the company and year; nullptr when it has none.
std::unique_ptr<QDialog> editorWindow(const QString& code, EditorKind kind, const editors::Scope& scope,
                                      QWidget* parent);

// The technologies built into the program, each registered by its own file (the list is made
// by the build from registry/*.cmake).
void registerBuiltIn();

}  // namespace technologies
