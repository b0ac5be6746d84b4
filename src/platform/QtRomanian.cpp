/*
 * Supplies Romanian wording for the texts that Qt's own dialogs, menus and command line parser
 * show. A constant table holds the wording, an index built on the first lookup finds an entry by
 * context and source text, and a translator object answers Qt's requests from it. The translator
 * is installed while the application object is being constructed, so no program has to call
 * anything. A text without an entry is passed over, which lets Qt ask its other translators and
 * finally show the source text. Neither the table nor the index changes after it is built.
 */
#include "platform/QtRomanian.h"

#include <QCoreApplication>
#include <QHash>

namespace ui {

namespace {

// Shortcut keys ('&') as the source has them, except on the standard buttons, which read plain
// like the program's own ("Da", "Nu"); no two texts of one menu or dialog share a key.
constexpr QtText kTexts[] = {
    // Standard buttons, in every dialog and message box.
    {"QPlatformTheme", "OK", nullptr, "OK"},
    {"QPlatformTheme", "Save", nullptr, "Salvare"},
    {"QPlatformTheme", "Save All", nullptr, "Salvare toate"},
    {"QPlatformTheme", "Open", nullptr, "Deschidere"},
    {"QPlatformTheme", "&Yes", nullptr, "Da"},
    {"QPlatformTheme", "Yes to &All", nullptr, "Da la toate"},
    {"QPlatformTheme", "&No", nullptr, "Nu"},
    {"QPlatformTheme", "N&o to All", nullptr, "Nu la toate"},
    {"QPlatformTheme", "Abort", nullptr, "Abandonare"},
    {"QPlatformTheme", "Retry", nullptr, "Reincercare"},
    {"QPlatformTheme", "Ignore", nullptr, "Ignorare"},
    {"QPlatformTheme", "Close", nullptr, "Inchidere"},
    {"QPlatformTheme", "Cancel", nullptr, "Anulare"},
    {"QPlatformTheme", "Discard", nullptr, "Fara salvare"},
    {"QPlatformTheme", "Help", nullptr, "Ajutor"},
    {"QPlatformTheme", "Apply", nullptr, "Aplicare"},
    {"QPlatformTheme", "Reset", nullptr, "Resetare"},
    {"QPlatformTheme", "Restore Defaults", nullptr, "Valori implicite"},
    // The same under a GNOME desktop.
    {"QGnomeTheme", "&OK", nullptr, "&OK"},
    {"QGnomeTheme", "&Save", nullptr, "&Salvare"},
    {"QGnomeTheme", "&Cancel", nullptr, "&Anulare"},
    {"QGnomeTheme", "&Close", nullptr, "&Inchidere"},
    {"QGnomeTheme", "Close without Saving", nullptr, "Inchidere fara salvare"},
    {"QMessageBox", "Show Details...", nullptr, "Detalii..."},
    {"QMessageBox", "Hide Details...", nullptr, "Fara detalii..."},

    // The context menus of typing boxes and text boxes.
    {"QLineEdit", "&Undo", nullptr, "&Anulare modificare"},
    {"QLineEdit", "&Redo", nullptr, "&Refacere modificare"},
    {"QLineEdit", "Cu&t", nullptr, "&Taiere"},
    {"QLineEdit", "&Copy", nullptr, "&Copiere"},
    {"QLineEdit", "&Paste", nullptr, "&Lipire"},
    {"QLineEdit", "Delete", nullptr, "Stergere"},
    {"QLineEdit", "Select All", nullptr, "Selectare totala"},
    {"QWidgetTextControl", "&Undo", nullptr, "&Anulare modificare"},
    {"QWidgetTextControl", "&Redo", nullptr, "&Refacere modificare"},
    {"QWidgetTextControl", "Cu&t", nullptr, "&Taiere"},
    {"QWidgetTextControl", "&Copy", nullptr, "&Copiere"},
    {"QWidgetTextControl", "Copy &Link Location", nullptr, "Copiere &adresa legaturii"},
    {"QWidgetTextControl", "&Paste", nullptr, "&Lipire"},
    {"QWidgetTextControl", "Delete", nullptr, "Stergere"},
    {"QWidgetTextControl", "Select All", nullptr, "Selectare totala"},
    {"QAbstractSpinBox", "&Select All", nullptr, "Selectare &totala"},
    {"QAbstractSpinBox", "&Step up", nullptr, "&Crestere"},
    {"QAbstractSpinBox", "Step &down", nullptr, "&Scadere"},
    // The context menu of a scroll bar, and the arrows of a row of tabs.
    {"QScrollBar", "Scroll here", nullptr, "Derulare aici"},
    {"QScrollBar", "Left edge", nullptr, "Marginea din stanga"},
    {"QScrollBar", "Top", nullptr, "Inceput"},
    {"QScrollBar", "Right edge", nullptr, "Marginea din dreapta"},
    {"QScrollBar", "Bottom", nullptr, "Sfarsit"},
    {"QScrollBar", "Page left", nullptr, "O pagina la stanga"},
    {"QScrollBar", "Page up", nullptr, "O pagina in sus"},
    {"QScrollBar", "Page right", nullptr, "O pagina la dreapta"},
    {"QScrollBar", "Page down", nullptr, "O pagina in jos"},
    {"QScrollBar", "Scroll left", nullptr, "Derulare la stanga"},
    {"QScrollBar", "Scroll up", nullptr, "Derulare in sus"},
    {"QScrollBar", "Scroll right", nullptr, "Derulare la dreapta"},
    {"QScrollBar", "Scroll down", nullptr, "Derulare in jos"},
    {"QTabBar", "Scroll Left", nullptr, "Derulare la stanga"},
    {"QTabBar", "Scroll Right", nullptr, "Derulare la dreapta"},

    // The file dialog.
    {"QFileDialog", "Look in:", nullptr, "Cauta in:"},
    {"QFileDialog", "Alt+Left", nullptr, "Alt+Left"},  // keys keep their names
    {"QFileDialog", "Alt+Right", nullptr, "Alt+Right"},
    {"QFileDialog", "Alt+Up", nullptr, "Alt+Up"},
    {"QFileDialog", "Back", nullptr, "Inapoi"},
    {"QFileDialog", "Go back", nullptr, "Inapoi la folderul anterior"},
    {"QFileDialog", "Forward", nullptr, "Inainte"},
    {"QFileDialog", "Go forward", nullptr, "Inainte la folderul urmator"},
    {"QFileDialog", "Parent Directory", nullptr, "Folderul parinte"},
    {"QFileDialog", "Go to the parent directory", nullptr, "La folderul parinte"},
    {"QFileDialog", "Create New Folder", nullptr, "Folder nou"},
    {"QFileDialog", "Create a New Folder", nullptr, "Creare folder nou"},
    {"QFileDialog", "List View", nullptr, "Lista"},
    {"QFileDialog", "Change to list view mode", nullptr, "Afisare ca lista"},
    {"QFileDialog", "Detail View", nullptr, "Detalii"},
    {"QFileDialog", "Change to detail view mode", nullptr, "Afisare cu detalii"},
    {"QFileDialog", "Sidebar", nullptr, "Locuri"},
    {"QFileDialog", "List of places and bookmarks", nullptr, "Locuri si foldere preferate"},
    {"QFileDialog", "Files", nullptr, "Fisiere"},
    {"QFileDialog", "Files of type:", nullptr, "Fisiere de tipul:"},
    {"QFileDialog", "File &name:", nullptr, "&Nume fisier:"},
    {"QFileDialog", "Directory:", nullptr, "Folder:"},
    {"QFileDialog", "Directories", nullptr, "Foldere"},
    {"QFileDialog", "&Open", nullptr, "&Deschidere"},
    {"QFileDialog", "&Save", nullptr, "&Salvare"},
    {"QFileDialog", "&Choose", nullptr, "&Alegere"},
    {"QFileDialog", "Open", nullptr, "Deschidere"},
    {"QFileDialog", "Save As", nullptr, "Salvare ca"},
    {"QFileDialog", "Find Directory", nullptr, "Alegere folder"},
    {"QFileDialog", "All Files (*)", nullptr, "Toate fisierele (*)"},
    {"QFileDialog", "Show ", nullptr, "Afisare "},
    {"QFileDialog", "&Rename", nullptr, "&Redenumire"},
    {"QFileDialog", "&Delete", nullptr, "&Stergere"},
    {"QFileDialog", "Show &hidden files", nullptr, "Afisare fisiere &ascunse"},
    {"QFileDialog", "&New Folder", nullptr, "Folder &nou"},
    {"QFileDialog", "New Folder", nullptr, "Folder nou"},
    {"QFileDialog", "Recent Places", nullptr, "Locuri recente"},
    {"QFileDialog", "My Computer", nullptr, "Calculatorul meu"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", nullptr,
     "%1 exista deja.\nIl inlocuiti?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.", nullptr,
     "%1\nFisierul nu a fost gasit.\nVerificati numele fisierului."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.", nullptr,
     "%1\nFolderul nu a fost gasit.\nVerificati numele folderului."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?", nullptr,
     "'%1' este protejat la scriere.\nIl stergeti totusi?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", nullptr, "Stergeti '%1'?"},
    {"QFileDialog", "Could not delete directory.", nullptr, "Folderul nu a putut fi sters."},
    {"QFileSystemModel", "Name", nullptr, "Nume"},
    {"QFileSystemModel", "Size", nullptr, "Marime"},
    {"QFileSystemModel", "Type", nullptr, "Tip"},
    {"QFileSystemModel", "Kind", nullptr, "Tip"},
    {"QFileSystemModel", "Date Modified", nullptr, "Data modificarii"},
    {"QFileSystemModel", "Computer", nullptr, "Calculator"},
    {"QFileSystemModel", "My Computer", nullptr, "Calculatorul meu"},
    {"QFileSystemModel", "Invalid filename", nullptr, "Nume de fisier gresit"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks.",
     nullptr, "<b>Numele \"%1\" nu poate fi folosit.</b><p>Alegeti alt nume, mai scurt sau fara semne de punctuatie."},
    {"QAbstractFileIconProvider", "Drive", nullptr, "Unitate"},
    {"QAbstractFileIconProvider", "Folder", nullptr, "Folder"},
    {"QAbstractFileIconProvider", "File Folder", nullptr, "Folder"},
    {"QAbstractFileIconProvider", "File", nullptr, "Fisier"},
    {"QAbstractFileIconProvider", "Shortcut", nullptr, "Scurtatura"},
    {"QAbstractFileIconProvider", "Alias", nullptr, "Alias"},
    // Neither file nor folder: a socket, a pipe, or a file gone between the listing and the look.
    {"QAbstractFileIconProvider", "Unknown", nullptr, "Necunoscut"},

    // The print dialog, its options and the printer's properties.
    {"QPrintDialog", "Print", nullptr, "Imprimare"},
    {"QPrintDialog", "&Print", nullptr, "&Imprimare"},
    {"QPrintDialog", "&Options >>", nullptr, "&Optiuni >>"},
    {"QPrintDialog", "&Options <<", nullptr, "&Optiuni <<"},
    {"QPrintDialog", "Print to File (PDF)", nullptr, "Imprimare in fisier (PDF)"},
    {"QPrintDialog", "Print To File ...", nullptr, "Imprimare in fisier..."},
    {"QPrintDialog", "Local file", nullptr, "Fisier local"},
    {"QPrintDialog", "Write PDF file", nullptr, "Scriere fisier PDF"},
    {"QPrintDialog", "All Pages", nullptr, "Toate paginile"},
    {"QPrintDialog", "Odd Pages", nullptr, "Paginile impare"},
    {"QPrintDialog", "Even Pages", nullptr, "Paginile pare"},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.", nullptr,
     "%1 este un folder.\nAlegeti alt nume de fisier."},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.", nullptr,
     "Fisierul %1 nu poate fi scris.\nAlegeti alt nume de fisier."},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?", nullptr, "%1 exista deja.\nIl inlocuiti?"},
    {"QPrintDialog",
     "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one of those options off.",
     nullptr,
     "Optiunile 'Pagini pe coala' si 'Setul de pagini' nu pot fi folosite impreuna.\nRenuntati la una dintre "
     "ele."},
    {"QPrintDialog", "Invalid Pages Definition", nullptr, "Pagini gresite"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and "
     "make sure ranges do not intersect with each other.",
     nullptr,
     "%1 nu are forma ceruta. Despartiti paginile si intervalele prin ',', legati capetele unui interval prin "
     "'-', iar intervalele sa nu se suprapuna."},
    {"QPrintDialog", "Duplex Settings Conflicts", nullptr, "Optiuni fata-verso in conflict"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?", nullptr,
     "Optiunile fata-verso sunt in conflict. Le corectati?"},
    {"QPrintDialog", "Left to Right, Top to Bottom", nullptr, "De la stanga la dreapta, de sus in jos"},
    {"QPrintDialog", "Left to Right, Bottom to Top", nullptr, "De la stanga la dreapta, de jos in sus"},
    {"QPrintDialog", "Right to Left, Bottom to Top", nullptr, "De la dreapta la stanga, de jos in sus"},
    {"QPrintDialog", "Right to Left, Top to Bottom", nullptr, "De la dreapta la stanga, de sus in jos"},
    {"QPrintDialog", "Bottom to Top, Left to Right", nullptr, "De jos in sus, de la stanga la dreapta"},
    {"QPrintDialog", "Bottom to Top, Right to Left", nullptr, "De jos in sus, de la dreapta la stanga"},
    {"QPrintDialog", "Top to Bottom, Left to Right", nullptr, "De sus in jos, de la stanga la dreapta"},
    {"QPrintDialog", "Top to Bottom, Right to Left", nullptr, "De sus in jos, de la dreapta la stanga"},
    {"QPrintDialog", "1 (1x1)", nullptr, "1 (1x1)"},
    {"QPrintDialog", "2 (2x1)", nullptr, "2 (2x1)"},
    {"QPrintDialog", "4 (2x2)", nullptr, "4 (2x2)"},
    {"QPrintDialog", "6 (2x3)", nullptr, "6 (2x3)"},
    {"QPrintDialog", "9 (3x3)", nullptr, "9 (3x3)"},
    {"QPrintDialog", "16 (4x4)", nullptr, "16 (4x4)"},
    {"QPrintWidget", "Form", nullptr, "Formular"},
    {"QPrintWidget", "Printer", nullptr, "Imprimanta"},
    {"QPrintWidget", "&Name:", nullptr, "&Nume:"},
    {"QPrintWidget", "P&roperties", nullptr, "P&roprietati"},
    {"QPrintWidget", "Location:", nullptr, "Locatie:"},
    {"QPrintWidget", "Preview", nullptr, "Previzualizare"},
    {"QPrintWidget", "Type:", nullptr, "Tip:"},
    {"QPrintWidget", "Output &file:", nullptr, "&Fisier:"},
    {"QPrintWidget", "...", nullptr, "..."},
    {"QPrintSettingsOutput", "Form", nullptr, "Formular"},
    {"QPrintSettingsOutput", "Copies", nullptr, "Pagini si exemplare"},
    {"QPrintSettingsOutput", "Print range", nullptr, "Ce se imprima"},
    {"QPrintSettingsOutput", "Print all", nullptr, "Tot"},
    {"QPrintSettingsOutput", "Pages from", nullptr, "Paginile de la"},
    {"QPrintSettingsOutput", "to", nullptr, "la"},
    {"QPrintSettingsOutput", "Pages", nullptr, "Paginile"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     nullptr,
     "Pagini sau intervale despartite prin virgula; un interval are doua numere legate prin cratima. De exemplu "
     "3,5-7,9 imprima paginile 3, 5, 6, 7 si 9."},
    {"QPrintSettingsOutput", "Current Page", nullptr, "Pagina curenta"},
    {"QPrintSettingsOutput", "Selection", nullptr, "Selectia"},
    {"QPrintSettingsOutput", "Page Set:", nullptr, "Setul de pagini:"},
    {"QPrintSettingsOutput", "Output Settings", nullptr, "Exemplare"},
    {"QPrintSettingsOutput", "Copies:", nullptr, "Numar de exemplare:"},
    {"QPrintSettingsOutput", "Collate", nullptr, "Asamblate"},
    {"QPrintSettingsOutput", "Reverse", nullptr, "In ordine inversa"},
    {"QPrintSettingsOutput", "Options", nullptr, "Optiuni"},
    {"QPrintSettingsOutput", "Color Mode", nullptr, "Culori"},
    {"QPrintSettingsOutput", "Color", nullptr, "Color"},
    {"QPrintSettingsOutput", "Grayscale", nullptr, "Tonuri de gri"},
    {"QPrintSettingsOutput", "Double Sided Printing", nullptr, "Imprimare fata-verso"},
    {"QPrintSettingsOutput", "Off", nullptr, "Nu"},
    {"QPrintSettingsOutput", "Long side binding", nullptr, "Legare pe latura lunga"},
    {"QPrintSettingsOutput", "Short side binding", nullptr, "Legare pe latura scurta"},
    {"QPrintPropertiesDialog", "Printer Properties", nullptr, "Proprietatile imprimantei"},
    {"QPrintPropertiesDialog", "Job Options", nullptr, "Optiunile lucrarii"},
    {"QPrintPropertiesWidget", "Form", nullptr, "Formular"},
    {"QPrintPropertiesWidget", "Page", nullptr, "Pagina"},
    {"QPrintPropertiesWidget", "Advanced", nullptr, "Avansat"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.", nullptr,
     "Unele optiuni sunt in conflict. Corectati-le."},
    {"QPageSetupWidget", "Form", nullptr, "Formular"},
    {"QPageSetupWidget", "Paper", nullptr, "Hartie"},
    {"QPageSetupWidget", "Page size:", nullptr, "Format:"},
    {"QPageSetupWidget", "Width:", nullptr, "Latime:"},
    {"QPageSetupWidget", "Height:", nullptr, "Inaltime:"},
    {"QPageSetupWidget", "Paper source:", nullptr, "Sursa hartiei:"},
    {"QPageSetupWidget", "Orientation", nullptr, "Orientare"},
    {"QPageSetupWidget", "Portrait", nullptr, "Portret"},
    {"QPageSetupWidget", "Landscape", nullptr, "Vedere"},
    {"QPageSetupWidget", "Reverse landscape", nullptr, "Vedere intoarsa"},
    {"QPageSetupWidget", "Reverse portrait", nullptr, "Portret intors"},
    {"QPageSetupWidget", "Margins", nullptr, "Margini"},
    {"QPageSetupWidget", "top margin", nullptr, "marginea de sus"},
    {"QPageSetupWidget", "left margin", nullptr, "marginea din stanga"},
    {"QPageSetupWidget", "right margin", nullptr, "marginea din dreapta"},
    {"QPageSetupWidget", "bottom margin", nullptr, "marginea de jos"},
    {"QPageSetupWidget", "Page Layout", nullptr, "Asezare in pagina"},
    {"QPageSetupWidget", "Page order:", nullptr, "Ordinea paginilor:"},
    {"QPageSetupWidget", "Pages per sheet:", nullptr, "Pagini pe coala:"},
    {"QPageSetupWidget", "Custom", nullptr, "Alt format"},
    {"QPageSetupWidget", "mm", nullptr, "mm"},
    {"QPageSetupWidget", "Millimeters (mm)", nullptr, "Milimetri (mm)"},
    {"QPageSetupWidget", "Inches (in)", nullptr, "Toli (in)"},
    {"QPageSetupWidget", "Points (pt)", nullptr, "Puncte (pt)"},
    {"QPageSetupWidget", "Pica (P\xCC\xB8)", nullptr, "Pica (P\xCC\xB8)"},
    {"QPageSetupWidget", "Didot (DD)", nullptr, "Didot (DD)"},
    {"QPageSetupWidget", "Cicero (CC)", nullptr, "Cicero (CC)"},
    {"QCupsJobWidget", "Job", nullptr, "Lucrare"},
    {"QCupsJobWidget", "Job Control", nullptr, "Lucrarea"},
    {"QCupsJobWidget", "Scheduled printing:", nullptr, "Imprimare programata:"},
    {"QCupsJobWidget", "Billing information:", nullptr, "Date de facturare:"},
    {"QCupsJobWidget", "Job priority:", nullptr, "Prioritate:"},
    {"QCupsJobWidget", "Banner Pages", nullptr, "Pagini de separare"},
    {"QCupsJobWidget", "End:", nullptr, "La sfarsit:"},
    {"QCupsJobWidget", "Start:", nullptr, "La inceput:"},
    {"QCupsJobWidget", "Print Immediately", nullptr, "Imediat"},
    {"QCupsJobWidget", "Hold Indefinitely", nullptr, "In asteptare, fara termen"},
    {"QCupsJobWidget", "Day (06:00 to 17:59)", nullptr, "Ziua (06:00 - 17:59)"},
    {"QCupsJobWidget", "Night (18:00 to 05:59)", nullptr, "Noaptea (18:00 - 05:59)"},
    {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", nullptr, "Schimbul doi (16:00 - 23:59)"},
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", nullptr, "Schimbul trei (00:00 - 07:59)"},
    {"QCupsJobWidget", "Weekend (Saturday to Sunday)", nullptr, "Sfarsit de saptamana (sambata - duminica)"},
    {"QCupsJobWidget", "Specific Time", nullptr, "La ora data"},
    {"QCupsJobWidget", "None", nullptr, "Fara"},
    {"QCupsJobWidget", "Standard", nullptr, "Standard"},
    {"QCupsJobWidget", "Unclassified", nullptr, "Neclasificat"},
    {"QCupsJobWidget", "Confidential", nullptr, "Confidential"},
    {"QCupsJobWidget", "Classified", nullptr, "Clasificat"},
    {"QCupsJobWidget", "Secret", nullptr, "Secret"},
    {"QCupsJobWidget", "Top Secret", nullptr, "Strict secret"},

    // The font dialog.
    {"QFontDialog", "Select Font", nullptr, "Alegere font"},
    {"QFontDialog", "&Font", nullptr, "&Font"},
    {"QFontDialog", "Font st&yle", nullptr, "&Stil"},
    {"QFontDialog", "&Size", nullptr, "&Marime"},
    {"QFontDialog", "Effects", nullptr, "Efecte"},
    {"QFontDialog", "Stri&keout", nullptr, "&Taiat"},
    {"QFontDialog", "&Underline", nullptr, "S&ubliniat"},
    {"QFontDialog", "Sample", nullptr, "Exemplu"},
    {"QFontDialog", "Wr&iting System", nullptr, "Sc&riere"},
    {"QFontDatabase", "Normal", nullptr, "Normal"},
    {"QFontDatabase", "Bold", nullptr, "Aldin"},
    {"QFontDatabase", "Demi Bold", nullptr, "Semialdin"},
    {"QFontDatabase", "Black", nullptr, "Negru"},
    {"QFontDatabase", "Demi", nullptr, "Semi"},
    {"QFontDatabase", "Light", nullptr, "Subtire"},
    {"QFontDatabase", "Thin", nullptr, "Foarte subtire"},
    {"QFontDatabase", "Extra Light", nullptr, "Extra subtire"},
    {"QFontDatabase", "Medium", nullptr, "Mediu"},
    {"QFontDatabase", "Extra Bold", nullptr, "Extra aldin"},
    {"QFontDatabase", "Italic", nullptr, "Cursiv"},
    {"QFontDatabase", "Oblique", nullptr, "Oblic"},
    {"QFontDatabase", "Any", nullptr, "Oricare"},
    {"QFontDatabase", "Latin", nullptr, "Latina"},
    {"QFontDatabase", "Greek", nullptr, "Greaca"},
    {"QFontDatabase", "Cyrillic", nullptr, "Chirilica"},
    {"QFontDatabase", "Armenian", nullptr, "Armeana"},
    {"QFontDatabase", "Hebrew", nullptr, "Ebraica"},
    {"QFontDatabase", "Arabic", nullptr, "Araba"},
    {"QFontDatabase", "Syriac", nullptr, "Siriaca"},
    {"QFontDatabase", "Thaana", nullptr, "Thaana"},
    {"QFontDatabase", "Devanagari", nullptr, "Devanagari"},
    {"QFontDatabase", "Bengali", nullptr, "Bengali"},
    {"QFontDatabase", "Gurmukhi", nullptr, "Gurmukhi"},
    {"QFontDatabase", "Gujarati", nullptr, "Gujarati"},
    {"QFontDatabase", "Oriya", nullptr, "Oriya"},
    {"QFontDatabase", "Tamil", nullptr, "Tamila"},
    {"QFontDatabase", "Telugu", nullptr, "Telugu"},
    {"QFontDatabase", "Kannada", nullptr, "Kannada"},
    {"QFontDatabase", "Malayalam", nullptr, "Malayalam"},
    {"QFontDatabase", "Sinhala", nullptr, "Singaleza"},
    {"QFontDatabase", "Thai", nullptr, "Thailandeza"},
    {"QFontDatabase", "Lao", nullptr, "Laotiana"},
    {"QFontDatabase", "Tibetan", nullptr, "Tibetana"},
    {"QFontDatabase", "Myanmar", nullptr, "Birmaneza"},
    {"QFontDatabase", "Georgian", nullptr, "Georgiana"},
    {"QFontDatabase", "Khmer", nullptr, "Khmera"},
    {"QFontDatabase", "Simplified Chinese", nullptr, "Chineza simplificata"},
    {"QFontDatabase", "Traditional Chinese", nullptr, "Chineza traditionala"},
    {"QFontDatabase", "Japanese", nullptr, "Japoneza"},
    {"QFontDatabase", "Korean", nullptr, "Coreeana"},
    {"QFontDatabase", "Vietnamese", nullptr, "Vietnameza"},
    {"QFontDatabase", "Symbol", nullptr, "Simboluri"},
    {"QFontDatabase", "Ogham", nullptr, "Ogham"},
    {"QFontDatabase", "Runic", nullptr, "Runica"},
    {"QFontDatabase", "N'Ko", nullptr, "N'Ko"},

    // The help and the errors of a command line.
    {"QCommandLineParser", "Usage: %1", nullptr, "Utilizare: %1"},
    {"QCommandLineParser", "[options]", nullptr, "[optiuni]"},
    {"QCommandLineParser", "Options:", nullptr, "Optiuni:"},
    {"QCommandLineParser", "Arguments:", nullptr, "Argumente:"},
    {"QCommandLineParser", "Displays help on commandline options.", nullptr, "Afiseaza acest ajutor."},
    {"QCommandLineParser", "Displays help including Qt specific options.", nullptr,
     "Afiseaza acest ajutor si optiunile bibliotecii Qt."},
    {"QCommandLineParser", "Displays version information.", nullptr, "Afiseaza versiunea."},
    {"QCommandLineParser", "Unknown option '%1'.", nullptr, "Optiune necunoscuta: '%1'."},
    {"QCommandLineParser", "Unknown options: %1.", nullptr, "Optiuni necunoscute: %1."},
    {"QCommandLineParser", "Missing value after '%1'.", nullptr, "Lipseste valoarea dupa '%1'."},
    {"QCommandLineParser", "Unexpected value after '%1'.", nullptr, "Valoare nepermisa dupa '%1'."},

    // Romanian is written left to right.
    {"QGuiApplication", "QT_LAYOUT_DIRECTION", nullptr, "LTR"},
};

// Joins context and source into one lookup key. The separator byte keeps the two parts apart:
// without it, context "AB" with source "C" and context "A" with source "BC" would both give "ABC".
// The context has to be part of the key because one source text occurs under several classes;
// "Delete", for example, has one entry for QLineEdit and another for QWidgetTextControl, and each
// may be worded on its own.
QByteArray keyOf(const char* context, const char* source)
{
    // The first operand has to be a QByteArray for + to append. On the bare pointer, adding '\x04'
    // would move the address four bytes forward instead of adding a separator.
    return QByteArray(context) + '\x04' + QByteArray(source);
}

// Gives the index over the table, so a lookup costs one hash access instead of a scan through
// hundreds of entries. The disambiguation is left out of the key: two entries that differ in
// nothing else would share one slot, and the later one in the table would replace the earlier.
const QHash<QByteArray, const QtText*>& byKey()
{
    // A static local is built on the first call, and the language guarantees that this happens
    // once even when several threads arrive together. Later calls just read it, which matters
    // because Qt may ask for translations from any thread.
    static const QHash<QByteArray, const QtText*> table = [] {
        QHash<QByteArray, const QtText*> t;
        // The loop variable must stay a reference. The index stores the address of the table entry
        // itself, which lives as long as the program; with a copy, each stored pointer would refer
        // to a loop variable that is already gone.
        for (const QtText& text : kTexts) t.insert(keyOf(text.context, text.source), &text);
        return t;
    }();
    return table;
}

}  // namespace

