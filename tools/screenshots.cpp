// Opens the windows on a small sample database and saves a picture of each into the folder given.
// Run under a display (Xvfb): build/tools/screenshots /tmp/pictures

#include "commissions/frmComision.h"
#include "commissions/frmComision_comenzi.h"
#include "commissions/frmComisioane.h"
#include "crm/PartyPicker.h"
#include "crm/frmCRM.h"
#include "production/GenerationDialog.h"
#include "production/WorkListRequest.h"
#include "production/WorkLists.h"
#include "production/frmExecutie.h"
#include "invoicing/frmFactNeincasate.h"
#include "invoicing/frmFacturare.h"
#include "invoicing/frmUrmComenzi.h"
#include "invoicing/frmUrmFacturi.h"
#include "production/frmUrmExecutie.h"
#include "crm/frmClienti.h"
#include "crm/frmContacte.h"
#include "crm/frmContacte_prospecti.h"
#include "crm/frmIntalniriNefinalizate.h"
#include "crm/frmProspecti.h"
#include "crm/frmProspectiNefinalizati.h"
#include "crm/frmSituatie_clienti.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "core/Technologies.h"
#include "technologies/registry/Registry.h"
#include "technologies/sheets/Sheets.h"
#include "masters/frmAgenti.h"
#include "masters/frmEchipamente.h"
#include "masters/frmFurnizori.h"
#include "masters/frmGeneral.h"
#include "masters/frmLucratori.h"
#include "masters/frmManopera.h"
#include "masters/frmMateriale.h"
#include "masters/frmPROD.h"
#include "masters/frmTehnologii.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "core/Dates.h"
#include "core/Display.h"
#include "reportengine/Painter.h"
#include "schema/Catalogue.h"
#include "schema/Upgrade.h"
#include "reports/Run.h"
#include "profit/formRap_Profit.h"
#include "reports/formRap_Agenti.h"
#include "reports/formRap_Clienti.h"
#include "reports/formRap_Contacte.h"
#include "profit/formRap_Profit_lunar.h"
#include "profit/formRap_Profit1.h"
#include "schema/Setup.h"
#include "schema/frmActCRM.h"
#include "schema/frmAn.h"
#include "schema/frmUpgrade.h"
#include "shell/Module1.h"
#include "shell/frmAdmin.h"
#include "shell/frmCSetari.h"
#include "shell/frmImprimanta.h"
#include "shell/frmLogin.h"
#include "shell/frmObs.h"
#include "shell/frmPSetari.h"
#include "shell/frmTALVORN.h"

#include <cmath>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <tuple>

