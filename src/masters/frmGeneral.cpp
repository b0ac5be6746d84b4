#include "masters/frmGeneral.h"

#include "core/Session.h"
#include "masters/Companies.h"
#include "platform/Db.h"
#include "platform/MenuEntry.h"
#include "platform/Prompter.h"
#include "shell/frmCSetari.h"
#include "widgets/EnterAsTab.h"
#include "widgets/ErrorBox.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>

using namespace masters;

namespace {

const QString kDeleteTitle = QStringLiteral("CRM Stergere inregistrari");
const QString kDeleteCompany = QStringLiteral("Sigur doriti stergerea societatii? (Se vor sterge toate "
                                              "referirire la aceasta societate.):");

const std::vector<FieldSpec>& companyFields()
{
    static const std::vector<FieldSpec> fields = {
        {"TxtSocCod", "Cod:", "societate", 13},
        {"TxtSocDen", "Denumire:", "denumire", 40},
        {"TxtSocRC", "Reg.Com:", "regcom", 25},
        {"TxtSocCUI", "CUI:", "cui", 13},
        {"TxtSocLoc", "Localitate:", "localitate", 50},
        {"TxtSocAdr", "Adresa:", "adresa", 50},
        {"TxtSocJS", "Judet/Sector:", "judet_sector", 50},
        {"TxtSocB1", "Banca1:", "banca1", 50},
        {"TxtSocCb1", "Cont1:", "cont_banca1", 30},
        {"TxtSocB2", "Banca2:", "banca2", 50},
        {"TxtSocCb2", "Cont2:", "cont_banca2", 30},
        {"TxtSocComA", "- agent:", "comis_agent", 6},
        {"TxtSocComP", "- profit:", "comis_profit", 6},
        {"TxtSocDisF", "Discount furnizor (%):", "disc_furn", 6},
        {"TxtSocFactS", "Factura  -  serie1:", "fact_serie", 5},
        {"TxtSocFactNi", "- nr. inc.1:", "fact_nr_inc", 10},
        {"TxtSocFactNc", "- nr. crt.1:", "fact_nr_crt", 10},
        {"TxtSocPlataS", "Chitanta  -  serie1:", "plata_serie", 5},
        {"TxtSocPlataNi", "- nr. inc.1:", "plata_nr_inc", 10},
        {"TxtSocPlataNc", "- nr. crt.1:", "plata_nr_crt", 10},
        {"TxtSocFactS2", "Factura  -  serie2:", "fact_serie2", 5},
        {"TxtSocFactNi2", "- nr. inc.2:", "fact_nr_inc2", 10},
        {"TxtSocFactNc2", "- nr. crt.2:", "fact_nr_crt2", 10},
        {"TxtSocPlataS2", "Chitanta  -  serie2:", "plata_serie2", 5},
        {"TxtSocPlataNi2", "- nr. inc.2:", "plata_nr_inc2", 10},
        {"TxtSocPlataNc2", "- nr. crt.2:", "plata_nr_crt2", 10},
        {"TxtSocFactS3", "Factura  -  serie3:", "fact_serie3", 5},
        {"TxtSocFactNi3", "- nr. inc.3:", "fact_nr_inc3", 10},
        {"TxtSocFactNc3", "- nr. crt.3:", "fact_nr_crt3", 10},
        {"TxtSocPlataS3", "Chitanta  -  serie3:", "plata_serie3", 5},
        {"TxtSocPlataNi3", "- nr. inc.3:", "plata_nr_inc3", 10},
        {"TxtSocPlataNc3", "- nr. crt.3:", "plata_nr_crt3", 10},
        {"TxtSocExp", "Factura-suplim.:", "expl_fact", 200},
        {"TxtSocNumeE", "Expeditie - nume:", "exp_nume", 40},
        {"TxtSocPrenE", "- prenume:", "exp_prenume", 40},
        {"TxtSocCiE", "- CI:", "exp_ci", 15},
        {"TxtSocTranspE", "- mijl.transp.:", "exp_transp", 15},
        {"TxtSocComF", "", "comis_firma", 6, FieldKind::Text, true},
    };
    return fields;
}

// How a refused number names its box: the labels beside the percents are only halves of a row.
QString messageName(const FieldSpec& f)
{
    static const QMap<QString, QString> names = {{"TxtSocComF", "Comision firma"},
                                                 {"TxtSocComA", "Comision agent"},
                                                 {"TxtSocComP", "Comision profit"},
                                                 {"TxtSocDisF", "Discount furnizor"}};
    return names.value(f.name, QString(f.label).remove(':').trimmed());
}

PanelConfig companiesPanel()
{
    PanelConfig p;
    p.listName = QStringLiteral("LVSoc");
    p.toolbarName = QStringLiteral("TbSoc");
    p.binding = {QStringLiteral("RSocietati"), false, {QStringLiteral("societate")}};
    p.list = {{"Cod", "societate"},
              {"Denumire", "denumire"},
              {"Com.firma", "comis_firma", true},
              {"Com.agent", "comis_agent"},
              {"Com.profit", "comis_profit"},
              {"Fact.serie1", "fact_serie"},
              {"Fact.nr.inc.1", "fact_nr_inc"},
              {"Fact.nr.crt.1", "fact_nr_crt"},
              {"Fact.serie2", "fact_serie2"},
              {"Fact.nr.inc.2", "fact_nr_inc2"},
              {"Fact.nr.crt.2", "fact_nr_crt2"},
              {"Fact.serie3", "fact_serie3"},
              {"Fact.nr.inc.3", "fact_nr_inc3"},
              {"Fact.nr.crt.3", "fact_nr_crt3"},
              {"Disc.furn.", "disc_furn"},
              {"Plata serie1", "plata_serie"},
              {"Plata nr.inc.1", "plata_nr_inc"},
              {"Plata nr.crt.1", "plata_nr_crt"},
              {"Plata serie2", "plata_serie2"},
              {"Plata nr.inc.2", "plata_nr_inc2"},
              {"Plata nr.crt.2", "plata_nr_crt2"},
              {"Plata serie3", "plata_serie3"},
              {"Plata nr.inc.3", "plata_nr_inc3"},
              {"Plata nr.crt.3", "plata_nr_crt3"},
              {"Reg.Com.", "regcom", true},
              {"CUI", "cui", true},
              {"Localitate", "localitate", true},
              {"Adresa", "adresa", true},
              {"Judet/Sector", "judet_sector", true},
              {"Banca1", "banca1", true},
              {"Cont1", "cont_banca1", true},
              {"Banca2", "banca2", true},
              {"Cont2", "cont_banca2", true},
              {"Expl_fact", "expl_fact", true},
              {"Exp_nume", "exp_nume", true},
              {"Exp_pren", "exp_prenume", true},
              {"Exp_ci", "exp_ci", true},
              {"Exp_transp", "exp_transp", true}};
    p.fields = companyFields();
    p.mandatory = {"TxtSocCod", "TxtSocDen"};
    p.deleteQuestion = kDeleteCompany;
    p.deleteTitle = kDeleteTitle;
    p.fieldColumns = 2;
    p.clearedText = QString();
    // Names, address and banks two to a row, each box half the panel wide; the short numbers
    // follow in a grid of their own (numberRows), so they do not narrow these.
    p.arrangement = {
        {"TxtSocCod", "TxtSocDen"},
        {"TxtSocRC", "TxtSocCUI"},
        {"TxtSocLoc", "TxtSocJS"},
        {"TxtSocAdr"},
        {"TxtSocB1", "TxtSocCb1"},
        {"TxtSocB2", "TxtSocCb2"},
    };
    return p;
}

// Below those, a cell is a box with its label, or a caption ("=" first) standing by itself.
const std::vector<QStringList>& numberRows()
{
    static const std::vector<QStringList> rows = {
        {"=Comision (%):", "TxtSocComA", "TxtSocComP", "TxtSocDisF", "=(serigrafie man./semiaut.)"},
        {"TxtSocFactS", "TxtSocFactNi", "TxtSocFactNc", "TxtSocPlataS", "TxtSocPlataNi", "TxtSocPlataNc"},
        {"TxtSocFactS2", "TxtSocFactNi2", "TxtSocFactNc2", "TxtSocPlataS2", "TxtSocPlataNi2", "TxtSocPlataNc2"},
        {"TxtSocFactS3", "TxtSocFactNi3", "TxtSocFactNc3", "TxtSocPlataS3", "TxtSocPlataNi3", "TxtSocPlataNc3"},
        {"TxtSocExp"},
        {"TxtSocNumeE", "TxtSocPrenE", "TxtSocCiE", "TxtSocTranspE"},
    };
    return rows;
}

PanelConfig domainsPanel()
{
    PanelConfig p;
    p.listName = QStringLiteral("LVDom");
    p.toolbarName = QStringLiteral("TbDom");
    p.binding = {QStringLiteral("RDomenii"), false, {QStringLiteral("domeniu")}};
    p.list = {{"Cod", "domeniu"}, {"Denumire", "denumire"}};
    p.fields = {{"TxtDomCod", "Cod:", "domeniu", 4}, {"TxtDomDen", "Denumire:", "denumire", 40}};
    p.mandatory = {"TxtDomCod", "TxtDomDen"};
    p.deleteQuestion = QStringLiteral("Sigur doriti stergerea domeniului?:");
    p.deleteTitle = kDeleteTitle;
    p.fieldColumns = 1;
    p.clearedText = QString();
    p.showToolbarText = false;
    return p;
}

PanelConfig contactTypesPanel()
{
    PanelConfig p;
    p.listName = QStringLiteral("LVCon");
    p.toolbarName = QStringLiteral("TbCon");
    p.binding = {QStringLiteral("RTipContact"), false, {QStringLiteral("contact")}};
    p.list = {{"Cod", "contact"}, {"Denumire", "denumire"}, {"Nr.luni", "nr_luni", true}};
    p.fields = {{"TxtConCod", "Cod:", "contact", 5},
                {"TxtConDen", "Denumire:", "denumire", 40},
                {"TxtConLuni", "", "nr_luni", 2, FieldKind::Text, true}};
    p.mandatory = {"TxtConCod", "TxtConDen"};
    p.deleteQuestion = QStringLiteral("Sigur doriti stergerea tipului de contact?:");
    p.deleteTitle = kDeleteTitle;
    p.fieldColumns = 1;
    p.clearedText = QString();
    p.showToolbarText = false;
    return p;
}

bool blank(const MasterPanel* p, const char* box)
{
    return p->textOf(QLatin1String(box)).trimmed().isEmpty();
}

void showNullFields(QWidget* parent)
{
    ui::message(companies::kNullFields, ui::Icon::None, QString(), ui::Buttons::Ok, parent);
}

// The toolbars of this window carry five keys, each with its key as tip.
void fiveKeys(MasterPanel* p)
{
    for (const char* key : {"Adaugare", "Stergere", "Salvare", "Afisare", "Imprimare"})
        p->action(QLatin1String(key))->setToolTip(QLatin1String(key));
    p->action(QStringLiteral("Calculator"))->setVisible(false);
}

// Listed by name, the way the other windows offer them; the first header click then sorts the
// other way round.
void listByName(MasterPanel* p)
{
    emit p->list()->horizontalHeader()->sectionClicked(1);
}

// Code and name are both needed, and a name of blanks is no name.
void guardSave(MasterPanel* p, const char* codeBox, const char* nameBox, const QString& table,
               const QString& codeColumn)
{
    p->onSave = [p, codeBox, nameBox] {
        if (blank(p, codeBox) || blank(p, nameBox)) return showNullFields(p);
        p->Salvare();
    };
    p->beforeSave = [p, table, codeColumn](values::Record& r) {
        const QString own = p->Modificare() ? p->loadedKey().value(0).toString() : r.value(codeColumn).toString();
        companies::refuseSecondName(table, codeColumn, r.value(QStringLiteral("denumire")).toString(), own);
    };
}

// The panel in a frame of its title, its list read by that title.
QGroupBox* frame(const QString& title, MasterPanel* panel, QWidget* parent)
{
    panel->list()->setAccessibleName(title.simplified());
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(panel);
    return box;
}

}  // namespace

