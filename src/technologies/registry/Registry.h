#pragma once
// What a technology brings to the program beyond its description (core/Technologies.h): its
// sheet, its price-table editors, the sample rows the screenshots tool shows them with and what
// the benchmarks' generated shop makes of it. Each technology registers these in its own file
// (registry/<Name>.cpp), keyed by its code; the program, the price hubs, the tools and the
// benchmarks find them through the description, and a test adds its own technology the same way.

#include "documents/SheetContract.h"
#include "technologies/editors/EditorConfigs.h"

#include <QVariant>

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

// What a column of a technology's offer and order rows holds in the benchmarks' generated shop.
// The generator makes each from the document's quantity and the row's share of the job's price:
// the labour takes what the material, machine, extras and subcontract leave.
enum class ShopValue : quint8 {
    Quantity,         // the document's quantity
    Labour,           // the labour's value, the agency discount given back on it
    UnitLabour,       // labour / quantity, 4 decimals
    ClientType,       // "A" for an agency, else "F"
    ClientPercent,    // the agency discount's percent (10, or 0)
    ClientDiscount,   // the agency discount's value
    MaterialFlag,     // "1" when material is bought for the job, else "0"
    MaterialUnit,     // the material's price a piece before its 15 % margin
    MaterialPercent,  // that margin: 15, or 0 without material
    Material,         // the material's value
    Extra,            // supplementary labour's value
    Machine,          // the mock-up's value
    Subcontract,      // the value bought from a supplier
    Price,            // the row's price before its correction
    Correction,       // the row's correction
    Equipment,        // the technology's machine (ShopSample::equipment)
    Hours,            // the machine's hours for the labour
    Code,             // a material or operation code "01".."05"
    Colours,          // a count of colours "1".."4"
    UnitCost,         // the larger of material and subcontract, a piece
    Count,            // sheets, films or pieces for the quantity
    Waste,            // 5 %
    Surface,          // square metres, 0.05 to 2
    SizeClass,        // "mici" or "mari"
    One,              // 1
    SupplierName,     // one of the shop's suppliers
    SupplierCode,     // that supplier's code
    Markup,           // 25 %
    Fixed,            // ShopColumn::fixed
};

struct ShopColumn {
    QString column;
    ShopValue value;
    QVariant fixed = {};  // for ShopValue::Fixed
};

// A job the generated shop sells that the technology leads (its first row of the document).
struct ShopJob {
    int place = 0;  // in the shop's list of jobs, by which the generator draws a document's job
    QString name, colours, support, raw, finished;  // the document header's texts
    QString then;   // the code of the technology of the job's second row; empty: none
    int minQty = 1, maxQty = 1;
    double minUnit = 0, maxUnit = 0;  // lei a piece
};

// What the benchmarks' generated shop (bench/ShopData) makes of the technology.
struct ShopSample {
    QString equipment;        // Echipamente.echip of its machine; empty: none of the shop's
    QString machine;          // Echipamente.denumire
    double material = 0;      // share of the price spent on material
    double subcontract = 0;   // share bought from a supplier
    // Its rows' own columns; those of the frame's blocks and the final price the generator knows.
    std::vector<ShopColumn> columns;
    std::vector<ShopJob> jobs;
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
    ShopSample shop;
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
