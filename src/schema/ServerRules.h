#pragma once
// The rules on data that a PostgreSQL server applies to every statement of every login, so that
// someone who connects with psql meets the same refusals as in the windows:
//
//  - a validated offer or order: its technology rows and further rows refused to everyone; the
//    columns its register writes, and its deletion, refused to all but a supervisor of an order
//    (triggers kavro_antet_validat, and kavro_randuri_validate, which reads the header as the
//    writer sees it: a row he may write is of a document he reads);
//  - an agent limited to his own records in a company and year (all his marks there of type "A")
//    reads and changes only the clients, prospects and contacts of his agent codes and the offers
//    and orders he is the author of, with their rows (row policies kavro_vizibil). What the marks
//    allow is read once per statement (kavro_ani_limitati(codes), with the access code, and
//    kavro_agenti_proprii are STABLE and asked as (SELECT ...), an InitPlan; a login limited
//    nowhere is answered by the first alone) from the login's row of kavro_marci_login, which
//    triggers on RAgenti keep exact at every write of the marks; each policy is a filter on rows
//    the statement found by an index that begins with the company and year;
//  - the invoicing office (right "F"), whose CRM hub greys the registers of prospects, clients,
//    clients' contacts, offers and orders, writes none of their rows, the technology rows
//    included; of an order only the invoicing marks (trigger kavro_drepturi; kavro_drept).
//    An update of a row to itself (the lock of a conversion's prospect) stays open;
//  - a client's or prospect's type and commission tick change only for a login with a
//    supervisor's mark in the company and year, or none there, as the registers enable them, and
//    a new record of any other login carries the register's values, or a converted prospect's
//    (trigger kavro_supervizor; kavro_marca_supervizor, kavro_prospect_convertit);
//  - a client's creation date is not changed by an agent limited there; a prospect's is fixed once
//    stored, an empty one filled with the day's date (kavro_data_creare);
//  - the rights "D" and "P" and a login without rights read only the orders and clients
//    (production's lists), none the prospects, contacts or offers, and write of an order only
//    production's stages, and of an invoiced order not a stage done (kavro_etapa_facturata);
//    without rights nothing at all (policies kavro_vizibil, asking kavro_drept once per
//    statement; trigger kavro_drepturi);
//  - the monthly profit table: written by a supervisor, read by a supervisor and the invoicing
//    office (trigger and policy on Profit_lunar);
//  - a printed invoice's header, lines and order links never change (kavro_factura_tiparita), a
//    series' counter never moves backwards, nor goes but with its company, and a new one starts
//    no lower than the series' rows (kavro_contor_inainte), a payment's parts lie each between 0
//    and the payment (kavro_parti_plata, their sum checked at commit);
//  - the payments, their parts and the invoices' order links are read as their invoices (an
//    agent limited there those of the invoices he reads, his clients' payments; "D", "P" and a
//    login without rights none); a link goes only to an order of its invoice's client
//    (kavro_legatura_comanda); an invoice's new date moves its parts on the server
//    (kavro_factura_mutata), its lines and order links by their foreign keys; no login moves a
//    part off its invoice (kavro_parte_plata), nor gives an invoice another client, series or
//    number, nor deletes one that payments' parts name, nor adds one again in the transaction
//    that deleted it (kavro_factura_pastrata);
//    at commit, of every invoice and payment a transaction wrote, each held in turn and weighed
//    where the transaction left it: an invoice's value, VAT and total are its lines' sums, its
//    paid flag is its payments' parts', a payment's client is its invoices' (kavro_incheiere,
//    kavro_factura_verificata, kavro_sume_atinse); a limited agent's offer, order or invoice is
//    for one of his clients (kavro_client_document);
//  - what one row names is there, for every login and for two at once: an invoice's line and
//    order link its invoice, a payment's part its payment (foreign keys, layForeignKeys); a part
//    its invoice, a link its order (kavro_parte_plata, kavro_legatura_tinuta hold them; an
//    invoice or order they name is not deleted: kavro_factura_pastrata, kavro_comanda_facturata);
//  - what a save must change beyond the rows its login reads, the server changes as the owner: a
//    document's rows go with it (kavro_antet_sters), an order no invoice bills any longer is not
//    invoiced (kavro_legatura_stearsa), a client's new name reaches its copies
//    (kavro_client_redenumit), a converted prospect's contacts go to its client, and a prospect
//    that contacts name is not otherwise deleted (kavro_prospect_pastrat);
//  - a login without rights reads of the marks and settings his own, and none of the tables of
//    tableWriters(), which the rights whose windows read them read (tablesReadByGrant): the
//    counters "S" and "A", the invoice forms "S", "A" and "F";
//  - an agent limited in a company and year reads there the invoices of his codes and of his
//    clients, with their lines (policies kavro_vizibil, each row's client row sought; a line's,
//    link's or payment part's invoice sought through the view of the invoices he reads,
//    kavro_facturi_citite);
//  - the commission values of orders and invoices (commissionColumns) are written by a supervisor
//    alone (trigger kavro_comision), whose windows' runs compute them, and read by all but the
//    invoicing office: the group reads the other columns, each login of commissionReaders the
//    whole rows by a right of his own, which kavro_marcaje_refa keeps with the markers;
//  - a company's record is written by a supervisor (the companies window); the invoicing and the
//    receipts move a series' next number only one past a number the series gave, never backwards
//    (kavro_societate_scrisa, kavro_numar_dat); a company deleted is not put back in the same
//    transaction, so what went with it went for good (kavro_societate_revenita), and its deletion
//    leaves not a row of it in any of its tables, read as the owner, or is refused at commit
//    (kavro_societate_golita): a login whose rules hide some never deletes part of it;
//  - every other table is written by the codes whose windows write it (a statement trigger,
//    kavro_scriere_permisa), by no login where only the installer writes it; each login writes his
//    own settings, a supervisor anyone's (row policies on RSetari, PSetari); a mark's commission
//    rate and the commission brackets are read by a supervisor alone;
//  - the CRM hub's allocation view reads every client and prospect of a company and year, with
//    the columns it shows alone, through views of the owner (allocationView), for the codes whose
//    hub opens: a limited agent's rules hide the rest of another agent's firm, not the firm;
//  - a client is not deleted, nor given another key, while rows of its year name it
//    (clientHolders, read over every row: kavro_client_pastrat); a row of them written names its
//    client row locked to its commit, so that a deletion waits for it, or is refused when it
//    finds the row deleted meanwhile (kavro_client_tinut; an order's in schema/KeptColumns).
//  - a new year is started by the owner for whichever login asks (kavro_inceput_an, behind
//    schema::startYear): every carried row of the year before and the year's counters, or nothing.
//
// The triggers weigh a condition before they call plpgsql where a rule concerns only some rows
// (a validated header, a printed invoice, a column that moves), and the functions they ask on
// every write are written into them (kavro_proprietarul, kavro_limitat): a plain SQL function the
// server cannot write into its caller is planned again in every transaction. The server makes a
// trigger's condition ready again in every statement, so a header's and an invoice's conditions
// carry the validated test as text, and are called only by an update that names a watched column.
// The owner of the tables (the installer, the test fixtures) is not held by them; a company whose
// row is gone (its deletion's transaction) takes its documents with it, never a printed invoice
// (the companies window refuses a company that has one). A refusal is
// raised with a SQLSTATE of class "KV" and the window's own message as its text; the
// program shows the message alone (db::isServerRefusal).
// SQLite, one workstation and one file, keeps these rules in the program only.