frmGeneral::frmGeneral(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmGeneral"));
    setWindowTitle(QStringLiteral("CRM") + QString(6, ' ') +
                   QStringLiteral("Informatii generale: societati, domenii, tip contacte"));
    auto* central = new QWidget(this);
    soc_ = new MasterPanel(companiesPanel(), central);
    dom_ = new MasterPanel(domainsPanel(), central);
    con_ = new MasterPanel(contactTypesPanel(), central);
    placeNumbers();
    // The invoices' and receipts' numbers share their captions: each is read with its document.
    QString document;
    for (const FieldSpec& f : companyFields()) {
        if (f.label.startsWith(QLatin1String("- nr.")))
            soc_->control(f.name)->setAccessibleName(document + QLatin1Char(' ') + f.label);
        else if (f.label.contains(QLatin1String("serie")))
            document = f.label.section(QLatin1Char('-'), 0, 0).trimmed();
    }

    // The two short registers one above the other, so that the companies have the width of
    // the screen for their names and addresses.
    auto* shortLists = new QVBoxLayout;
    shortLists->addWidget(frame(QStringLiteral("  Domenii de activitate  "), dom_, central), 1);
    shortLists->addWidget(frame(QStringLiteral("  Tipuri de contacte  "), con_, central), 1);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(frame(QStringLiteral("  Societati  "), soc_, central), 3);
    layout->addLayout(shortLists, 1);
    setCentralWidget(central);

    for (MasterPanel* p : {soc_, dom_, con_}) {
        fiveKeys(p);
        listByName(p);
    }
    for (MasterPanel* p : {dom_, con_}) p->list()->horizontalHeader()->setStretchLastSection(true);

    // A company is saved and deleted by its own rules: with its form coordinates, and with
    // every row it keeps.
    soc_->onSave = [this] { Salvare_soc(); };
    soc_->onDelete = [this] { Stergere_soc(); };

    guardSave(dom_, "TxtDomCod", "TxtDomDen", QStringLiteral("RDomenii"), QStringLiteral("domeniu"));
    guardSave(con_, "TxtConCod", "TxtConDen", QStringLiteral("RTipContact"), QStringLiteral("contact"));
    // Clients, prospects and contacts show these by name: a code they hold stays. So does the
    // domain a user's settings offer new clients.
    dom_->references = [] {
        return std::vector<Reference>{{"RClienti", "domeniu", false, "clienti"},
                                      {"RProspecti", "domeniu", false, "prospecti"},
                                      {"RSetari", "domeniu", false, "setarile utilizatorilor"}};
    };
    con_->references = [] {
        return std::vector<Reference>{{"RContacte", "contact_crt", false, "contacte"},
                                      {"RContacte", "contact_urm", false, "contacte"},
                                      {"RContacte_prospecti", "contact_crt", false, "contacte cu prospecti"},
                                      {"RContacte_prospecti", "contact_urm", false, "contacte cu prospecti"}};
    };

    ui::menuEntry(menuBar(), QStringLiteral("Setari     "), this, &frmGeneral::Setari_Click);
    ui::menuEntry(menuBar(), QStringLiteral("Iesire"), this, &frmGeneral::Iesire_Click);

    EnterAsTab::install(this);
    // Fits a 1366x768 screen with its task bar and the window's title bar.
    resize(1360, 690);
}

