#pragma once
// A technology the tests add as a new one is added, with nothing of it in the program: its
// description entry, its tables, its sheet part, its labour editor's configuration and its
// price, all here. "Proba" (code PRB) prices pieces by quantity breaks of PMan_prb and carries only
// the final prices.

#include "core/Numbers.h"
#include "core/Technologies.h"
#include "schema/TechnologyTables.h"
#include "technologies/editors/EditorConfigs.h"
#include "technologies/registry/Registry.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/FieldPart.h"
#include "technologies/sheets/PartWidgets.h"
#include "platform/Db.h"

#include <QLineEdit>

namespace probe {

inline const QString kCode = QStringLiteral("PRB");
inline const QString kName = QStringLiteral("Proba");
// Its profit modality, its own.
inline const QString kModality = QStringLiteral("15");

// The price of the pieces: the unit price of the highest break the quantity reaches.
inline double price(const std::vector<std::pair<double, double>>& breaks, double pieces)
{
    double unit = 0;
    for (const auto& [from, at] : breaks)
        if (pieces >= from) unit = at;
    return core::roundHalfEven(pieces * unit, 2);
}

class Part : public technologies::FieldPart {
public:
    Part() : FieldPart(QStringLiteral("Oferte_PRB"))
    {
        quantity_ = box({"TxtPrbCant", "Nr. bucati:", "cantitate", technologies::FieldKind::Number, 10, 1, 0});
        labour_ = box({"TxtPrbMan", "Pret manopera:", "pret_man", technologies::FieldKind::Shown, 0, 1, 1});
    }
    QWidget* build(technologies::SheetHost& host, QWidget* parent) override
    {
        QWidget* w = buildFields(host, parent);
        technologies::unlessFilling(host, quantity_, &QLineEdit::textChanged, [this] { priceIt(); });
        return w;
    }
    // Its price breaks, read once for the document shown, not at every keystroke.
    void load() override
    {
        breaks_.clear();
        technologies::guarded([&] {
            db::Query q(QStringLiteral("SELECT cantitate, pret FROM PMan_prb WHERE societate=? AND ex_fin=? "
                                       "ORDER BY cantitate"));
            q.exec({host_->scope().company, host_->scope().year});
            while (q.next()) breaks_.emplace_back(q.value(0).toDouble(), q.value(1).toDouble());
        });
    }
    std::vector<double> terms() const override { return {technologies::value(labour_)}; }
    double labour() const override { return technologies::value(labour_); }

private:
    void priceIt()
    {
        technologies::setNumber(labour_, price(breaks_, technologies::value(quantity_)));
        host_->priceChanged();
    }

    technologies::Box quantity_, labour_;
    std::vector<std::pair<double, double>> breaks_;  // from, unit price
};

inline editors::LabourConfig labour()
{
    editors::LabourConfig c = editors::labourOf(kCode);
    editors::GridPage grid;
    grid.option = QStringLiteral("Tabel manopera");
    grid.name = QStringLiteral("Frame1");
    grid.frame = QStringLiteral(" Proba ");
    grid.list = QStringLiteral("LVPrb");
    grid.table = QStringLiteral("PMan_prb");
    grid.key = {{"TxtPrbCant", "cantitate", "Cantitate:", "Cantitate", 8}};
    grid.values = {{"TxtPrbPret", "pret", "Pret / buc.:", "Pret / buc.", 8}};
    c.grids = {grid};
    editors::agencyDiscountPage(c.supplement);
    return c;
}

// Its tables: its rows' own columns, its price breaks and agency discount, and its profit
// modality's row.
inline schema::TechnologyTables tables()
{
    using namespace schema;
    TechnologyTables t;
    t.code = kCode;
    t.columns = {db::int32("cantitate").nn(0), db::amount("pret_man", 11, 2).nn(0), db::amount("pret", 17, 4).nn(0),
                 db::amount("cor_pret", 17, 4).nn(0), db::amount("pret_PRB", 15, 2).nn(0)};
    t.prices = {yearlyTable(QStringLiteral("PMan_prb"), yearKey() + Columns{db::int32("cantitate").nn(0), db::amount("pret", 7, 4).nn(0)},
                            {"societate", "ex_fin", "cantitate"}),
                yearlyTable(QStringLiteral("PMan_prb_supliment"), yearKey() + Columns{db::amount("agentie_discount", 5, 2).nn(0)},
                            {"societate", "ex_fin"})};
    t.defaultRows = {{QStringLiteral("Modalitati"), {"cod", "denumire"}, {kModality, kName}}};
    return t;
}

// Its price breaks: 1.25 a piece from 1, 1.2 from 100.
inline void breaks(QSqlDatabase f, const QString& company, const QString& year)
{
    db::Query q(f, "INSERT INTO PMan_prb (societate, ex_fin, cantitate, pret) VALUES (?, ?, ?, ?)");
    q.exec({company, year, 1, 1.25});
    q.exec({company, year, 100, 1.2});
}

// Its description entry, tables and registration, before the first database and window. Once.
inline void add()
{
    if (core::technologyCoded(kCode)) return;
    core::Technology t;
    t.code = kCode;
    t.name = kName;
    t.suffix = kCode;
    t.supplement = QStringLiteral("PMan_prb_supliment");
    t.finalPrice = QStringLiteral("pret_PRB");
    t.blocks = core::FrameBlocks::FinalPrices;
    t.labourEditor = true;
    t.profit = {.position = 13, .modality = kModality};
    core::addTechnology(t);
    schema::declareTechnology(tables());

    technologies::Registration r;
    r.code = kCode;
    r.sheet = [](documents::Side side, documents::RegisterLink& link, QWidget* parent) -> documents::TechnologySheet* {
        return new technologies::SheetFrame(side, *core::technologyCoded(kCode), link, std::make_unique<Part>(), parent);
    };
    r.labour = &labour;
    // A company's breaks, and a sheet priced by the first: one piece.
    r.samples.priceRows = [](const QString& company, const QString& year) { breaks(db::connection(), company, year); };
    r.samples.offer.steps = r.samples.order.steps = {{"TxtPrbCant", "1"}};
    technologies::enrol(r);
}

// What a company that works with it has: its price breaks and the technology among those it uses
// (the list of technologies has it from its tables' declaration).
inline void prices(QSqlDatabase f, const QString& company, const QString& year)
{
    db::Query(f, "INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, 'D')")
        .exec({company, year, kName});
    breaks(f, company, year);
}

}  // namespace probe