#include "platform/ServerRefusal.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace schema::serverrules {

// The messages the windows refuse with and the server raises.
inline const QString kOfferValidated = QStringLiteral("Oferta este validata, nu se mai poate modifica!");
inline const QString kOrderValidated = QStringLiteral("Comanda este validata, nu se mai poate modifica!");
// A stage done of an invoiced order, changed by a designer or production (whose queues no longer
// show it).
inline const QString kInvoicedOrderStage =
    QStringLiteral("Comanda este facturata; designul si productia incheiate nu se mai pot modifica.");
inline const QString kPrintedInvoice =
    QStringLiteral("Factura a fost tiparita; nu mai poate fi modificata sau stearsa.");
inline const QString kCounterBackwards =
    QStringLiteral("Numerotarea seriei %1 nu poate da inapoi (ultimul numar dat: %2).");
inline const QString kPartsAbovePayment =
    QStringLiteral("Partile platii insumeaza mai mult decat valoarea platii!");
inline const QString kNegativePart = QStringLiteral("O parte a platii nu poate fi negativa!");
// A commission value (an order's or invoice's mark, percent or value) written by whoever is not
// a supervisor: only the commission window's runs write them.
inline const QString kCommissionValues =
    QStringLiteral("Valorile comisionului le scrie numai calculul comisionului, facut de un supervizor.");