void frmGeneral::placeNumbers()
{
    const std::vector<QStringList> above = companiesPanel().arrangement;
    const std::vector<QStringList>& rows = numberRows();
    const int dispatch = int(rows.size()) - 1;
    constexpr int kColumns = 12;  // six label and box pairs
    auto* grid = new QGridLayout;
    QList<QWidget*> firstColumn;
    for (const QStringList& row : above) firstColumn << soc_->labelOf(row.first());
    for (int r = 0; r < dispatch; ++r) {
        for (int i = 0; i < rows[r].size(); ++i) {
            const QString& cell = rows[r][i];
            const bool last = i == rows[r].size() - 1;
            QWidget* label;
            if (cell.startsWith('=')) {
                label = new QLabel(cell.mid(1), soc_);
                grid->addWidget(label, r, i * 2, 1, last ? kColumns - i * 2 : 2);
            } else {
                label = soc_->labelOf(cell);
                grid->addWidget(label, r, i * 2);
                grid->addLayout(soc_->cell(cell), r, i * 2 + 1, 1, last ? kColumns - i * 2 - 1 : 1);
            }
            if (i == 0) firstColumn << label;
        }
    }
    // The dispatch names are longer than the identity card and the vehicle: they do not keep
    // to the columns of the series.
    const QStringList& names = rows[dispatch];
    grid->addWidget(soc_->labelOf(names[0]), dispatch, 0);
    firstColumn << soc_->labelOf(names[0]);
    auto* dispatchRow = new QHBoxLayout;
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0) dispatchRow->addWidget(soc_->labelOf(names[i]));
        dispatchRow->addLayout(soc_->cell(names[i]), i < 2 ? 2 : 1);
    }
    grid->addLayout(dispatchRow, dispatch, 1, 1, kColumns - 1);
    // Series of five characters, numbers of ten.
    for (int pair = 0; pair < kColumns / 2; ++pair) grid->setColumnStretch(pair * 2 + 1, pair % 3 == 0 ? 2 : 3);
    soc_->belowFields()->addLayout(grid);

    // The labels of both grids in one column, as wide as the widest of them.
    int width = 0;
    for (QWidget* label : firstColumn) width = std::max(width, label->sizeHint().width());
    for (QWidget* label : firstColumn) label->setMinimumWidth(width);

    // Tab and Enter go through the boxes row by row, as they stand.
    QWidget* previous = nullptr;
    for (const auto* part : {&above, &rows})
        for (const QStringList& row : *part)
            for (const QString& name : row) {
                QWidget* box = soc_->control(name);
                if (!box) continue;  // a caption
                if (previous) setTabOrder(previous, box);
                previous = box;
            }
}

