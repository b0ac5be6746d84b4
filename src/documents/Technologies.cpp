#include "documents/Technologies.h"

namespace documents {

const std::vector<Technology>& technologies()
{
    static const std::vector<Technology> all = {
        {"TIP", "Tipar offset", "TIP", "PMan_tip_supliment", {}},
        {"TAM", "Tampografie", "TAM", "PMan_tam_supliment", {}},
        {"SERc", "Serigrafie carusel", "SER_car", "PMan_ser_car_supliment", {}},
        {"SERm", "Serigrafie man./semiaut.", "SER_msa", "PMan_ser_msa_supliment", {}},
        {"TAI", "Taiere", "TAI", "PMan_tai_supliment", {}},
        {"DEC", "Decalcomanie", "DEC", "PMan_dec_supliment", {}},
        {"OBI", "Diverse obiecte", "OBI", "PMan_obi_supliment", {}},
        // Brokering has no price table, so no agency discount of its own.
        {"INT", "Intermediere", "INT", {}, {}},
        {"TIPd", "Tipar digital", "TIP_dig", "PMan_tip_supliment_dig", "TIP_fin"},
        {"DIV", "Operatii diverse", "DIV", "PMan_div_supliment", {}},
        {"TER", "Termotransfer", "TER", "PMan_ter_supliment", {}},
        {"RAS", "Acoperire cu rasina", "RAS", "PMan_ras_supliment", {}},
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