namespace {

// The output folder, set once in main before the first picture and read by picture and
// reportPictures, which add the slash themselves.
QString g_out;

// Declared ahead because QuietPrompter::modal calls it before its definition.
void picture(QWidget& w, const QString& name);

// Messages are written out, not shown: a picture run never waits for an answer.
class QuietPrompter : public ui::Prompter {
public:
    // A box with Ok or OkCancel is answered Ok, any other set of buttons No. Code that waits for a
    // Yes before acting therefore does not go ahead during a run.
    ui::Answer message(QWidget*, const QString& text, ui::Icon, const QString&, ui::Buttons buttons) override
    {
        qWarning("message: %s", qPrintable(text));
        return buttons == ui::Buttons::Ok || buttons == ui::Buttons::OkCancel ? ui::Answer::Ok : ui::Answer::No;
    }
    // The report preview is pictured as it opens.
    int modal(QDialog& d) override
    {
        // Dialogs are not executed, since exec would wait for a user. The preview is recognised by
        // its object name and pictured; each dialog then ends with 0, the value of
        // QDialog::Rejected.
        if (d.objectName() == QLatin1String("Previzualizare")) {
            d.resize(1100, 900);
            picture(d, QStringLiteral("Previzualizare"));
        }
        return 0;
    }
    // No font and no file name is the answer of a user who cancels the dialog.
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

// Shows the window, lets Qt work through its pending events, renders it to a file and hides it
// again. The rounds of processEvents let layout, painting and work queued by one event for the
// next finish before the grab. The widget stays alive, so callers can go on using it.
void picture(QWidget& w, const QString& name)
{
    w.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    w.grab().save(g_out + '/' + name + QStringLiteral(".png"));
    w.hide();
}

// A sheet priced as a user prices it: lists chosen, boxes ticked and typed, in order.
void price(QWidget& sheet, const std::vector<std::pair<QString, QString>>& steps)
{
    // Each name is sought as a list, then as a tick box, then as a text box; a name found as none
    // of them is passed over. The order of the steps counts, since one step can change what a
    // later one finds.
    for (const auto& [name, text] : steps) {
        if (auto* c = sheet.findChild<QComboBox*>(name)) {
            // Changing the index from code does not send activated, which Qt keeps for a user's
            // choice, so it is sent by hand for the handlers listening to it. A text missing from
            // the list gives -1, which clears the choice.
            const int at = c->findText(text);
            c->setCurrentIndex(at);
            emit c->activated(at);
        } else if (auto* k = sheet.findChild<QCheckBox*>(name)) {
            // A click toggles the box and the step's text is ignored, so naming the same box twice
            // would untick it again.
            k->click();
        } else if (auto* e = sheet.findChild<QLineEdit*>(name)) {
            // setText sends textChanged but neither textEdited nor editingFinished.
            e->setText(text);
        }
    }
}

// Each technology's sheet the samples show on the register's loaded document, priced as they say.
void pictureSheets(documents::DocumentRegister& w, documents::Side side)
{
    // The pictures are named after the register and the technology's code. The trailing underscore
    // in the variable's name is there because register is a C++ keyword.
    const QString register_ = side == documents::Side::Offer ? QStringLiteral("frmOferte_") : QStringLiteral("frmComenzi_");
    for (const core::Technology& t : core::technologies()) {
        const technologies::Registration* r = technologies::registered(t.code);
        // A technology may be listed without being registered, or be registered without a sheet;
        // both are passed over.
        if (!r || !r->sheet) continue;
        const technologies::SampleSheet& sample = side == documents::Side::Offer ? r->samples.offer : r->samples.order;
        if (!sample.shown) continue;
        documents::SheetRequest request;
        request.side = side;
        request.technology = &t;
        // Dereferenced without a check: the register must already have a document loaded, which is
        // why main calls pictureRegister first.
        request.key = *w.loadedDocument();
        request.terms = sample.terms;
        // The sample's own preparation runs before the sheet is built, so the sheet opens on
        // whatever it has set up for this document.
        if (sample.before) sample.before(request.key);
        // The sheet is owned here and destroyed at the end of each round, while the register it
        // was built on is still alive.
        std::unique_ptr<documents::TechnologySheet> sheet(r->sheet(side, w, &w));
        sheet->present(request);
        price(*sheet, sample.steps);
        picture(*sheet, register_ + t.code);
        // The sample can open more windows from its priced sheet. It is handed picture as a
        // callback, so it saves them without knowing the output folder.
        if (sample.further) sample.further(*sheet, request, [](QWidget& further, const QString& name) { picture(further, name); });
    }
}

// The technologies whose samples write rows of the sample jobs, in the description's order.
std::vector<const core::Technology*> jobTechnologies()
{
    // The order is part of the result: position i here pairs with prices[i] of a sample job, so
    // another order would move the prices to other technologies. The pointers refer to the list
    // that core::technologies() hands out.
    std::vector<const core::Technology*> out;
    for (const core::Technology& t : core::technologies())
        if (const technologies::Registration* r = technologies::registered(t.code); r && r->samples.jobRow) out.push_back(&t);
    return out;
}

// Fills the new database for company PUB and the current year. Settings, agents, clients and price
// tables come first, then the offers and orders that refer to them. Dates are counted from today,
// so the pictures look current whenever the program is run.
void sampleRows()
{
    const QString year = QString::number(QDate::currentDate().year());
    db::exec("INSERT INTO RSocietati (societate, denumire, comis_agent, comis_profit, fact_serie, regcom, cui, "
             "localitate, upg_nr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {"PUB", "Publicitate Est SRL", 3, 10, "PE", "J40/123/2004", "RO1234567", "Bucuresti", 210});
    db::exec("INSERT INTO RSocietati (societate, denumire, upg_nr) VALUES (?, ?, ?)", {"TIP", "Tipografia Nord SA", 210});
    db::exec("INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)", {"AUTO", "Auto si piese"});
    db::exec("INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)", {"ALIM", "Alimentatie"});
    db::exec("INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)", {"TEL", "Telefon"});
    db::exec("INSERT INTO RTipContact (contact, denumire) VALUES (?, ?)", {"VIZ", "Vizita"});
    db::exec("UPDATE RSetari SET societate=?, ex_fin=? WHERE utiliz=?", {"PUB", year, "ADMIN"});
    db::exec("INSERT INTO RSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)", {"ADMIN", year, "PUB"});
    db::exec("INSERT INTO PSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)", {"ADMIN", year, "PUB"});
    struct Agent {
        int nr;
        const char *name, *first, *user, *type, *slot;
    };
    // Agent 1 carries the login ADMIN, the user this run signs in with. The number doubles as the
    // day of the hiring date, so agent 2 started on 2 March 2020.
    for (const Agent& a : {Agent{1, "Popescu", "Ion", "ADMIN", "S", "01"}, Agent{2, "Ionescu", "Maria", "0", "A", "02"},
                           Agent{3, "Georgescu", "Dan", "0", "D", "00"}})
        db::exec("INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent, cod_profit, "
                 "data_angaj, proc_mat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, a.nr, a.name, a.first, a.user, a.type, a.slot, QDate(2020, 3, a.nr), 10});
    db::exec("INSERT INTO RFurnizori (societate, ex_fin, furnizor, denumire, cod_profit) VALUES (?, ?, ?, ?, ?)",
             {"PUB", year, "F1", "Hartie Import SRL", "01"});
    // Three clients of agent 1, each with one contact made i days ago and the next planned i days
    // ahead: for client 2, two days back and two days on.
    for (int i = 1; i <= 3; ++i) {
        db::exec("INSERT INTO RClienti (societate, ex_fin, client, denumire, agent, telefon1, data_eliberarii) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, QString::number(i), QStringLiteral("Client %1 SRL").arg(i), "1",
                  QStringLiteral("0721 000 00%1").arg(i), QDate::currentDate().addDays(-30 * i)});
        db::exec("INSERT INTO RContacte (societate, ex_fin, agent, client, data_crt, nr_crt, contact_crt, obs1, "
                 "data_urm, contact_urm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", year, "1", QString::number(i), QDate::currentDate().addDays(-i), 1, "TEL",
                  QStringLiteral("Discutie oferta afise %1").arg(i), QDate::currentDate().addDays(i), "VIZ"});
    }
    db::exec("INSERT INTO Echipamente (societate, ex_fin, echip, denumire) VALUES (?, ?, ?, ?)",
             {"PUB", year, "M1", "Masina offset A2"});
    // Each technology writes its own price tables, where it has a hook for that. They must be in
    // place before sheets are priced from them.
    for (const core::Technology& t : core::technologies())
        if (const technologies::Registration* r = technologies::registered(t.code); r && r->samples.priceRows)
            r->samples.priceRows(QStringLiteral("PUB"), year);
    // The company uses every technology that has a sheet and a technology without a sheet.
    QStringList used = {QStringLiteral("Plotter")};
    // The contains test keeps a name from being entered twice, should the technology put in by
    // hand above get a sheet of its own.
    for (const documents::Technology& t : documents::technologies())
        if (documents::sheets::find(t.code) && !used.contains(t.name)) used << t.name;
    for (const QString& technology : used)
        db::exec("INSERT INTO RSocietati_tehnologii (societate, ex_fin, tehnologie, folosit) VALUES (?, ?, ?, ?)",
                 {"PUB", year, technology, "D"});
    // A few offers and orders, two of them priced in two technologies: the prices of the jobs'
    // technologies, in order.
    struct Job {
        const char *name, *colours, *support;
        int pieces;
        std::vector<double> prices;
    };
    // A price's position picks the technology from jobTechnologies(), and 0 means no row. {820,
    // 145} gives a row in each of the first two, {0, 960.75} one in the second alone.
    const Job jobs[] = {{"Pliante A5 expozitie", "4+4", "hartie lucioasa 135 g", 5000, {1450.5, 0}},
                        {"Afise A2 campanie", "4+0", "hartie mata 170 g", 300, {820, 145}},
                        {"Etichete sticle", "2+0", "autocolant alb", 12000, {0, 960.75}},
                        {"Cataloage produse", "4+4", "carton 300 g", 800, {3650, 0}}};
    const std::vector<const core::Technology*> jobTechs = jobTechnologies();
    for (documents::Side side : {documents::Side::Offer, documents::Side::Order}) {
        // The running number spreads the jobs out: dated 3n days back, due in 7n days, for client
        // 1 + n % 3. Jobs 1 to 4 go to clients 2, 3, 1 and 2, and job 1 is the newest.
        int n = 0;
        for (const Job& j : jobs) {
            ++n;
            QString first;
            // The header names the first technology with a price. Both sizes are tested because
            // there may be fewer technologies with job rows than prices; the surplus prices are
            // ignored.
            for (size_t i = 0; i < j.prices.size() && i < jobTechs.size() && first.isEmpty(); ++i)
                if (j.prices[i] > 0) first = jobTechs[i]->name;
            documents::Header h;
            h.fields = {{"denumire", j.name}, {"cantitate", j.pieces}, {"culori", j.colours}, {"suport", j.support},
                        {"dim_suport_brut", "70x100"}, {"dim_suport_finit", "A4"}, {"mostra", "0"},
                        {"pozitionare", "0"}, {"tehnologie", first},
                        {"diverse", "0"}, {"termen", QDate::currentDate().addDays(7 * n)}, {"inregistrat", "1"},
                        {"validare_com", "0"}};
            // These fields are added for orders alone; offers are inserted without them and
            // without a supplement.
            if (side == documents::Side::Order) {
                h.fields.insert({{"reclam", "0"}, {"data_livrare", QDate::currentDate().addDays(7 * n + 2)},
                                 {"de_facturat", "N"}, {"validare_des", "0"}, {"validare_exe", "0"}});
                h.supplement = {{"soc_fact", "PUB"}, {"print_martor", "0"}, {"de_executat", "D"}};
            }
            // The key comes back from the insert, which gives the document its number. The rows
            // and the second save below both need it.
            const documents::DocumentKey key = documents::insertDocument(
                db::connection(), side, {"PUB", year}, QDate::currentDate().addDays(-3 * n), QString::number(1 + n % 3),
                "ADMIN", h).key;
            // The same hook writes offer rows and order rows; rowTable picks the table for the
            // side.
            for (size_t i = 0; i < j.prices.size() && i < jobTechs.size(); ++i)
                if (j.prices[i] > 0)
                    technologies::registered(jobTechs[i]->code)
                        ->samples.jobRow(documents::rowTable(side, *jobTechs[i]), key, j.colours, j.prices[i]);
            // The header is saved again once the technology rows exist, against the document as it
            // now stands in the database. The insert above ran before there were any rows.
            documents::updateDocument(db::connection(), side, key, *documents::loadDocument(db::connection(), side, key), h);
        }
    }
}

// A register with its first document loaded, as after a click on it.
void pictureRegister(documents::DocumentRegister& w, const QString& name)
{
    // The list has to be loaded before a row can be selected. Rows count from zero, so this picks
    // the second line, and the selection stands in for the user's click. The document it loads is
    // the one pictureSheets works on afterwards.
    w.Form_Load();
    w.show();
    w.findChild<QTableView*>(QStringLiteral("DGCom"))->selectRow(1);
    picture(w, name);
}

// Each report on the sample rows: a PDF, and its first page as a picture to look at.
void reportPictures()
{
    // Needs the rows of sampleRows and the session set up in main. Every request is built as a
    // document, written as a PDF and painted as an image; the first is then run once more through
    // the preview.
    const QString year = QString::number(QDate::currentDate().year());
    const QString company = QStringLiteral("PUB");
    // The user's report period and his laser printer's margins.
    db::exec("UPDATE RSetari SET data_inc=?, data_sf=?, imprimanta=?, sus_l=?, jos_l=?, imprimanta1=?, stg_m=? "
             "WHERE utiliz=?",
             {QDate(year.toInt(), 1, 1), QDate(year.toInt(), 12, 31), "L", 1, 1, "L", 1, "ADMIN"});
    Module1::Subsol_document = QStringLiteral("Kavro v%1").arg(schema::levelText(schema::kLevel));
    // The sort is ascending and one row is read, so this is the order with the earliest date: the
    // fourth sample job, twelve days back.
    db::Query latest("SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? ORDER BY data_com, nr_com");
    latest.exec({company, year});
    latest.next();
    // The date and number serve both front sheets below, the order's and the offer's. That rests
    // on sampleRows writing the same jobs on the same days to both sides.
    const QDate date = core::dateOf(latest.value(0));
    const qint64 number = latest.value(1).toLongLong();
    using reports::ClientDocuments;
    // The client list must stay first, because the preview at the end runs requests.front().
    const std::vector<std::pair<const char*, report::Request>> requests = {
        {"Raport_Clienti", reports::ClientList{company, year, false, reports::ClientList::Selection::All}},
        {"Raport_Contacte", reports::ContactHistory{company, year, false, QStringLiteral("1")}},
        {"Raport_Agenti", reports::AgentActivity{company, year, false, QStringLiteral("1"), true}},
        {"Raport_Comanda_fata", reports::FrontSheet{reports::FrontSheet::Kind::Order, company, year, date, number}},
        {"Raport_Oferta_fata", reports::FrontSheet{reports::FrontSheet::Kind::Offer, company, year, date, number}},
        {"Raport_Comenzi_Clienti", ClientDocuments{ClientDocuments::Kind::Orders, company, year, QStringLiteral("2")}},
        {"Raport_Lucrari_de_executat", production::WorkList{production::WorkList::Kind::ToDesign, company, year}},
        // Client 2's offers of the technology its first sample job is priced in.
        {"Raport_Oferte_Tehnologie",
         ClientDocuments{ClientDocuments::Kind::OffersOfTechnology, company, year, QStringLiteral("2"),
                         jobTechnologies().front()->name}},
    };
    for (const auto& [name, request] : requests) {
        const reports::BuiltDocument built =
            reports::buildDocument(request, reports::contextFor(request, QStringLiteral("ADMIN"), QDate::currentDate()));
        // A report that cannot be built gives a refusal text instead of a document. It is printed
        // and the others still get their pictures.
        if (!built.document) {
            qWarning("%s: %s", name, qPrintable(built.refusal.value_or(QString())));
            continue;
        }
        const report::Document& d = *built.document;
        report::writePdf(d, g_out + '/' + QLatin1String(name) + QStringLiteral(".pdf"));
        // The page is measured in 1440ths of an inch and drawn at 96 dots an inch, so a page 14400
        // units wide becomes 14400 * 96 / 1440 = 960 pixels.
        QImage page(d.pageSize.width() * 96 / 1440, d.pageSize.height() * 96 / 1440, QImage::Format_RGB32);
        // 96 dots an inch is 96 / 0.0254, about 3780 dots a metre. It keeps the image's own
        // resolution in step with the 96 given to paintPage, which matters for text sized in
        // points.
        page.setDotsPerMeterX(3780);
        page.setDotsPerMeterY(3780);
        // A new QImage holds undefined pixels, so the paper has to be painted white first.
        page.fill(Qt::white);
        QPainter painter(&page);
        report::paintPage(painter, d.pages.front(), 96, 96);
        // Painting is ended explicitly so that the image is complete and released before it is
        // saved.
        painter.end();
        page.save(g_out + '/' + QLatin1String(name) + QStringLiteral(".png"));
    }
    // The preview as the user sees it, of the clients' list.
    reports::run(requests.front().second, nullptr);
}

}  // namespace

// Runs the whole tour in one process on one database. The blocks are not independent: later ones
// rely on rows, statuses and report periods left by earlier ones, so moving a block can change or
// empty the pictures after it.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::setUpApplication();
    // Sheets and reports are registered before anything looks them up: sampleRows, pictureSheets
    // and the editor windows all go through technologies::registered or its neighbours.
    technologies::registerSheets();
    production::registerReports();
    QuietPrompter quiet;
    // Set before the first window is opened, so that no message can stop the run.
    ui::setPrompter(&quiet);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    // The database lives in a temporary folder that is removed with this object at the end of
    // main, so each run starts from an empty one.
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/zev2004.sqlite");
    schema::createEmbeddedDatabase(file, QStringLiteral("parola"));
    // The session opens the file just created, so the path and the credentials must match those of
    // the line above.
    db::setSessionSpec(db::specFromServerBox(file, QStringLiteral("ADMIN"), QStringLiteral("parola")));
    // The user has to be ADMIN, because sampleRows writes the settings, the agent and the
    // documents under that name.
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
    Module1::Setari_regionale();
    // A new user's settings, as proposed before his first row is saved.
    { QWidget caller; frmCSetari w(&caller); picture(w, "frmCSetari_nou"); }
    { QWidget caller; frmPSetari w(&caller); picture(w, "frmPSetari_nou"); }
    {
        // The dialog is built and pictured without being executed, so nothing is written under the
        // name proposed.
        QFileDialog w(nullptr, QStringLiteral("Salvare PDF"), g_out, QStringLiteral("PDF (*.pdf)"));
        w.setAcceptMode(QFileDialog::AcceptSave);
        w.selectFile(QStringLiteral("oferta_1_13.12.2026.pdf"));
        picture(w, "QFileDialog");
    }
    // Comes after the two new-user windows above, which must find no settings, and before the
    // windows below, which need data to show.
    sampleRows();