void frmGeneral::Form_Load()
{
    Module1::Forma_curenta = QStringLiteral("General");
    for (MasterPanel* p : {soc_, dom_, con_}) p->setScope(values::Scope{});
    // A list that takes the focus at opening makes its first row current, which would load it:
    // the window opens on a new company instead.
    soc_->control(QStringLiteral("TxtSocCod"))->setFocus();
}

values::Record frmGeneral::companyFromFields() const
{
    values::Record r;
    for (const FieldSpec& f : companyFields())
        r.insert(f.column, values::toValue(soc_->store().column(f.column), soc_->textOf(f.name), messageName(f)));
    return r;
}

void frmGeneral::Salvare_soc()
{
    if (blank(soc_, "TxtSocCod") || blank(soc_, "TxtSocDen")) return showNullFields(this);
    try {
        const values::Record company = companyFromFields();
        if (soc_->Modificare())
            companies::updateCompany(soc_->loadedKey().value(0).toString(), company, soc_->loadedRecord());
        else
            companies::insertCompany(company);
    } catch (const values::Refused& e) {
        soc_->showSaveRefusal(e);
        return;  // what was typed stays on screen
    } catch (const db::DbError&) {
        ui::message(QStringLiteral("Informatii incorecte, nu se poate face actualizarea!"), ui::Icon::Critical,
                    QString(), ui::Buttons::Ok, this);
        return;
    }
    const bool canDelete = soc_->action(QStringLiteral("Stergere"))->isEnabled();
    soc_->Adaugare();
    soc_->action(QStringLiteral("Adaugare"))->setEnabled(true);
    soc_->action(QStringLiteral("Stergere"))->setEnabled(canDelete);
    soc_->action(QStringLiteral("Salvare"))->setEnabled(false);
    soc_->refreshList();
}

