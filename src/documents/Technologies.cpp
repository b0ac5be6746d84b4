#include "documents/Technologies.h"

namespace documents {

const std::vector<Technology>& technologies()
{
    static const std::vector<Technology> all = {
        {"TIP", "Tipar offset", "TIP", "PMan_tip_supliment", {}, "pret_TIP"},
        {"TAM", "Tampografie", "TAM", "PMan_tam_supliment", {}, "pret_TAM"},
        {"SERc", "Serigrafie carusel", "SER_car", "PMan_ser_car_supliment", {}, "pret_SER_car"},
        {"SERm", "Serigrafie man./semiaut.", "SER_msa", "PMan_ser_msa_supliment", {}, "pret_SER_msa"},
        {"TAI", "Taiere", "TAI", "PMan_tai_supliment", {}, "pret_TAI"},
        {"DEC", "Decalcomanie", "DEC", "PMan_dec_supliment", {}, "pret_DEC"},
        {"OBI", "Diverse obiecte", "OBI", "PMan_obi_supliment", {}, "pret_OBI"},
        // Brokering has no price table, so no agency discount of its own.
        {"INT", "Intermediere", "INT", {}, {}, "pret_INT"},
        {"TIPd", "Tipar digital", "TIP_dig", "PMan_tip_supliment_dig", "TIP_fin", "pret_TIP"},
        {"DIV", "Operatii diverse", "DIV", "PMan_div_supliment", {}, "pret_DIV"},
        {"TER", "Termotransfer", "TER", "PMan_ter_supliment", {}, "pret_TER"},
        {"RAS", "Acoperire cu rasina", "RAS", "PMan_ras_supliment", {}, "pret_RAS"},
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

QString headerTable(Side side)
{
    return side == Side::Offer ? QStringLiteral("Oferte") : QStringLiteral("Comenzi");
}

QString rowTable(Side side, const Technology& t)
{
    return headerTable(side) + QLatin1Char('_') + t.suffix;
}

QString sheetName(Side side, const Technology& t)
{
    return QStringLiteral("frm") + headerTable(side) + QLatin1Char('_') + t.code;
}

}  // namespace documents
