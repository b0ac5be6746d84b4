#pragma once
// A small shop for the client and prospect tests: two companies, two domains, two agents, and
// helpers that put rows carrying a code into any table that holds one.

#include "TestDb.h"
#include "core/Session.h"
#include "crm/RegisterWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace crmtest {

inline const QString kYear = QStringLiteral("2026");

// S1 "Prima SRL" and S2 "A doua SRL"; ADMIN and ION work on S1 in 2026; agent 7 Popescu Ion is
// ION's mark of type `ionType`, agent 3 Barbu Ana is ANA's, of type "S".
inline void prepare(testsupport::TestDb& t, const QString& ionType = QStringLiteral("A"))
{
    QSqlDatabase f = t.fixture();
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S1", "Prima SRL"});
    db::Query(f, "INSERT INTO RSocietati (societate, denumire) VALUES (?, ?)").exec({"S2", "A doua SRL"});
    for (const char* user : {"ADMIN", "ION"})
        db::Query(f, "INSERT INTO RSetari (utiliz, ex_fin, societate) VALUES (?, ?, ?)").exec({user, kYear, "S1"});
    db::Query(f, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)").exec({"AUTO", "Auto si piese"});
    db::Query(f, "INSERT INTO RDomenii (domeniu, denumire) VALUES (?, ?)").exec({"ALIM", "Alimentatie"});
    db::Query mark(f, "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)");
    mark.exec({"S1", kYear, 7, "Popescu", "Ion", "ION", ionType});
    mark.exec({"S1", kYear, 3, "Barbu", "Ana", "ANA", "S"});
    t.openSessionAsAdmin();
    Module1::Utilizator_curent = QStringLiteral("ADMIN");
}

// A row of `table` carrying `code` in the company and year (the table's other required columns
// filled with something that keeps each row apart).
inline void holdCode(testsupport::TestDb& t, const QString& table, const QString& code,
                     const QString& company = QStringLiteral("S1"), const QString& year = kYear,
                     const QString& agent = QStringLiteral("7"))
{
    static int serial = 0;
    ++serial;
    QSqlDatabase f = t.fixture();
    const QDate day(2026, 3, 1 + serial % 27);
    if (table == QLatin1String("RClienti") || table == QLatin1String("RProspecti"))
        db::Query(f, QString("INSERT INTO %1 (societate, ex_fin, client, denumire, domeniu, agent) "
                             "VALUES (?, ?, ?, ?, ?, ?)").arg(table))
            .exec({company, year, code, "Firma " + code, "AUTO", agent});
    else if (table == QLatin1String("RContacte") || table == QLatin1String("RContacte_prospecti"))
        db::Query(f, QString("INSERT INTO %1 (societate, ex_fin, agent, client, data_crt, nr_crt, obs1) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)").arg(table))
            .exec({company, year, table == QLatin1String("RContacte") ? QVariant(agent) : QVariant(agent.toInt()),
                   code, day, serial, "intalnire " + QString::number(serial)});
    else if (table == QLatin1String("Oferte") || table == QLatin1String("Comenzi"))
        db::Query(f, QString("INSERT INTO %1 (societate, ex_fin, client, data_com, nr_com, culori, diverse, utiliz) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(table))
            .exec({company, year, code, day, serial, "", "", "ION"});
    else if (table == QLatin1String("RFacturi"))
        db::Query(f, "INSERT INTO RFacturi (societate, ex_fin, data_doc, serie_doc, nr_doc, client) VALUES (?, ?, ?, ?, ?, ?)")
            .exec({company, year, day, "F", QString::number(serial), code});
    else if (table == QLatin1String("RPlati"))
        db::Query(f, "INSERT INTO RPlati (societate, ex_fin, tip, data_doc, serie_doc, nr_doc, client) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .exec({company, year, "CH", day, "C", QString::number(serial), code});
    else
        qFatal("no such holder %s", qPrintable(table));
}

inline int count(testsupport::TestDb& t, const QString& sql, std::initializer_list<QVariant> values = {})
{
    db::Query q(t.fixture(), sql);
    return q.exec(values).next() ? q.value(0).toInt() : -1;
}

// A stored column of the scope's row of that code, trimmed; "<none>" without the row, "<null>"
// for no value.
inline QString stored(testsupport::TestDb& t, const QString& table, const QString& code, const QString& column,
                      const QString& company = QStringLiteral("S1"), const QString& year = kYear)
{
    db::Query q(t.fixture(), QString("SELECT %1 FROM %2 WHERE societate=? AND ex_fin=? AND client=?").arg(column, table));
    if (!q.exec({company, year, code}).next()) return QStringLiteral("<none>");
    return q.value(0).isNull() ? QStringLiteral("<null>") : q.text(0).trimmed();
}

inline void press(crm::RegisterWindow& w, const char* key)
{
    w.panel()->action(QLatin1String(key))->trigger();
}

inline void type(crm::RegisterWindow& w, const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) w.panel()->setText(it.key(), it.value());
}

// The codes the grid lists, top to bottom.
inline QStringList gridCodes(crm::RegisterWindow& w)
{
    QAbstractItemModel* m = w.panel()->list()->model();
    while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString().trimmed();
    return out;
}

inline void selectCode(crm::RegisterWindow& w, const QString& code)
{
    const int row = gridCodes(w).indexOf(code);
    if (row < 0) qFatal("code %s not listed", qPrintable(code));
    w.panel()->list()->selectRow(row);
}

// Chooses a company in the window's own picker, as the user does.
inline void chooseCompany(crm::RegisterWindow& w, const QString& name)
{
    auto* company = w.findChild<QComboBox*>("CmbSocietate");
    company->setCurrentIndex(company->findText(name));
    emit company->activated(company->currentIndex());
}

// Shows the window and waits until it has the keyboard, so typing goes where its focus is.
inline bool showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

// Keys typed into whatever box holds the focus.
inline void typeKeys(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// A click on a column header of the grid.
inline void clickHeader(crm::RegisterWindow& w, int column)
{
    emit w.panel()->list()->horizontalHeader()->sectionClicked(column);
}

inline void chooseAgent(crm::RegisterWindow& w, const QString& code)
{
    auto* agents = w.findChild<QComboBox*>("CmbRepar");
    agents->setCurrentIndex(agents->findData(code));
    w.CmbRepar_Click();
}

}  // namespace crmtest
