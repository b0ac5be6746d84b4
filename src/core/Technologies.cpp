#include "core/Technologies.h"

namespace core {

const std::vector<Technology>& technologies()
{
    using enum FrameBlocks;
    using enum Procured;
    // Paper codes are shared by every company and year, films and cuttings are the company and
    // year's own.
    auto printing = [](const QString& suffix) {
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
    // special cases.
    static const std::vector<Technology> all = {
        {.code = "TIP", .name = "Tipar offset", .suffix = "TIP", .supplement = "PMan_tip_supliment",
         .finalPrice = "pret_TIP", .labourEditor = "frmManopera_TIP", .materialEditor = "frmMateriale_TIP",
         .codes = printing(""), .profit = {{"man_tert_pret", "har_pretf", "pret_film"}, "13"}},
        {.code = "TAM", .name = "Tampografie", .suffix = "TAM", .supplement = "PMan_tam_supliment",
         .finalPrice = "pret_TAM", .procured = ByPiece, .labourEditor = "frmManopera_TAM",
         .profit = {{kBoughtMaterial, "man_tert_pret"}, "10"}},
        {.code = "SERc", .name = "Serigrafie carusel", .suffix = "SER_car", .supplement = "PMan_ser_car_supliment",
         .finalPrice = "pret_SER_car", .procured = ByPiece, .labourEditor = "frmManopera_SERc",
         .profit = {{kBoughtMaterial, "man_tert_pret"}, "08"}},
        {.code = "SERm", .name = "Serigrafie man./semiaut.", .suffix = "SER_msa", .supplement = "PMan_ser_msa_supliment",
         .finalPrice = "pret_SER_msa", .procured = ByPiece, .labourEditor = "frmManopera_SERm",
         .materialEditor = "frmMateriale_SERm", .codes = screen,
         .profit = {{kBoughtMaterial, "man_tert_pret", "aut_pretf", "vop_pret", "film_pret", "cer_val"}, "08"}},
        {.code = "TAI", .name = "Taiere", .suffix = "TAI", .supplement = "PMan_tai_supliment", .finalPrice = "pret_TAI",
         .procured = BySquareMetre, .labourEditor = "frmManopera_TAI",
         .profit = {{kBoughtMaterial, "man_tert_pret"}, "09"}},
        {.code = "DEC", .name = "Decalcomanie", .suffix = "DEC", .supplement = "PMan_dec_supliment",
         .finalPrice = "pret_DEC", .procured = ByPiece, .labourEditor = "frmManopera_DEC",
         .profit = {{"supr_pret", kBoughtMaterial, "man_tert_pret"}, "03"}},
        {.code = "OBI", .name = "Diverse obiecte", .suffix = "OBI", .supplement = "PMan_obi_supliment",
         .finalPrice = "pret_OBI", .procured = ByPiece, .labourEditor = "frmManopera_OBI",
         .materialEditor = "frmMateriale_OBI", .codes = {{"obi", "PMan_obi_obi"}},
         .profit = {{kBoughtMaterial, "man_tert_pret", "pret_mat"}, "08"}},
        // Brokering has no price table, so no agency discount and no editor of its own.
        {.code = "INT", .name = "Intermediere", .suffix = "INT", .finalPrice = "pret_INT", .blocks = FinalPrices,
         .codes = {{"furnizor1", "RFurnizori"}, {"furnizor2", "RFurnizori"}, {"furnizor3", "RFurnizori"},
                   {"furnizor4", "RFurnizori"}},
         .profit = {{}, "06", false}},
        {.code = "TIPd", .name = "Tipar digital", .suffix = "TIP_dig", .supplement = "PMan_tip_supliment_dig",
         .extraRows = "TIP_fin", .finalPrice = "pret_TIP", .durationOnOffers = true, .labourEditor = "frmManopera_TIPd",
         .materialEditor = "frmMateriale_TIPd", .codes = printing("_dig"),
         .profit = {{"man_tert_pret", "har_pretf", "pret_film"}, "12"}},
        {.code = "DIV", .name = "Operatii diverse", .suffix = "DIV", .supplement = "PMan_div_supliment",
         .finalPrice = "pret_DIV", .blocks = FinalPrices, .labourEditor = "frmManopera_DIV",
         .profit = {{}, "04", false}},
        {.code = "TER", .name = "Termotransfer", .suffix = "TER", .supplement = "PMan_ter_supliment",
         .finalPrice = "pret_TER", .procured = ByPiece, .durationOnOffers = true, .labourEditor = "frmManopera_TER",
         .profit = {{"supr_pret", kBoughtMaterial, "man_tert_pret"}, "11"}},
        {.code = "RAS", .name = "Acoperire cu rasina", .suffix = "RAS", .supplement = "PMan_ras_supliment",
         .finalPrice = "pret_RAS", .procured = ByPiece, .labourEditor = "frmManopera_RAS",
         .profit = {{"supr_pret", kBoughtMaterial, "man_tert_pret"}, "14"}},
    };
    return all;
}

const Technology* technologyNamed(const QString& name)
{
    for (const Technology& t : technologies())
        if (t.name == name) return &t;
    return nullptr;
}

const Technology* technologyCoded(const QString& code)
{
    for (const Technology& t : technologies())
        if (t.code == code) return &t;
    return nullptr;
}

std::vector<CodeHolder> holdersOf(const QString& table)
{
    std::vector<CodeHolder> out;
    for (const Technology& t : technologies())
        for (const CodeColumn& c : t.codes)
            if (c.table == table) out.push_back({&t, c});
    return out;
}

}  // namespace core