    { frmLogin w; picture(w, "frmLogin"); }
    { frmTALVORN w; picture(w, "frmTALVORN"); }
    { frmCRM w; w.Form_Load(); picture(w, "frmCRM"); }
    { frmClienti w; w.Form_Load(); picture(w, "frmClienti"); }
    { frmProspecti w; w.Form_Load(); picture(w, "frmProspecti"); }
    { frmContacte_prospecti w; w.Form_Load(); picture(w, "frmContacte_prospecti"); }
    { frmIntalniriNefinalizate w; picture(w, "frmIntalniriNefinalizate"); }
    { frmProspectiNefinalizati w; picture(w, "frmProspectiNefinalizati"); }
    { frmSituatie_clienti w(QStringLiteral("PUB"), QStringLiteral("1")); picture(w, "frmSituatie_clienti"); }
    {
        frmContacte w;
        w.Form_Load();
        w.findChild<crm::PartyPicker*>(QStringLiteral("CmbClient"))->choose(QStringLiteral("1"));
        // The handler is called by hand after the choice, as the user's click on the client would
        // do.
        w.CmbClient_Click();
        picture(w, "frmContacte");
    }
    {
        frmOferte w;
        // The register has to load a document before pictureSheets, which prices its sheets on
        // that document.
        pictureRegister(w, "frmOferte");
        pictureSheets(w, documents::Side::Offer);
    }
    {
        frmComenzi w;
        pictureRegister(w, "frmComenzi");
        pictureSheets(w, documents::Side::Order);
    }
    // The loop looks for the first technology that fits and leaves through the break at its end,
    // so one pair of pictures is made.
    for (const core::Technology& t : core::technologies()) {
        // A validated order of three technologies, the sheet of the first technology whose samples
        // store an order row locked over it: the user has no supervisor's right (no rights row
        // yet), so the register's keys are locked too.
        const technologies::Registration* r = technologies::registered(t.code);
        if (!r || !r->sheet || !r->samples.storedOrderRow) continue;
        const QString year = QString::number(QDate::currentDate().year());
        db::Query order("SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? AND denumire=?");
        // Found by name, which must match the job's name in sampleRows exactly. It is the job with
        // both prices filled, so the stored row below becomes its third.
        order.exec({"PUB", year, "Afise A2 campanie"});
        order.next();
        const documents::DocumentKey key{"PUB", year, core::dateOf(order.value(0)), order.value(1).toLongLong()};
        // The hook stores the row and returns its price and correction, which are then added to
        // the header. SQL reads the old pret_com throughout an UPDATE, so the unit price repeats
        // the addition: with 900 before, a row of 100 corrected by -10 and 300 pieces, it is 990 /
        // 300 = 3.3.
        const auto [price, correction] = r->samples.storedOrderRow(key);
        // Validated with the row in its totals, as a save would have left them.
        db::exec("UPDATE Comenzi SET validare_com='1', pret=pret+?, cor_pret=cor_pret+?, pret_com=pret_com+?, "
                 "pret_unitar=ROUND((pret_com+?)/cantitate, 4) "
                 "WHERE societate=? AND ex_fin=? AND data_com=? AND nr_com=?",
                 {price, correction, price + correction, price + correction, key.company, key.year, key.date, key.number});
        // Built after the update, so that it loads the order as already validated.
        frmComenzi w;
        w.Form_Load();
        w.show();
        auto* grid = w.findChild<QTableView*>(QStringLiteral("DGCom"));
        // The list's order is not relied on: the row is found by the document number shown in its
        // first column.
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 0).data().toLongLong() == key.number) grid->selectRow(row);
        picture(w, "frmComenzi_validata");
        std::unique_ptr<documents::TechnologySheet> sheet(r->sheet(documents::Side::Order, w, &w));
        // Loaded through the same rights check as an edit by the current user. The sheet is locked
        // by the outcome, not by the validation mark alone: it counts as validated when sheetSave
        // is refused.
        const std::optional<documents::LoadedDocument> loaded =
            documents::loadForEditing(db::connection(), documents::Side::Order, key, Module1::Utilizator_curent);
        documents::SheetRequest request;
        request.side = documents::Side::Order;
        request.technology = &t;
        request.key = key;
        // The client code is trimmed because the stored text may be padded with blanks.
        request.client = loaded->header.value("client").toString().trimmed();
        request.header = loaded->header;
        request.validated = !loaded->rights.sheetSave;
        sheet->present(request);
        picture(*sheet, QStringLiteral("frmComenzi_%1_validata").arg(t.code));
        break;
    }
    // The report windows as a supervisor (ADMIN) sees them: every selection, every agent.
    { formRap_Clienti w; picture(w, "formRap_Clienti"); }
    { formRap_Contacte w; picture(w, "formRap_Contacte"); }
    {
        // Every frame shown: one contact type, one client.
        formRap_Agenti w;
        // Real clicks, so that the handlers that show the matching frames run; the picture is
        // taken after both choices.
        w.findChild<QRadioButton*>(QStringLiteral("optip_0"))->click();
        w.findChild<QRadioButton*>(QStringLiteral("OptCli_1"))->click();
        picture(w, "formRap_Agenti");
    }
    {
        // The profit report for one agent, one client and one modality: every frame shown.
        formRap_Profit w;
        w.findChild<QRadioButton*>(QStringLiteral("OptOrd_0"))->click();
        w.findChild<QRadioButton*>(QStringLiteral("OptCli_1"))->click();
        w.findChild<QRadioButton*>(QStringLiteral("optip_0"))->click();
        w.findChild<QComboBox*>(QStringLiteral("CmbAg"))->setCurrentIndex(0);
        w.findChild<QComboBox*>(QStringLiteral("CmbCon"))->setCurrentIndex(0);
        picture(w, "formRap_Profit");
    }
    {
        // The monthly profit report's window over this month, stored with a few figures.
        const QDate start(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        db::exec("UPDATE RSetari SET data_inc=? WHERE utiliz=?", {start, "ADMIN"});
        db::exec("INSERT INTO Profit_lunar (societate, ex_fin, luna, firma_val, firma_man, agent_nume_01, agent_val_01, "
                 "agent_man_01) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {"PUB", QString::number(start.year()), start.month(), 12500, 4300.5, "Popescu Ion", 12500, 4300.5});
        formRap_Profit_lunar w;
        picture(w, "formRap_Profit_lunar");
    }
    {
        // The office turns the offer into an order.
        frmOferte offers;
        // An offer is loaded first because the dialog is built on the register. The register is
        // declared before the dialog and so outlives it.
        pictureRegister(offers, "frmOferte_generare");
        production::GenerationDialog d(QStringLiteral("frmGenComanda"), documents::Side::Offer, &offers, &offers);
        d.Form_Load();
        picture(d, "frmGenComanda");
    }
    {
        // The orders validated, so the production office has work: the hub, and one order loaded from the
        // design queue.
        db::exec("UPDATE Comenzi SET validare_com='1', validare_des='0' WHERE societate=?", {"PUB"});
        { frmUrmExecutie w; picture(w, "frmUrmExecutie"); }
        // This window is opened after the orders were marked as validated and not yet designed by
        // the statement above, which is what puts them in its design list.
        frmExecutie w;
        w.Form_Load();
        w.findChild<QTableView*>(QStringLiteral("DGComDes"))->selectRow(0);
        // Called by hand after the selection, so that the chosen order is loaded before the
        // picture.
        w.DGComDes_SelChange();
        picture(w, "frmExecutie");
    }
    {
        // The office's invoices: some printed, some paid in part, one a cent short; the printing
        // list with an invoice picked, and what is still to collect.
        const QString year = QString::number(QDate::currentDate().year());
        const QDate first(QDate::currentDate().year(), 1, 10);
        // Twelve invoices numbered 501 to 512, three days apart from 13 January and due after 30
        // days. The remainders of i vary them: even ones are printed, and 3, 6 and 12 are marked
        // paid.
        for (int i = 1; i <= 12; ++i) {
            const double total = 100.0 * i + 19.99;
            // The total includes 19% tax, so the tax is total * 19 / 119. For i = 1 that is 119.99
            // * 19 / 119 = 19.16, leaving 100.83 as the net value. Taking the net as a difference
            // keeps both parts adding up to the total.
            const double vat = std::round(total * 19 / 119 * 100) / 100;
            db::exec("INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, data_scad, client, agent, "
                     "curs, comision_final, soc_fact, valoare, valoare_tva, total, plata, tiparit, comis) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {"PUB", year, first.addDays(i * 3), "PE", QString::number(500 + i), first.addDays(i * 3 + 30),
                      QString::number(1 + i % 5), "1", 1, 0, i % 4 ? "PUB" : "0", total - vat, vat, total, i % 3 || i == 9 ? "N" : "D", i % 2 ? "N" : "D", 0});
            // Remainder 1 pays half and remainder 0 the whole; 2, 5, 8 and 11 get no payment. The
            // ninth pays 919.98 of 919.99, which is why it is marked unpaid above.
            if (i % 3 == 1 || i % 3 == 0) {
                // Half, or the whole; the ninth a cent short of it.
                const double part = std::round((i % 3 ? total / 2 : total - (i == 9 ? 0.01 : 0)) * 100) / 100;
                // The payment is dated 20 days after its invoice, ten days before the invoice
                // falls due.
                db::exec("INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, valoare, client, "
                         "agent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {"PUB", year, "OP", first.addDays(i * 3 + 20), "P", QString::number(i), part,
                          QString::number(1 + i % 5), "1"});
                // Ties the payment to its invoice by the invoice's date, series and number. These
                // three must repeat the values written to RFacturi above exactly.
                db::exec("INSERT INTO RPlati_ref (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, fdata_doc, "
                         "fserie_doc, fnr_doc, suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {"PUB", year, "OP", first.addDays(i * 3 + 20), "P", QString::number(i), first.addDays(i * 3),
                          "PE", QString::number(500 + i), part});
            }
        }
        // The first entry is written as a std::tuple and fixes the type of the list; the other
        // entries in braces are converted to it.
        for (const auto& [item, y, x, detail] : {std::tuple{"Client", 4.5, 10.0, "N"}, {"Data", 3.0, 15.5, "N"},
                                                 {"Denumire", 9.0, 1.5, "D"}, {"Numar", 3.0, 12.25, "N"},
                                                 {"Valoare", 9.0, 16.0, "D"}})
            db::exec("INSERT INTO Coord_FF_A4_soc (soc_fact, denumire, continut, y, x, detaliu) VALUES (?, ?, ?, ?, ?, ?)",
                     {"PUB", item, "", y, x, detail});
        {
            frmFacturare w;
            w.Form_Load();
            w.findChild<QTableView*>(QStringLiteral("LVFacturi"))->selectRow(1);
            picture(w, "frmFacturare");
        }
        {
            frmFactNeincasate w;
            w.Form_Load();
            picture(w, "frmFactNeincasate");
        }
        // The office invoices an order marked for invoicing, and has its invoice loaded.
        db::exec("UPDATE Comenzi SET de_facturat='D', factura='N' WHERE societate=?", {"PUB"});
        // Opened after the orders were marked for invoicing and not yet invoiced, so that its list
        // has something to offer.
        frmUrmComenzi w;
        w.Form_Load();
        w.show();
        auto* orders = w.findChild<QTableView*>(QStringLiteral("LVComenzi"));
        orders->selectRow(0);
        // The tick is set through the model, as clicking the box in the list would do. Selecting
        // the row alone would not mark the order.
        orders->model()->setData(orders->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        // The toolbar's handler is called with the key's name: first a new invoice, then its
        // saving. Questions asked on the way are answered by QuietPrompter.
        w.Tb1_ButtonClick(QStringLiteral("Adaugare"));
        w.Tb1_ButtonClick(QStringLiteral("Salvare"));
        w.findChild<QRadioButton*>(QStringLiteral("OptCom_1"))->click();
        // Selected once more because the option button just clicked changes which orders are
        // wanted in the list.
        orders->selectRow(0);
        QTreeWidget* invoices = w.panel()->LVFacturi;
        if (invoices->topLevelItemCount() > 0) {
            invoices->setCurrentItem(invoices->topLevelItem(0));
            // Setting the current item from code does not send itemClicked, so it is sent by hand
            // to have the invoice loaded.
            emit invoices->itemClicked(invoices->topLevelItem(0), 0);
        }
        picture(w, "frmUrmComenzi");
        // The follow-up: an unpaid invoice paid in part picked, with its payment loaded.
        frmUrmFacturi f;
        f.Form_Load();
        f.show();
        auto* list = f.findChild<QTableView*>(QStringLiteral("LVFacturi"));
        auto* paid = f.findChild<QTreeWidget*>(QStringLiteral("LVPlati"));
        // Walks down the invoices until one brings payments into the second list. The test comes
        // before each selection, so the walk stops on the invoice that filled it; if none does,
        // the guard below skips the click.
        for (int row = 0; row < list->model()->rowCount() && paid->topLevelItemCount() == 0; ++row) list->selectRow(row);
        if (paid->topLevelItemCount() > 0) {
            paid->setCurrentItem(paid->topLevelItem(0));
            emit paid->itemClicked(paid->topLevelItem(0), 0);
        }
        picture(f, "frmUrmFacturi");

        // The commissions: agent 1's clients commissionable, every order invoiced (the n-th newest
        // by invoice 500 + n), ADMIN's report period the year so far, and the brackets.
        db::exec("UPDATE RSetari SET data_inc=?, data_sf=? WHERE utiliz=?",
                 {QDate(QDate::currentDate().year(), 1, 1), QDate::currentDate(), "ADMIN"});
        // Clients 1 to 3 all belong to agent 1, so this covers every client sampleRows wrote.
        db::exec("UPDATE RClienti SET comisionare='1' WHERE societate=? AND agent=?", {"PUB", "1"});
        // The rate is the same as the one typed into TxtCurs further down.
        db::exec("UPDATE RFacturi SET curs=4.97 WHERE societate=?", {"PUB"});
        // The orders are collected first and the query is closed by its own scope, so no read is
        // open on Comenzi while the loop below updates it.
        std::vector<std::pair<QDate, qint64>> ordered;
        {
            db::Query q(QStringLiteral("SELECT data_com, nr_com FROM Comenzi WHERE societate=? AND ex_fin=? "
                                       "ORDER BY data_com DESC, nr_com DESC"));
            q.exec({"PUB", year});
            while (q.next()) ordered.emplace_back(core::dateOf(q.value(0)), q.value(1).toLongLong());
        }
        // Counted from 1 to match the invoices: the newest order gets invoice 501 dated three days
        // after 10 January, the next one 502. The date, series and number repeat the formulas of
        // the loop that wrote RFacturi, and there must be no more orders than its twelve invoices.
        for (size_t n = 1; n <= ordered.size(); ++n) {
            const auto& [date, number] = ordered[n - 1];
            db::exec("UPDATE Comenzi SET factura='D', de_facturat='D' WHERE societate=? AND ex_fin=? AND data_com=? "
                     "AND nr_com=?",
                     {"PUB", year, date, number});
            db::exec("INSERT INTO RFacturi_ref (societate, ex_fin, data_doc, serie_doc, nr_doc, nr_com, data_com) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {"PUB", year, first.addDays(int(n) * 3), "PE", QString::number(500 + n), number, date});
        }
        for (const auto& [kind, low, high, percent] :
             {std::tuple{"T", 0.0, 5000.0, 5.0}, {"T", 5000.0, 20000.0, 7.5}, {"I", 0.0, 10000.0, 3.0}})
            db::exec("INSERT INTO Comision (societate, ex_fin, tip, minim, maxim, procent) VALUES (?, ?, ?, ?, ?, ?)",
                     {"PUB", year, kind, low, high, percent});
        {
            // Agent 1 chosen, the newest order picked with its invoice's payments, the second
            // unticked, the commissions worked out at a rate typed.
            frmComision_comenzi c;
            c.Form_Load();
            c.show();
            auto* agent = c.findChild<QComboBox*>(QStringLiteral("CmbAgent"));
            // The agent is found by the number stored with the entry, not by its place in the
            // list, so the sorting of names does not matter. The click handler then runs by hand.
            agent->setCurrentIndex(agent->findData(1));
            c.CmbAgent_Click();
            auto* list = c.findChild<QTableView*>(QStringLiteral("LVComenzi"));
            list->selectRow(0);
            auto* billed = c.findChild<QTreeWidget*>(QStringLiteral("LVFacturi"));
            if (billed->topLevelItemCount() > 0) billed->setCurrentItem(billed->topLevelItem(0));
            // Row 1 is the second order. It is unticked before the calculation, so that the
            // picture shows an order left out.
            list->model()->setData(list->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
            // The rate has to be typed before CmdCalculComision_Click, which works the commissions
            // out.
            c.findChild<QLineEdit*>(QStringLiteral("TxtCurs"))->setText(QStringLiteral("4.97"));
            c.CmdCalculComision_Click();
            picture(c, "frmComision_comenzi");
        }
        {
            frmComisioane c;
            c.Form_Load();
            picture(c, "frmComisioane");
        }
        {
            // Agent 1's invoices, the newest picked with its payment.
            frmComision c;
            c.Form_Load();
            c.show();
            auto* agent = c.findChild<QComboBox*>(QStringLiteral("CmbAgent"));
            // Chosen as in the window before: by the agent's number, followed by the handler.
            agent->setCurrentIndex(agent->findData(1));
            c.CmbAgent_Click();
            c.findChild<QTableView*>(QStringLiteral("LVFacturi"))->selectRow(0);
            picture(c, "frmComision");
        }
    }
    // Placed here so that the reports find the invoices and payments written above. It also widens
    // ADMIN's report period to the whole year, which the profit window below then uses.
    reportPictures();
    {
        // The supervisor's profit window over the report period: its agents, the brokering
        // modality and its suppliers chosen, then with clients chosen.
        formRap_Profit1 w;
        w.show();
        // Looks for QAbstractButton, so the same helper serves option buttons and push buttons.
        // The name must exist in the window.
        const auto press = [&w](const char* name) { w.findChild<QAbstractButton*>(QLatin1String(name))->click(); };
        // Picks the first row whose first column shows the name, or simply the first row when the
        // name is empty. If nothing matches, no row is picked.
        const auto pickRow = [&w](const char* list, const QString& name) {
            auto* view = w.findChild<QAbstractItemView*>(QLatin1String(list));
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QModelIndex i = view->model()->index(r, 0);
                if (name.isEmpty() || i.data().toString() == name) {
                    view->setCurrentIndex(i);
                    // setCurrentIndex does not send clicked, so handlers of a user's click need it
                    // sent by hand.
                    emit view->clicked(i);
                    return;
                }
            }
        };
        press("OptOrd_1");
        press("CmdDaTotAg");
        press("OptTip_1");
        // The modality is picked by its name because its place in the list is not known here; for
        // the supplier and the client below, the first row will do.
        pickRow("LVModTot", QStringLiteral("Intermediere"));
        press("CmdDaMod");
        press("OptFur_1");
        pickRow("LVFurTot", QString());
        press("CmdDaFur");
        picture(w, "formRap_Profit1");
        // Continues from the window as it stands: the agents, modality and supplier chosen above
        // are kept, and the clients are added for the second picture.
        press("OptCli_3");
        pickRow("LVCliTot", QString());
        press("CmdDaCli");
        picture(w, "formRap_Profit1_clienti");
    }
    { frmGeneral w; w.Form_Load(); picture(w, "frmGeneral"); }
    { frmAgenti w; w.Form_Load(); picture(w, "frmAgenti"); }
    { frmFurnizori w; w.Form_Load(); picture(w, "frmFurnizori"); }
    { frmEchipamente w; w.Form_Load(); picture(w, "frmEchipamente"); }
    { frmLucratori w; w.Form_Load(); picture(w, "frmLucratori"); }
    { frmTehnologii w; w.Form_Load(); picture(w, "frmTehnologii"); }
    { frmPROD w; w.Form_Load(); picture(w, "frmPROD"); }
    { frmManopera w; w.Form_Load(); picture(w, "frmManopera"); }
    { frmMateriale w; w.Form_Load(); picture(w, "frmMateriale"); }
    {
        const QString year = QString::number(QDate::currentDate().year());
        const values::Scope scope{QStringLiteral("PUB"), year};
        for (const core::Technology& t : core::technologies()) {
            const technologies::Registration* r = technologies::registered(t.code);
            // An empty pointer means the technology has no editor of this kind and no picture is
            // made. Where a window comes back, the technology is taken to be registered, since r
            // is used without a test.
            if (std::unique_ptr<QDialog> w = technologies::editorWindow(t.code, technologies::EditorKind::Labour, scope, nullptr)) {
                // Lets the technology's sample bring its labour editor into a state worth showing
                // before the picture is taken.
                if (r->samples.labourShown) r->samples.labourShown(*w);
                picture(*w, t.labourWindow());
            }
            if (std::unique_ptr<QDialog> w = technologies::editorWindow(t.code, technologies::EditorKind::Materials, scope, nullptr))
                picture(*w, t.materialWindow());
        }
    }
    { frmAdmin w; picture(w, "frmAdmin"); }
    { QWidget caller; frmCSetari w(&caller); picture(w, "frmCSetari"); }
    { QWidget caller; frmPSetari w(&caller); picture(w, "frmPSetari"); }
    { frmImprimanta w; picture(w, "frmImprimanta"); }
    {
        // The notes box is declared before the window that is given its address, and so outlives
        // it.
        QPlainTextEdit notes;
        notes.setPlainText(QStringLiteral("Client vechi; plateste la 30 de zile. Prefera afise A2 pe hartie lucioasa."));
        frmObs w(&notes, 200);
        picture(w, "frmObs");
    }
    { frmUpgrade w; picture(w, "frmUpgrade"); }
    { frmActCRM w; picture(w, "frmActCRM"); }
    { frmAn w; picture(w, "frmAn"); }
    // The connections are closed while the temporary folder still exists; it is removed when main
    // returns, and an open database file could keep it from being deleted.
    db::closeAll();
    // The prompter is a local object, so the pointer to it is withdrawn before it is destroyed.
    ui::setPrompter(nullptr);
    return 0;
}
