#pragma once
// The two per-user settings rows (RSetari for the CRM side, PSetari for production): loading,
// the corrections their boxes make when left, the checks before saving, and saving.
// The structs hold what the boxes hold, as text; saving turns it into the column types.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace settingsrows {

// The lowest year each side's year box lets through.
inline constexpr int kCrmFirstYear = 2004;
inline constexpr int kProductionFirstYear = 2005;

// One user's RSetari row. Members are named after their columns; the initial values are what the
// dialog shows for a user who has no row yet.
struct CrmSettings {
    QString ex_fin;
    QString data_inc;  // dd.MM.yyyy
    QString data_sf;
    QString societate;
    QString atent_super = QStringLiteral("1");  // "1" yes, "0" no
    QString atent_agent = QStringLiteral("1");
    QString termen_elib_client;
    QString sel_client = QStringLiteral("A");  // "D" by name, "A" by activity domain
    QString domeniu;
    QString imprimanta = QStringLiteral("L");  // "L" laser or ink-jet, "M" dot matrix
    QString sus_l, jos_l, sus_m, jos_m;
    QString imprimanta1 = QStringLiteral("L");  // "L" laser or dot matrix, "C" ink-jet
    QString stg_m, stg_c;
    QString dialog_print = QStringLiteral("1");
    QString zile_term;
    QString cota_tva;
    QString a4a5 = QStringLiteral("4");
    QString nr_ex4, nr_rd_det4, pas4, m_sus4, m_stg4;
    QString nr_ex5, nr_rd_det5, pas5, m_sus5, m_stg5;
    QString FontName = QStringLiteral("Arial");  // the invoice font
    double FontSize = 9;
    bool FontBold = true;
    bool FontItalic = false;
    QString nr_luni_clienti, nr_luni_prospecti;
    QString facturare = QStringLiteral("I");  // "I" report layout, "T" pre-printed form
};

// One user's PSetari row.
struct ProductionSettings {
    QString ex_fin;
    QString data_inc;
    QString data_sf;
    QString societate;
    QString imprimanta = QStringLiteral("L");
    QString sus_l, jos_l, sus_m, jos_m;
    QString imprimanta1 = QStringLiteral("L");
    QString stg_m, stg_c;
    QString dialog_print = QStringLiteral("1");
};

// A number box of a row: the member it fills, its column and how the column stores it.
template <class Row>
struct NumberBox {
    QString Row::*value;
    const char* column;
    const char* box;    // objectName of the box
    const char* label;  // names the box in messages
    int decimals;       // 0: whole numbers only
    double limit;       // the column holds values strictly below this, in absolute value
    bool zeroOnLeave;   // a box left without a leading number becomes "0"
};
const std::vector<NumberBox<CrmSettings>>& crmNumberBoxes();
const std::vector<NumberBox<ProductionSettings>>& productionNumberBoxes();

// What a user who has no row yet is shown, stored only when he saves it: the year of `today`, its
// first and last day as report period, report margins every printer can print and, on the CRM
// side, one copy of an invoice and "0" in the other number boxes. The VAT rate is his to type.
CrmSettings proposedCrm(const QDate& today);
ProductionSettings proposedProduction(const QDate& today);
// The working year of a user who has no row yet: the year his first row proposes.
QString proposedYear(const QDate& today);

// The user's row, or nothing when he has none. Throws db::DbError.
std::optional<CrmSettings> loadCrm(const QString& user);
std::optional<ProductionSettings> loadProduction(const QString& user);

// A company or an activity domain, as the combos offer them.
struct CodeName {
    QString code;
    QString name;
};
// In the order the database returns them; two may share a name. Throws db::DbError.
std::vector<CodeName> loadCompanies();
std::vector<CodeName> loadDomains();

// What a box becomes when it is left.
QString correctedYear(const QString& text, int firstYear);  // below firstYear: firstYear
QString correctedDate(const QString& text, const QDate& today);  // not a date: today
// Not a date: today; then an end before the start becomes the start's text.
QString correctedEndDate(const QString& start, const QString& end, const QDate& today);
QString correctedNumber(const QString& text);  // leading number 0: "0"

// Why a row cannot be saved, and the box to put right.
struct Refusal {
    QString box;  // objectName
    QString message;
};
std::optional<Refusal> validate(const CrmSettings& row);
std::optional<Refusal> validate(const ProductionSettings& row);

// Writes the user's row in one transaction: in place, or as a new row when he has none.
// Throws std::invalid_argument for a row that validate() refuses, db::DbError when the database
// does; nothing is stored then.
void save(const QString& user, const CrmSettings& row);
void save(const QString& user, const ProductionSettings& row);

}  // namespace settingsrows