// Exposes the entries in table order as a view, without copying them. The array has static
// storage, so the span stays valid for the life of the program. It shows the raw table rather than
// the index, so an entry whose key appears twice would be seen here twice, while a lookup would
// find one of the two.
std::span<const QtText> qtRomanianTexts()
{
    return kTexts;
}

// Qt calls this for each text it wants translated. For context "QPlatformTheme" and source "&Yes"
// the key matches an entry and the result is "Da"; for "Yes" without the '&' nothing matches and
// the result is a null string. The last argument, the number used for plural forms, is ignored, so
// an entry has one wording whatever the count. Placeholders such as %1 come back untouched,
// because Qt fills them in afterwards; a translation must therefore keep those of its source.
QString QtRomanian::translate(const char* context, const char* source, const char* disambiguation, int) const
{
    // A default-constructed QString is null, which is how a translator tells Qt that it has no
    // answer. A non-null empty string would count as a translation and leave the text blank on
    // screen.
    if (!context || !source) return {};
    // The match is byte for byte, including '&', line breaks and blanks at the end: "Show " in
    // QFileDialog is found with its trailing blank and not without it. When Qt words a source text
    // differently, its entry simply stops matching. value() gives a null pointer for a missing key
    // and adds nothing to the index.
    const QtText* text = byKey().value(keyOf(context, source));
    if (!text) return {};
    // An entry with a null disambiguation accepts whatever the caller passes, and every entry in
    // the table is of that kind at present. An entry that sets one would match that exact text
    // alone: with "menu" in the entry, a caller passing "menu" gets the translation, while one
    // passing "title" or null gets a null string. A null from the caller is compared as "", so
    // qstrcmp receives two real strings.
    if (text->disambiguation && qstrcmp(text->disambiguation, disambiguation ? disambiguation : "") != 0)
        return {};
    // The table's bytes are read as UTF-8. Most entries are plain ASCII, where the encoding makes
    // no difference, but the Pica unit contains bytes outside ASCII, and letters with diacritics
    // would need the same decoding if they were added.
    return QString::fromUtf8(text->romanian);
}