// A company's record written by whoever the companies window is closed to; an invoice or receipt
// moves its series' next number only past the number it took.
inline const QString kCompanyRecord =
    QStringLiteral("Datele societatii le modifica numai un supervizor; o factura sau o chitanta muta numarul "
                   "curent al seriei sale numai dupa numarul pe care l-a primit.");
// A company deleted in a transaction put back in it (%1: its code).
inline const QString kCompanyBack =
    QStringLiteral("Societatea %1 a fost stearsa in aceasta tranzactie; nu poate fi adaugata din nou in ea.");
// The invoicing office's write to a register its hub greys (%1: the login).
inline const QString kOfficeMayNot =
    QStringLiteral("Utilizatorul %1 are drepturile \"F - Facturare\"; de aceea nu poate modifica prospectii, "
                   "clientii, contactele clientilor, ofertele si comenzile.");
// A change of a column the client and prospect registers leave to a supervisor.
inline const QString kSupervisorColumns =
    QStringLiteral("Numai un supervizor poate schimba tipul clientului si comisionarea.");
// A write to a register the main window closes to the login: a designer or production ("D",
// "P": of an order only its design or production stages) or a login without rights (%1: the login).
inline const QString kNoRegisterRights =
    QStringLiteral("Utilizatorul %1 nu are drepturile \"S - Supervizor\", \"A - Agent\" sau \"F - Facturare\"; "
                   "de aceea nu poate modifica prospectii, clientii, contactele, ofertele si comenzile.");
// A new client saved by an agent limited to his own records, other than by converting a prospect
// (the clients' register keeps "Salvare" after "Adaugare" from him).
inline const QString kNewClientByAgent =
    QStringLiteral("Un agent nu poate adauga clienti; un client nou vine din conversia unui prospect.");
// A client's creation date changed by an agent limited to his own records.
inline const QString kCreationDateFixed =
    QStringLiteral("Data crearii clientului nu poate fi schimbata de un agent.");
// A stored prospect's creation date changed (its register fixes it once loaded).
inline const QString kProspectCreationDateFixed =
    QStringLiteral("Data crearii prospectului nu poate fi schimbata.");
// The monthly profit table written by whoever is not a supervisor (the profit window's message).
inline const QString kProfitWriters = QStringLiteral("Eroare drepturi acces utilizator!");
// A row an agent may not read or write, as the server reports it.
inline const QString kNotYours = db::kNotYoursMessage;
// A party deleted while rows name it (%1: "Clientul" or "Prospectul", %2: what names it).
inline const QString kPartyHeld = QStringLiteral("%1 nu poate fi sters deoarece are %2.");
// A document written for a client deleted or converted meanwhile.
inline const QString kClientGone = QStringLiteral("Clientul nu mai exista (a fost sters sau transformat intre timp).");
// A write to a table by a login none of whose windows write it (%1: the login, %2: the table).
inline const QString kNotTheTablesWriter =
    QStringLiteral("Utilizatorul %1 nu are drepturi de modificare a tabelei %2.");
// A payment given a client other than that of the invoices it settles, or a part of it naming an
// invoice of another client.
inline const QString kPaymentClient =
    QStringLiteral("Clientul platii este clientul facturilor pe care le incaseaza.");
// A payment's part moved off its invoice (it follows the invoice's new date alone).
inline const QString kPartMoved =
    QStringLiteral("Partea platii ramane la factura ei; se muta numai odata cu data facturii.");
