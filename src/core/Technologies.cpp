/*
 * Holds the one list of technologies with their tables, columns and profit rules, and answers
 * lookups over it. described() builds the rows, all() keeps them for the life of the process, and
 * profitList() keeps pointers to the same rows sorted by profit position. addTechnology extends
 * the list and then rebuilds that order, so the two stay in step. Callers outside get const access
 * only.
 */
#include "core/Technologies.h"

#include <algorithm>

namespace core {

namespace {

// The designated initialisers must follow the order in which the structs declare their fields; a
// field left out keeps its default.
std::deque<Technology> described()
{
    using enum FrameBlocks;
    using enum Procured;
    // Paper codes are shared by every company and year, films and cuttings are the company and
    // year's own.
    auto printing = [](const QString& suffix) {
        // The suffix chooses the set of tables: empty for offset, "_dig" for digital, so the paper
        // type comes from PHartie_tip or PHartie_tip_dig. The rows with true are the shared paper
        // codes.
        return std::vector<CodeColumn>{{"har_tip", "PHartie_tip" + suffix, true},
                                       {"har_form", "PHartie_format" + suffix, true},
                                       {"har_gros", "PHartie_grosime" + suffix, true},
                                       {"film", "PFilm" + suffix},
                                       {"taiere", "PTaiere" + suffix}};
    };
    // Self-adhesive codes are shared, each of a kind; paints, films and cuttings are the company's.
    const std::vector<CodeColumn> screen = {{"aut_tip", "PAutocolant_tip", true},
                                            {"aut_form", "PAutocolant_format", true},
                                            {"aut_cul", "PAutocolant_culoare", true},
                                            {"vop", "PAutocolant_vopsea"},
                                            {"film", "PAutocolant_film"},
                                            {"taiere", "PAutocolant_taiere"}};
    // The profit's modality codes (Modalitati.cod) are the technology's own, but for brokering of
    // diaries and calendars (ag_cal: "01") and objects named as mouse pads ("07"), the profit's
    // special cases. Rows bought in and worked carry S, G, M and T; printing buys no material by
    // the piece, so no M; brokering and miscellaneous labour carry none.
    using enum ScreenRole;
    // Switches on the supplement, the mock-up and both margins, so its callers differ only in
    // position, cost columns and modality.
    auto full = [](int position, QStringList costs, const QString& modality) {
        return Profit{.position = position, .costs = std::move(costs), .modality = modality, .supplement = true,
                      .mockUp = true, .materialMargin = true, .subcontractMargin = true};
    };
    // Unlike full, it leaves materialMargin unset, and its cost columns are fixed: offset and
    // digital printing share them.
    auto offset = [](int position, const QString& modality) {
        return Profit{.position = position, .costs = {"man_tert_pret", "har_pretf", "pret_film"},
                      .modality = modality, .supplement = true, .mockUp = true, .subcontractMargin = true};
    };
    // Takes the Profit by value and returns the changed copy, so it can wrap a call to full.
    auto screenPart = [](Profit p, ScreenRole role) {
        p.screen = role;
        return p;
    };
    // kBoughtMaterial in a cost list is a marker, not a column name; profitAmountColumns puts
    // mat_furn in its place.
    auto manualScreen = [&] {
        Profit p = screenPart(
            full(5, {kBoughtMaterial, "man_tert_pret", "aut_pretf", "vop_pret", "film_pret", "cer_val"}, "08"), Manual);
        p.supplierDiscount = true;
        return p;
    };
    auto objects = [&] {
        Profit p = screenPart(full(2, {kBoughtMaterial, "man_tert_pret", "pret_mat"}, "08"), Object);
        // Marks the modality as depending on the object, for the mouse pad case described above;
        // "08" is what full has set.
        p.modalityBy = ProfitModality::ByObject;
        return p;
    };
    // The order here is that of technologies() and of every lookup that returns the first match.
    // The profit order comes from position instead, where DEC is first and TIP eighth. Positions 1
    // to 12 are each used once. finalPrice does not identify a technology: TIP and TIPd both use
    // pret_TIP.
    return {
        {.code = "TIP", .name = "Tipar offset", .suffix = "TIP", .supplement = "PMan_tip_supliment",
         .finalPrice = "pret_TIP", .labourEditor = true, .materialEditor = true,
         .codes = printing(""), .profit = offset(8, "13")},
        {.code = "TAM", .name = "Tampografie", .suffix = "TAM", .supplement = "PMan_tam_supliment",
         .finalPrice = "pret_TAM", .procured = ByPiece, .labourEditor = true,
         .profit = full(7, {kBoughtMaterial, "man_tert_pret"}, "10")},
        {.code = "SERc", .name = "Serigrafie carusel", .suffix = "SER_car", .supplement = "PMan_ser_car_supliment",
         .finalPrice = "pret_SER_car", .procured = ByPiece, .labourEditor = true,
         .profit = screenPart(full(4, {kBoughtMaterial, "man_tert_pret"}, "08"), ScreenRole::Carousel),
         .labourLayout = {.supplementFirst = true}},
        {.code = "SERm", .name = "Serigrafie man./semiaut.", .suffix = "SER_msa", .supplement = "PMan_ser_msa_supliment",
         .finalPrice = "pret_SER_msa", .procured = ByPiece, .labourEditor = true,
         .materialEditor = true, .codes = screen,
         .profit = manualScreen(), .caption = " Serigrafie manuala / semiautomata "},
        {.code = "TAI", .name = "Taiere", .suffix = "TAI", .supplement = "PMan_tai_supliment", .finalPrice = "pret_TAI",
         .procured = BySquareMetre, .labourEditor = true,
         .profit = full(6, {kBoughtMaterial, "man_tert_pret"}, "09")},
        {.code = "DEC", .name = "Decalcomanie", .suffix = "DEC", .supplement = "PMan_dec_supliment",
         .finalPrice = "pret_DEC", .procured = ByPiece, .labourEditor = true,
         .profit = full(1, {"supr_pret", kBoughtMaterial, "man_tert_pret"}, "03"),
         .labourLayout = {.gridChoice = "OptDec", .gridChoiceCaption = "Tabele manopera"}},
        {.code = "OBI", .name = "Diverse obiecte", .suffix = "OBI", .supplement = "PMan_obi_supliment",
         .finalPrice = "pret_OBI", .procured = ByPiece, .labourEditor = true,
         .materialEditor = true, .codes = {{"obi", "PMan_obi_obi"}},
         .profit = objects(), .extrasInPrice = false},
        // Brokering has no price table, so no agency discount and no editor of its own.
        {.code = "INT", .name = "Intermediere", .suffix = "INT", .finalPrice = "pret_INT", .blocks = FinalPrices,
         .codes = {{"furnizor1", "RFurnizori"}, {"furnizor2", "RFurnizori"}, {"furnizor3", "RFurnizori"},
                   {"furnizor4", "RFurnizori"}},
         .profit = {.position = 3, .modality = "06", .modalityBy = ProfitModality::ByDiaryMark, .brokering = true}},
        {.code = "TIPd", .name = "Tipar digital", .suffix = "TIP_dig", .supplement = "PMan_tip_supliment_dig",
         .extraRows = "TIP_fin", .finalPrice = "pret_TIP", .durationOnOffers = true, .labourEditor = true,
         .materialEditor = true, .codes = printing("_dig"),
         .profit = offset(9, "12")},
        {.code = "DIV", .name = "Operatii diverse", .suffix = "DIV", .supplement = "PMan_div_supliment",
         .finalPrice = "pret_DIV", .blocks = FinalPrices, .labourEditor = true,
         .profit = {.position = 11, .modality = "04"}},
        {.code = "TER", .name = "Termotransfer", .suffix = "TER", .supplement = "PMan_ter_supliment",
         .finalPrice = "pret_TER", .procured = ByPiece, .durationOnOffers = true, .labourEditor = true,
         .profit = full(10, {"supr_pret", kBoughtMaterial, "man_tert_pret"}, "11"), .frameName = "FrameTAI"},
        {.code = "RAS", .name = "Acoperire cu rasina", .suffix = "RAS", .supplement = "PMan_ras_supliment",
         .finalPrice = "pret_RAS", .procured = ByPiece, .labourEditor = true,
         .profit = full(12, {"supr_pret", kBoughtMaterial, "man_tert_pret"}, "14")},
    };
}

// Built on the first call, so it does not depend on the initialisation order of other statics. It
// has to stay a deque: push_back leaves references to existing elements valid, and profitList()
// and callers keep pointers to them.
std::deque<Technology>& all()
{
    static std::deque<Technology> list = described();
    return list;
}

// The sort is stable, so technologies with equal positions keep their list order, and one added
// later comes after those already there.
std::vector<const Technology*> byProfitPosition()
{
    std::vector<const Technology*> out;
    for (const Technology& t : all()) out.push_back(&t);
    std::stable_sort(out.begin(), out.end(),
                     [](const Technology* a, const Technology* b) { return a->profit.position < b->profit.position; });
    return out;
}

// The order is computed once and kept. A change to the list does not reach it by itself, which is
// why addTechnology assigns a new one.
std::vector<const Technology*>& profitList()
{
    static std::vector<const Technology*> order = byProfitPosition();
    return order;
}

}  // namespace

const std::deque<Technology>& technologies()
{
    return all();
}

// Pointers and references to technologies obtained earlier stay valid, but iterators do not, and
// the vector behind profitOrder() gets new contents. So don't add from inside a loop over either
// list. Names and codes are not checked for duplicates.
const Technology& addTechnology(Technology t)
{
    all().push_back(std::move(t));
    profitList() = byProfitPosition();
    return all().back();
}

// The comparison is exact and case-sensitive. If two share a name the earlier one is returned, and
// nullptr means there is none.
const Technology* technologyNamed(const QString& name)
{
    for (const Technology& t : technologies())
        if (t.name == name) return &t;
    return nullptr;
}

// The whole code has to match, so "TIP" does not find "TIPd"; duplicates and misses are handled as
// in technologyNamed.
const Technology* technologyCoded(const QString& code)
{
    for (const Technology& t : technologies())
        if (t.code == code) return &t;
    return nullptr;
}

// Gives one entry per matching column, not per technology: "RFurnizori" gives four in the built-in
// list, all for INT. A table that no technology uses gives an empty vector.
std::vector<CodeHolder> holdersOf(const QString& table)
{
    std::vector<CodeHolder> out;
    for (const Technology& t : technologies())
        for (const CodeColumn& c : t.codes)
            if (c.table == table) out.push_back({&t, c});
    return out;
}

// Goes by the profit flag, not by a code. described() sets it on INT, so the built-in list has a
// match.
const Technology* brokering()
{
    for (const Technology& t : technologies())
        if (t.profit.brokering) return &t;
    return nullptr;
}

const std::vector<const Technology*>& profitOrder()
{
    return profitList();
}

// Lists the final price, then the costs, then the columns that the profit flags switch on. TAM
// gives pret_TAM, mat_furn, man_tert_pret, sup_val, pret_mac, mat_proc and man_tert_proc.
QStringList profitAmountColumns(const Technology& t)
{
    QStringList out{t.finalPrice};
    // Skips columns already listed, since costs and margins overlap: man_tert_pret is in TAM's
    // costs and also belongs to the subcontract margin. The first place wins.
    auto add = [&](const QString& column) {
        if (!out.contains(column)) out << column;
    };
    for (const QString& cost : t.profit.costs) add(cost == kBoughtMaterial ? QStringLiteral("mat_furn") : cost);
    if (t.profit.supplement) add(QStringLiteral("sup_val"));
    if (t.profit.mockUp) add(QStringLiteral("pret_mac"));
    if (t.profit.materialMargin) {
        add(QStringLiteral("mat_furn"));
        add(QStringLiteral("mat_proc"));
    }
    if (t.profit.subcontractMargin) {
        add(QStringLiteral("man_tert_pret"));
        add(QStringLiteral("man_tert_proc"));
    }
    // Slots count from 1, so the names run furn1_pret, furn1_proc, furn2_pret and so on up to
    // kBrokeringSlots.
    if (t.profit.brokering)
        for (int j = 1; j <= kBrokeringSlots; ++j) {
            add(QStringLiteral("furn%1_pret").arg(j));
            add(QStringLiteral("furn%1_proc").arg(j));
        }
    return out;
}

}  // namespace core
