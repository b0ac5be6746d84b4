#pragma once
// What tells one price-table editor from another: its tables, boxes, captions and the rows that
// hold its codes. A technology's editors are these, filled in its own file from the building
// blocks below.

#include "technologies/editors/PriceRows.h"

namespace editors {

// A table of rows keyed inside the company and year (quantity breaks, bands, operations).
struct GridPage {
    QString option;          // the page's choice: "Tabel manopera"
    QString name;            // the frame around it: Frame1
    QString frame;           // its caption: " Tipar offset "
    QString list;            // LVMan
    QString table;           // PMan_tip
    std::vector<Box> key;    // the row's key after the company and year
    // The columns this editor shows; a table shared with another editor keeps the others as
    // they are.
    std::vector<Box> values;
    QString duplicate = QStringLiteral("Exista deja un rand cu aceasta cantitate!");
    // The words of a key that is not above zero; empty: any key goes.
    QString notPositive = QStringLiteral("Cantitatea trebuie sa fie mai mare decat 0!");
    // Value columns a save needs filled, like the key (an operation's name).
    QStringList required;
    // A value column no two rows share (an operation's name): see RowsDef::distinct.
    QString distinct;
    // The words of a key box (and a band's upper bound) left empty or holding blanks only.
    QString noKey = QStringLiteral("Informatii nule, nu se poate face salvarea!");
    // A key the rows holding it give a meaning of their own ("00": no operation), never saved,
    // and the words said then.
    QString reservedKey;
    QString reserved;
    // A grid of bands (its key the lower bound): see Bands.
    std::optional<Bands> bands;

    RowsDef rows() const;
};

// Whether the save needs the box filled: the key, a band's upper bound and the columns the page
// requires (none is taken as 0).
bool isRequired(const GridPage& page, const Box& box);

// The one row of the company and year beside the grids (the agency discount, surcharges).
struct SupplementPage {
    QString option = QStringLiteral("Informatii suplimentare");
    QString name;            // the frame around it: FrameTIP
    QString frame = QStringLiteral(" Informatii suplimentare: ");  // its caption
    QString table;           // PMan_tip_supliment
    std::vector<Box> fields;
    int perColumn = 0;       // fields in a column, side by side; 0: all in one
};

struct LabourConfig {
    QString window;          // frmManopera_TIP
    QString title;           // the window's title
    QString mark;            // Forma_curenta while it is open: Manopera_TIP
    QString toolbar = QStringLiteral("TbMan");
    QString options = QStringLiteral("OptTAM");  // the page choices: OptTAM_0, OptTAM_1, ...
    std::vector<GridPage> grids;
    SupplementPage supplement;
    // Every group of boxes takes typing whatever page is chosen; the page only decides what the
    // keys act on. Otherwise only the chosen page's boxes do.
    bool allBoxesEditable = false;
    // The supplement's boxes come first in the tab order, the grid's after them.
    bool supplementFirst = false;
    // Grids chosen by a second choice (its name, "OptDec") under one option of the first (this
    // caption, "Tabele manopera"), the supplement's option beside it; none: a grid is an option.
    struct GridChoice {
        QString options;
        QString caption;
    };
    std::optional<GridChoice> gridChoice;
};

// A page of the material editor: a dictionary or a price table.
struct MaterialPage {
    QString option;          // "Tip"
    QString list;            // LVHTip
    QString listTitle;       // the label above the list
    RowsDef rows;
    std::vector<Box> boxes;  // typed on this page
    // Codes taken from rows picked in the lists of other pages (the paper price's type, format
    // and thickness): the column, and the page whose list gives it (its first key box shows it).
    struct Pick {
        QString column;
        int page;
    };
    std::vector<Pick> picks;
    QString missingPicks;    // the words when one of them was not picked
};

// Pages shown together in one frame; frames stand in columns side by side.
struct MaterialFrame {
    QString name;            // FrameHar
    QString caption;         // " Hartie "
    int column = 0;
    std::vector<int> pages;  // a picking page stands below the pages it picks from
};

// The box choosing the kind of the pages whose rows have one (RowsDef::kind): it stands at the
// top of the first frame holding such a page, and a row stores its entry's first letter.
struct KindChoice {
    QString name;            // CmbAutFel
    QString label;           // "Autocolant:"
    QStringList entries;     // "Coala", "Rola"
};

struct MaterialConfig {
    QString window;          // frmMateriale_TIP
    QString title;
    QString caption;         // the frame around every page: " Tipar offset "
    QString mark;            // Materiale_TIP
    QString toolbar = QStringLiteral("TbMat");
    QString options = QStringLiteral("OptTip");
    QString optionsFrame = QStringLiteral("FrameTIPOpt");
    std::vector<MaterialPage> pages;
    std::vector<MaterialFrame> frames;
    std::optional<KindChoice> kind;
    // Rows are neither added nor deleted here, only a row picked from a list is saved.
    bool pickedOnly = false;
};

// Promotional objects' labour tables: the objects of the catalogue, each priced by a grid of its
// own kind (simple, or by colours), whose rows take the object's code from the object picked,
// and the agency discount.
struct ObjectLabourConfig {
    QString window;
    QString title;
    QString mark;
    GridPage objects;       // the code and name; the kind is chosen apart
    QStringList kinds;      // the kind's choices, "Tabel simplu", "Tabel culori", stored by letter
    QStringList kindLetters;
    GridPage simple;        // the picked object's rows of each kind, in the kinds' order
    GridPage colours;
    SupplementPage supplement;
    // Objects: their code held by the offer and order rows, their rows of both kinds going with
    // them, a name refused when another object has it (RowsDef::distinct).
    RowsDef objectRows() const;
    // A kind's rows: of the object picked (RowsDef::kind is its code column).
    RowsDef priceRows(const GridPage& grid) const;
};

// ---- What the technologies' editors are made of ----

// A technology's labour editor as its description has it: the window (frmManopera_<code>), its
// title and mark, the pages' layout and the supplement's table. The technology adds its grids and
// the supplement's boxes.
LabourConfig labourOf(const QString& code);
// Its material editor: the window (frmMateriale_<code>), title, mark and the frame's caption.
MaterialConfig materialsOf(const QString& code);
// The supplement page holding only the agency discount.
void agencyDiscountPage(SupplementPage& page);
// The rows of the offers and orders whose technologies hold codes of `table`.
std::vector<Reference> heldBySheets(const QString& table);
// A table's quantity breaks by number of colours, the first `colours` of them shown (an editor
// writes only the columns it shows: two technologies may share a table, each with its colours).
GridPage colourGrid(const QString& frame, int colours, const QString& table);
// A labour grid by quantity and the eight colour combinations; a list header is the label's
// text unless `headers` names them (the quantity's first).
GridPage colourGrid(const QString& option, const QString& frame, const QString& table, const QStringList& headers = {});
// A list of operations: a code of two characters and a name, each standing for one operation of
// the company and year.
GridPage operationsPage(const QString& option, const QString& name, const QString& frame, const QString& list,
                        const QString& table, const Box& code, const Box& title);
// The paper dictionaries, paper prices, films and cuttings of a printing technology whose
// material tables end in `suffix`, and the frames they stand in.
std::vector<MaterialPage> printingMaterials(const QString& suffix);
std::vector<MaterialFrame> printingFrames();

}  // namespace editors