// Installs the translator at most once in a process, so an explicit call and the automatic one at
// start can both happen without a second translator being added. Qt asks the most recently
// installed translator first, so one installed after this one takes precedence for the texts it
// knows.
void installQtRomanian()
{
    static bool done = false;
    // A call made before the application object exists returns without setting done, so it does
    // not use up the one installation; the next call with an application present still carries it
    // out.
    if (done || !QCoreApplication::instance()) return;
    done = true;
    // installTranslator does not take ownership. Naming the application as parent does: the
    // translator is deleted together with it, and so stays alive for as long as Qt may consult it.
    QCoreApplication::installTranslator(new QtRomanian(QCoreApplication::instance()));
}

}  // namespace ui

// A plain wrapper at file scope, needed because the macro below builds a new function name by
// pasting a suffix onto its argument. A qualified name such as ui::installQtRomanian would not
// give a valid definition there. It is static so that the name stays private to this translation
// unit.
static void installQtRomanianAtStart()
{
    ui::installQtRomanian();
}
// Registers the wrapper during static initialisation; the QCoreApplication constructor, which also
// runs for QApplication, then calls it. The instance is already set at that moment, so the check
// in installQtRomanian passes, and the Romanian texts are in place before main() can create a
// window or parse its options. If this code is loaded when an application already exists, Qt runs
// the wrapper at once. The registration depends on this object file being linked in: from a static
// library, a linker may drop it when nothing refers to its symbols.
Q_COREAPP_STARTUP_FUNCTION(installQtRomanianAtStart)