void frmGeneral::Stergere_soc()
{
    if (!soc_->Modificare()) return;
    const QString code = soc_->loadedKey().value(0).toString();
    if (ui::message(kDeleteCompany, ui::Icon::Critical, kDeleteTitle, ui::Buttons::YesNo, this) == ui::Answer::Yes) {
        companies::Deletion done;
        try {
            done = companies::deleteCompany(code);
        } catch (const values::Refused& e) {
            ui::message(e.message, ui::Icon::Exclamation, kDeleteTitle, ui::Buttons::Ok, this);
            return;  // nothing was deleted; the company stays loaded
        } catch (const db::DbError& e) {
            Module1::Afisare_eroare(e);  // nothing was deleted; the company stays loaded
            return;
        }
        if (done.found)
            ui::message(companies::deletionReport(code, done), ui::Icon::Information, kDeleteTitle,
                        ui::Buttons::Ok, this);
        else
            ui::message(QStringLiteral("Inregistrarea nu mai exista (a fost stearsa intre timp)."),
                        ui::Icon::Exclamation, kDeleteTitle, ui::Buttons::Ok, this);
    }
    soc_->Adaugare();
    soc_->refreshList();  // a fresh list: a click on the same company loads it again
    soc_->action(QStringLiteral("Adaugare"))->setEnabled(true);
    soc_->action(QStringLiteral("Stergere"))->setEnabled(false);
    soc_->action(QStringLiteral("Salvare"))->setEnabled(false);
}

void frmGeneral::Setari_Click()
{
    frmCSetari dialog(this, this);
    ui::modal(dialog);
}
