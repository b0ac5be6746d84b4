#include "technologies/sheets/MiscSheet.h"

#include "technologies/pricing/MiscPricing.h"
#include "technologies/sheets/Boxes.h"
#include "technologies/sheets/MiscLookups.h"
#include "technologies/sheets/PartWidgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace technologies {

namespace {

// The code a row without an operation stores.
const QString kNoOperation = QStringLiteral("00");

QString two(int i)
{
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

QString numbered(const char* name, int i)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

std::vector<Field> miscFields()
{
    using K = FieldKind;
    std::vector<Field> f;
    // Each row left to right: quantity, operation, price, value; the columns carry the row's
    // number in two digits, as the captions do.
    for (int i = 1; i <= MiscPart::kRows; ++i) {
        const int row = i - 1;
        f.push_back({.name = numbered("TxtDivCant", i), .caption = "Cant." + two(i) + ":", .column = "cant" + two(i),
                     .length = 4, .row = row});
        f.push_back({.name = numbered("CmbDivOp", i), .caption = "Op." + two(i) + ":", .column = "div" + two(i),
                     .kind = K::Codes, .row = row, .pair = 1});
        f.push_back({.name = numbered("TxtDivPret", i), .caption = "Pret " + two(i) + ":", .column = "pret" + two(i),
                     .length = 12, .row = row, .pair = 2});
        f.push_back({.name = numbered("TxtDivVal", i), .caption = "Man." + two(i) + ":", .column = "man" + two(i),
                     .kind = K::Shown, .row = row, .pair = 3});
    }
    f.push_back({.name = "TxtDivMan", .caption = "Pret manopera:", .column = "pret_man", .kind = K::Shown,
                 .row = MiscPart::kRows, .pair = 3});
    for (const Field& d : clientDiscount(QStringLiteral("Div"), MiscPart::kRows + 1,
                                         {QStringLiteral("Tip client:"), QStringLiteral("Discount-proc.:"),
                                          QStringLiteral(" - valoare:")}))
        f.push_back(d);
    return f;
}

}  // namespace

// The order rows have the same columns.
MiscPart::MiscPart() : fields_(QStringLiteral("Oferte_DIV"), miscFields())
{
}

QWidget* MiscPart::build(SheetHost& host, QWidget* parent)
{
    host_ = &host;
    auto* w = new QWidget(parent);
    fields_.build(w);
    TxtDivMan = fields_.box("TxtDivMan");
    TxtDivCliPr = fields_.box("TxtDivCliPr");
    TxtDivCliVal = fields_.box("TxtDivCliVal");
    // The client's terms come from the client and the price table, never typed.
    fields_.list("CmbDivCli")->setEnabled(false);
    TxtDivCliPr->setEnabled(false);
    for (int i = 1; i <= kRows; ++i) {
        Operation& o = ops_[i - 1];
        o.CmbDivOp = fields_.list(numbered("CmbDivOp", i));
        o.TxtDivCant = fields_.box(numbered("TxtDivCant", i));
        o.TxtDivPret = fields_.box(numbered("TxtDivPret", i));
        o.TxtDivVal = fields_.box(numbered("TxtDivVal", i));
        // An operation's name is read whole.
        o.CmbDivOp->setMinimumWidth(o.CmbDivOp->fontMetrics().averageCharWidth() * 30);
        for (QLineEdit* e : {o.TxtDivCant, o.TxtDivPret})
            unlessFilling(host, e, &QLineEdit::textChanged, [this] { Calcul_TxtDivMan(); });
    }
    unlessFilling(host, TxtDivCliPr, &QLineEdit::textChanged, [this] { Calcul_TxtDivMan(); });
    return w;
}

void MiscPart::load()
{
    std::vector<Named> entries;
    guarded([&] { entries = misc::operations(db::connection(), host_->scope()); });
    for (Operation& o : ops_) fill(o.CmbDivOp, entries);
}

void MiscPart::Calcul_TxtDivMan()
{
    std::array<pricing::MiscRow, kRows> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {value(ops_[i].TxtDivCant), value(ops_[i].TxtDivPret)};
    const pricing::Misc m = pricing::misc(rows, fields_.agency(), value(TxtDivCliPr));
    for (std::size_t i = 0; i < rows.size(); ++i) setNumber(ops_[i].TxtDivVal, m.values[i]);
    setNumber(TxtDivMan, m.total);
    setNumber(TxtDivCliVal, m.discount);
    host_->priceChanged();
}

std::vector<double> MiscPart::terms() const
{
    return {value(TxtDivMan), -value(TxtDivCliVal)};
}

double MiscPart::labour() const
{
    return value(TxtDivMan);
}

void MiscPart::reset()
{
    fields_.reset();
    // A new row: each operation one piece at no price.
    for (Operation& o : ops_) o.TxtDivCant->setText(QStringLiteral("1"));
}

void MiscPart::startClient(const documents::ClientTerms& terms)
{
    fields_.startClient(terms);
}

void MiscPart::show(const Record& stored)
{
    // "00" is no operation, whatever the list holds.
    Record r = stored;
    for (int i = 1; i <= kRows; ++i) {
        const QString column = "div" + two(i);
        if (r.value(column).toString().trimmed() == kNoOperation) r.insert(column, QString());
    }
    fields_.show(r);
}

void MiscPart::normalise()
{
    fields_.normalise();
}

Record MiscPart::row() const
{
    Record r = fields_.row();
    for (int i = 1; i <= kRows; ++i) {
        const QString column = "div" + two(i);
        if (r.value(column).toString().isEmpty()) r.insert(column, kNoOperation);
    }
    return r;
}

documents::TechnologySheet* miscSheet(Side side, documents::RegisterLink& link, QWidget* parent)
{
    return new SheetFrame(side, *documents::technologyCoded(QStringLiteral("DIV")), link,
                          std::make_unique<MiscPart>(), parent);
}

}  // namespace technologies