// An invoice's paid flag set otherwise than its payments' parts set it.
inline const QString kPaidFlag =
    QStringLiteral("Plata facturii o stabilesc numai platile inregistrate pentru ea.");
// An invoice deleted while payments' parts name it.
inline const QString kInvoiceHasPayments = QStringLiteral("Factura are plati inregistrate; nu poate fi stearsa.");
// An invoice whose value, VAT or total is not its lines' sum, in whole cents, at commit.
inline const QString kInvoiceTotals =
    QStringLiteral("Valoarea, TVA-ul si totalul facturii sunt sumele randurilor ei.");
// A payment's part written for an invoice or a payment that is not (or no longer) there.
inline const QString kInvoiceGone =
    QStringLiteral("Factura nu mai exista (a fost stearsa sau i s-a schimbat data intre timp).");
inline const QString kPaymentGone = QStringLiteral("Plata nu mai exista (a fost stearsa sau renumerotata intre timp).");
// An invoice's order link written for an order that is not (or no longer) there.
inline const QString kOrderGone = QStringLiteral("Comanda nu mai exista (a fost stearsa intre timp).");
// An order deleted, or given another key, while invoices bill it.
inline const QString kOrderInvoiced = QStringLiteral("Comanda este facturata; nu poate fi stearsa.");
// An invoice deleted and added again in one transaction.
inline const QString kInvoiceBack =
    QStringLiteral("Factura a fost stearsa in aceasta tranzactie; nu poate fi adaugata din nou in ea.");
// A prospect's contact written for a prospect deleted or converted meanwhile.
inline const QString kProspectGone =
    QStringLiteral("Prospectul nu mai exista (a fost sters sau transformat intre timp).");
// An invoice given another client, company, year, series or number.
inline const QString kInvoiceKeyFixed =
    QStringLiteral("Clientul, seria si numarul facturii nu se pot schimba.");
// An invoice linked to an order that is not its client's (or not one the login may read).
inline const QString kLinkedOrder =
    QStringLiteral("Comanda nu este a clientului facturii; nu se poate factura pe aceasta factura.");
// A company deleted by a login whose rules hide some of its rows from him (%1: its code).
inline const QString kCompanyRowsHidden =
    QStringLiteral("Societatea %1 are inregistrari pe care nu le puteti vedea; societatea nu a fost stearsa.");

// The tables whose rows name a client, in the order a refused deletion names them, with the word
// the refusal uses: a client is not deleted while any of them holds it, whoever deletes it and
// whatever he may read (on a server, trigger kavro_client_pastrat, reading every row), and a row
// of them written holds its client row (kavro_client_tinut; an order's own trigger does).
struct ClientHolder {
    const char* table;
    const char* what;
};
const std::vector<ClientHolder>& clientHolders();

// A text as an SQL literal.
QString quoted(const QString& text);

// The header columns an offer's or order's register writes (in the order of the window), and the
// totals the sheets write with them: what a validated document keeps.
QStringList typedColumns(bool order);
QStringList totalColumns();
// The columns of an order's second row (Comenzi_supliment) the register writes.
QStringList supplementColumns();

// The columns of an order the invoicing office writes: invoiced, and the hub's "to invoice" mark.
QStringList invoicingColumns();

// The columns of a client or prospect the registers enable only for a supervisor's mark, and
// what a new record carries in each when the login may not set it.
QStringList supervisorColumns();
QString newRecordValue(const QString& column);

// The columns of an order production writes: the design stage (rights "D" and "P"), the
// production stage and the second row's printed mark (right "P").
QStringList designColumns();
QStringList productionColumns();
QStringList productionSecondRowColumns();

// The access codes that read the registers (prospects, contacts, offers), the orders and the
// clients (production lists them by client), and the monthly profit table. ADMIN reads as "S".
QStringList registerReaders();
QStringList orderReaders();
QStringList profitReaders();

// The access codes that write every column of the registers and documents.
QStringList fullWriters();

// A marker: a schema of the owner's holding nothing, whose USAGE a login holds while the rules
// let him through whole - a code among `codes` and, for `whole`, limited to his own records
// nowhere. A marker names its holders in a policy of its own, always true, on each table it lets
// through, and the table's rules name the group's other logins, so a holder's statements carry
// none of the rules; the triggers ask it in their condition (has_schema_privilege, answered from
// the server's cache).
struct Marker {
    QString schema;
    QStringList codes;
    bool whole;
};
std::vector<Marker> markers();

