/*
 * Builds the window where the suppliers of a company and year are listed and edited. The window
 * and its fields are described as plain data and handed to MasterWindow; the constructor then
 * hangs the supplier rules on the panel as callbacks. On a save the record passes through
 * beforeSave, which first normalises the profit slot and then looks for another supplier of the
 * same name, and either step refuses by throwing.
 */
#include "masters/frmFurnizori.h"

#include "core/Technologies.h"
#include "platform/Db.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTableView>

using namespace masters;

namespace {

PanelConfig suppliersPanel()
{
    PanelConfig p;
    p.listName = QStringLiteral("LVFurn");
    p.toolbarName = QStringLiteral("TbFurn");
    p.binding = {QStringLiteral("RFurnizori"), true, {QStringLiteral("furnizor")}};
    p.list = {{"Cod", "furnizor"}, {"Denumire", "denumire"}, {"Cod profit", "cod_profit"}};
    p.fields = {
        {"TxtCod", "Cod:", "furnizor", 13},
        {"TxtDen", "Denumire:", "denumire", 40},
        {"CkProfit", "Se ia in considerare la calculul profitului societatii", "profit", 0, FieldKind::Check},
        {"TxtCodProfit", "Cod profit lunar:", "cod_profit", 2},
    };
    p.saveErrorTitle = QStringLiteral("CRM  Eroare");
    p.saveFailed = QStringLiteral("Eroare salvare");
    p.deleteFailed = QStringLiteral("Eroare stergere");
    p.deleteErrorTitle = QStringLiteral("CRM  Eroare");
    p.clearedText = QString();
    return p;
}

WindowConfig suppliersWindow()
{
    WindowConfig w;
    w.objectName = QStringLiteral("frmFurnizori");
    w.mark = QStringLiteral("Furnizori");
    w.module = QStringLiteral("CRM");
    w.blanksBefore = 40;
    w.title = QStringLiteral("Furnizori");
    w.blanksAfter = 50;
    w.companyBox = QStringLiteral("CmbSoc");
    return w;
}

}  // namespace

// The range check and the leading zero come from profitSlot with 25 as its limit, so "7" is kept
// as "07". The same limit is written out in the message here and in the hint label of the window:
// change all three together.
QString masters::supplierProfitSlot(const QString& typed)
{
    if (const auto slot = profitSlot(typed, 25)) return *slot;
    throw values::Refused(QStringLiteral("Eroare cod profit lunar! (Valori admise: '01'... '25')"),
                  QStringLiteral("CRM   Furnizori"), ui::Icon::Exclamation, QStringLiteral("TxtCodProfit"));
}

frmFurnizori::frmFurnizori(QWidget* parent) : MasterWindow(suppliersWindow(), suppliersPanel(), parent)
{
    MasterPanel* p = panel();
    auto* hint = new QLabel(QStringLiteral("(valori admise: '01', ... , '25')"), this);
    hint->setObjectName(QStringLiteral("LblCodProfit"));
    p->belowFields()->addWidget(hint);

    // A cleared form shows 0, which lies outside the admitted '01' to '25'.
    p->afterClear = [p] {
        p->setText(QStringLiteral("TxtCodProfit"), QStringLiteral("0"));
    };
    p->beforeSave = [p](values::Record& r) {
        // The slot is written back into the record, so the normalised text replaces what was
        // typed.
        r["cod_profit"] = supplierProfitSlot(p->textOf(QStringLiteral("TxtCodProfit")));
        // The brokering sheets find a supplier by its name, so two may not share one.
        db::Query q(QStringLiteral("SELECT furnizor FROM RFurnizori WHERE societate=? AND ex_fin=? AND denumire=?"));
        q.exec({p->scope().company, p->scope().year, r.value("denumire")});
        // A row found while editing may be the supplier itself, so the one with the loaded code is
        // passed over; for a new supplier each match refuses. Both codes are trimmed, so that
        // padding blanks do not make a supplier its own duplicate.
        while (q.next())
            if (!p->Modificare() || q.text(0).trimmed() != p->loadedKey().value(0).toString().trimmed())
                throw values::Refused(QStringLiteral("Exista deja un furnizor cu aceasta denumire!"));
    };
    // A supplier named by a row of an offer or an order is kept (brokering's four suppliers).
    p->references = [] {
        // The list is built from the technology catalogue at each call. A holder with suffix X
        // gives two entries, Oferte_X and Comenzi_X, each with the column that holds the supplier
        // code.
        std::vector<Reference> held;
        for (const core::CodeHolder& h : core::holdersOf(QStringLiteral("RFurnizori")))
            for (const QString& side : {QStringLiteral("Oferte"), QStringLiteral("Comenzi")})
                held.push_back({side + QLatin1Char('_') + h.technology->suffix, h.code.column, true,
                                QStringLiteral("%1 (%2)").arg(side.toLower(), h.technology->name)});
        return held;
    };
}
