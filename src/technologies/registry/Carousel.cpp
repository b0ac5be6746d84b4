/*
 * Enrols the carousel technology under the code "SERc". registerCarousel() fills one Registration
 * with the sheet, a labour function, the sample price rows, a scripted offer and order, and the
 * shop sample, then moves it into enrol(). priceRows() is stored as a pointer and writes to the
 * database only when called, while shop() is evaluated during registration.
 */
#include "technologies/registry/Registry.h"

#include "platform/Db.h"
#include "technologies/editors/CarouselEditors.h"
#include "technologies/sheets/CarouselSheet.h"

#include <tuple>

namespace technologies {

namespace {

// The grid in seven colours and the percents.
void priceRows(const QString& company, const QString& year)
{
    // The first entry names the pair type and the others take it from there. Unit prices fall as
    // the quantity grows and rise with the colours: at 100 pieces one colour is 1.2, two are 1.8
    // and seven are 4.32.
    for (const auto& [q, unit] : {std::pair{100, 1.2}, {500, 0.8}, {1000, 0.6}, {5000, 0.4}})
        db::exec("INSERT INTO PMan_ser (societate, ex_fin, cantitate, cul1, cul2, cul3, cul4, cul5, cul6, cul7) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {company, year, q, unit, unit * 1.5, unit * 2, unit * 2.4, unit * 2.8, unit * 3.2, unit * 3.6});
    // The eight values follow the column list by position, ending with an agency discount of 8.
    db::exec("INSERT INTO PMan_ser_car_supliment (societate, ex_fin, dim_mici1, dim_mici2, dim_mari1, ob_mici, ob_mari, "
             "agentie_discount) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {company, year, 20, 10, 25, 15, 20, 8});
}

// What the benchmarks' generated shop makes of it: its machine, the share of a price its
// material and its subcontract take, what its rows' own columns hold, the jobs it leads.
ShopSample shop()
{
    using enum ShopValue;
    ShopSample s;
    s.equipment = QStringLiteral("06");
    s.machine = QStringLiteral("Carusel 6 culori");
    s.material = 0.1;
    // A Fixed column carries its own text as a third value; the others name only a kind of value.
    // The position count is fixed at 1, so only the first position's size and colours are given.
    s.columns = {{"nr_poz", Fixed, QStringLiteral("1")}, {"dim1", Fixed, QStringLiteral("A4")},
                 {"nr_cul1", Colours}, {"ob_dim", SizeClass}};
    s.jobs = {
        {17, "Tricouri imprimate", "1+0", "Bumbac 150 g/mp", "0", "A4", "OBI", 20, 500, 15, 35},
        {18, "Sacose textile", "1+0", "Bumbac 140 g/mp", "0", "38x42 cm", "OBI", 50, 1000, 5, 12},
    };
    return s;
}

}  // namespace

void registerCarousel()
{
    Registration r;
    r.code = QStringLiteral("SERc");
    r.sheet = &carouselSheet;
    // A pointer to the labour editor, kept beside the sheet's.
    r.labour = &editors::carouselLabour;
    r.samples.priceRows = &priceRows;
    // The quantity of 750 falls between the sample breaks of 500 and 1000. CmbSercPoz is set to
    // two before the _1 and _2 fields that belong to those positions.
    r.samples.offer = {.shown = true,
                       .terms = {true, 8},
                       .steps = {{"TxtSercCant", "750"}, {"CmbSercPoz", "2  "}, {"CmbSercDim_1", "< 225 cmp"},
                                 {"CmbSercCul_1", "1  "}, {"CmbSercDim_2", "> 900 cmp"}, {"CmbSercCul_2", "3  "},
                                 {"CkSercMat", {}}, {"CmbSercObDim", "dificil"}, {"CkTehMat", {}}, {"TxtTehMatFurn", "4.5"},
                                 {"CmbEchip", "Masina offset A2"}, {"TxtTehOre", "2"}}};
    // Here 300 falls between the breaks of 100 and 500, and three positions are filled, with four,
    // two and one colours.
    r.samples.order = {.shown = true,
                       .terms = {false, 0},
                       .steps = {{"TxtSercCant", "300"}, {"CmbSercPoz", "3  "}, {"CmbSercDim_1", "401-900 cmp"},
                                 {"CmbSercCul_1", "4"}, {"CmbSercDim_2", "225-400 cmp"}, {"CmbSercCul_2", "2  "},
                                 {"CmbSercDim_3", "< 225 cmp"}, {"CmbSercCul_3", "1  "}, {"CmbSercObDim", "petic"},
                                 {"TxtTehManSup", "40"}, {"TxtTehPretc", "-0.5"}}};
    r.shop = shop();
    // Must stay last, since r is moved from here.
    enrol(std::move(r));
}

}  // namespace technologies