// The view through which the CRM hub's allocation lists the firms of a register of parties
// ("RClienti" or "RProspecti") on a server: its company, year, code, name, type and agent, of
// every firm, read by the codes whose hub opens (registerReaders) and the owner; by no one else,
// and written by no one.
QString allocationView(const QString& table);

// The printed invoice's columns that still move: its payment flag and the commission's.
QStringList invoiceColumnsAfterPrinting();

// The commission values a table keeps (an order's mark, percent and value; an invoice's mark and
// percent): written by a supervisor's commission runs alone, read by the codes below, none on
// the other tables. Names as the catalogue has them, lower case.
QStringList commissionColumns(const QString& table);
// The codes that read them: every code whose windows read the whole rows, all but the invoicing
// office, whose windows show no commission value.
QStringList commissionReaders();
// The tables the users' group does not read: the logins of the rights whose windows read them
// read them, each by a grant of his own, a login without a right none. The commission brackets,
// the price tables, the invoice forms, the counters and the other tables whose writers are kept
// by right alone.
QStringList tablesReadByGrant();
// The codes that write what a supervisor's windows alone write: the commission values and the
// companies' records.
QStringList supervisors();

// Names the prospect the transaction converts, once it has written it, and the code of the client
// it becomes: the server lets a login limited to his own records add a client only with that
// prospect's values, and carries to that client, once it is written, the prospect's contacts the
// login's rules hide from him as the prospect goes (settings local to the transaction; nothing on
// SQLite).
void markConversion(QSqlDatabase conn, const QString& prospect, const QString& client);

// The columns of a prospect's contact that a conversion carries into the client's contact (which
// gets its own agent, client, number and client's name).
QStringList convertedContactColumns();

// The tables that keep their client's name (`dencli`) for the lists ordered by it: a new name
// reaches them with the client's save (on a server, every row, whatever the login reads).
QStringList clientNameCopies();

// The version of the rules above (of what privileges::apply lays, this among it), kept on the
// server as public.kavro_versiune_reguli(): raised with every change of them, so that a server
// installed by an older program is told to run the installer. tst_serverrules pins it to their text.
inline constexpr int kVersion = 9;

// The functions a login calls, himself or by his policies and triggers, by their signatures:
// granted to the users' group by apply(), asked for at log-in.
QStringList loginFunctions();

// As the installer, working as the owner, after the tables are at the program's level and the
// rights functions are made: the functions, triggers and row policies above. Safe to run again.
void apply(QSqlDatabase installer);

// The foreign keys of what one row names where the named columns are the other table's key (an
// invoice's lines and order links their invoice, a payment's parts their payment): laid once
// without looking at the rows there (NOT VALID: every new write is held to them), and validated as
// soon as no row breaks them; the rows an older installation left that break one stay (strays).
// Checked at commit, so a transaction writes a header and its rows in any order; a key that moves
// carries its rows along. Part of apply().
void layForeignKeys(QSqlDatabase installer);

// The rows an older installation left that break what one row names (an invoice's line or order
// link naming no invoice, a payment's part no payment or invoice, an order link no order), each
// kind with how many and the first few keys, as the installer tells them: they stay as they are,
// and every new write is held to the rule.
QStringList strays(QSqlDatabase installer);

// The server's rules against the program's: older (of an older version, or of its version but
// missing a function a login calls, dropped since: the installer is to run again), the same, or
// newer (laid by a newer program's installer: this workstation's program is to be updated).
enum class RulesAge { Older, Same, Newer };
RulesAge rulesAge(QSqlDatabase conn);

// Told at log-in on a server whose rules are newer than the program's.
inline const QString kProgramOlderThanServer =
    QStringLiteral("Programul Kavro de pe aceasta statie este mai vechi decat cel cu care a fost pregatit serverul.\n"
                   "Actualizati programul pe aceasta statie; pana atunci serverul poate refuza unele operatii.");

}  // namespace schema::serverrules
