#pragma once
// Working a technology sheet over its register, as a user does: the document chosen in the grid,
// the technology picked, boxes typed into and left, entries picked, toolbar keys pressed.

#include "DocumentsFixture.h"
#include "Picking.h"
#include "ScriptedPrompter.h"
#include "documents/frmComenzi.h"
#include "documents/frmOferte.h"
#include "technologies/sheets/SheetFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>

namespace sheettest {

using Columns = std::vector<std::pair<QString, QString>>;

using documents::DocumentKey;
using documents::Side;

inline QAction* key(QWidget& w, const char* name)
{
    return w.findChild<QToolBar*>("TbCom")->findChild<QAction*>(QLatin1String(name));
}

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

// Typed as a user does: the sheet made the active window, the box clicked, what it holds
// selected, the keys typed, Tab pressed.
inline void enter(QWidget& sheet, const QString& box, const QString& text)
{
    auto* e = sheet.findChild<QLineEdit*>(box);
    QVERIFY2(e && e->isEnabled(), qPrintable(box));
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QTest::mouseClick(e, Qt::LeftButton);
    QCOMPARE(focused(), e);
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), text);
    QTest::keyClick(focused(), Qt::Key_Tab);
}

// An entry picked from the opened list, as a user does.
inline void choose(QWidget& sheet, const QString& list, const QString& entry)
{
    auto* c = sheet.findChild<QComboBox*>(list);
    QVERIFY2(c && c->isEnabled(), qPrintable(list));
    testsupport::pickItem(c, entry);
}

inline void pick(QWidget& w, const QString& box, const QString& text)
{
    auto* c = w.findChild<QComboBox*>(box);
    QVERIFY2(c, qPrintable(box));
    const int at = c->findText(text);
    QVERIFY2(at >= 0, qPrintable(QString("%1 has no %2").arg(box, text)));
    c->setCurrentIndex(at);
    emit c->activated(at);
}

// Typed over what the box holds; the box is left unless `stay`.
inline void type(QWidget& w, const char* box, const QString& text, bool stay = false)
{
    auto* e = w.findChild<QLineEdit*>(QLatin1String(box));
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    if (!stay) emit e->editingFinished();
}

inline void click(QWidget& w, const char* box)
{
    w.findChild<QCheckBox*>(QLatin1String(box))->click();
}

inline bool ticked(QWidget& w, const char* box)
{
    return w.findChild<QCheckBox*>(QLatin1String(box))->isChecked();
}

inline QString shown(QWidget& w, const QString& box)
{
    return w.findChild<QLineEdit*>(box)->text();
}

inline bool enabled(QWidget& w, const QString& box)
{
    return w.findChild<QWidget*>(box)->isEnabled();
}

// Each box shows its text (the box named in a failure).
inline void compareShown(QWidget& w, const Columns& boxes)
{
    for (const auto& [box, text] : boxes) QCOMPARE(box + "=" + shown(w, box), box + "=" + text);
}

inline QString chosen(QWidget& w, const char* box)
{
    return w.findChild<QComboBox*>(QLatin1String(box))->currentText();
}

// A machine of S1's year, with the norm the duration check weighs hours against.
inline void putEquipment(testsupport::TestDb& t, const QString& code, const QString& name, double normValue,
                         double normHours, double admin)
{
    db::Query(t.fixture(), "INSERT INTO Echipamente (societate, ex_fin, echip, denumire, norma_val, norma_ore, dif_adm) "
                           "VALUES ('S1', ?, ?, ?, ?, ?, ?)")
        .exec({doctest::kYear, code, name, normValue, normHours, admin});
}

// ADMIN as a supervising agent of S1, whose mark-up on bought material is at least `markup` %.
inline void adminAgent(testsupport::TestDb& t, double markup)
{
    db::Query(t.fixture(), "INSERT INTO RAgenti (societate, ex_fin, agent, nume, prenume, utiliz, tip_agent, proc_mat) "
                           "VALUES ('S1', ?, 8, 'Admin', 'Admin', 'ADMIN', 'S', ?)")
        .exec({doctest::kYear, markup});
}

// The register with the document of that number loaded from its grid.
inline void loadDocument(QWidget& w, qint64 number)
{
    auto* grid = w.findChild<QTableView*>("DGCom");
    QAbstractItemModel* m = grid->model();
    while (m->canFetchMore({})) m->fetchMore({});
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toLongLong() == number) {
            grid->clearSelection();
            grid->selectRow(r);
            return;
        }
    QFAIL("document not listed");
}

// Chooses the technology in the register; `work` works its sheet while it is shown.
inline void openSheet(QWidget& reg, ScriptedPrompter& p, const QString& technology,
                      const std::function<void(technologies::SheetFrame&)>& work)
{
    p.modalHandlers.push_back([work](QDialog& d) {
        work(dynamic_cast<technologies::SheetFrame&>(d));
        return 0;
    });
    testsupport::pickItem(reg.findChild<QComboBox*>("CmbTeh"), technology);
}

// A document of the client as a colleague left it: ION's, no technology yet; an order already
// invoiced and in production.
inline DocumentKey stored(testsupport::TestDb& t, Side side, const QString& job, double quantity,
                          const QString& client = QStringLiteral("10"))
{
    documents::Header h = doctest::header(job, quantity, side);
    h.fields["tehnologie"] = QString();
    const DocumentKey k = documents::insertDocument(db::connection(), side, {"S1", doctest::kYear}, QDate(2026, 3, 10),
                                                    client, "ION", h)
                              .key;
    if (side == Side::Order)
        db::execDirect(t.fixture(), "UPDATE Comenzi SET factura='D', validare_exe='1', fisier_design='x.cdr'");
    return k;
}

inline void compareRow(testsupport::TestDb& t, const QString& table, const DocumentKey& k, const Columns& expected)
{
    for (const auto& [column, value] : expected)
        QCOMPARE(QString(column + "=" + doctest::stored(t, table, k, column)), QString(column + "=" + value));
}

// The header of a document `stored` made for `job`, in place: the totals of the sheet's row, no
// term or delivery date (as the register shows them), and what the sheet does not write as it was.
inline void compareHeader(testsupport::TestDb& t, Side side, const DocumentKey& k, const QString& job,
                          const Columns& totals)
{
    const QString table = documents::headerTable(side);
    compareRow(t, table, k, totals);
    compareRow(t, table, k, {{"termen", "<null>"}, {"utiliz", "ION"}, {"client", "10"}, {"denumire", job}});
    if (side == Side::Order)
        compareRow(t, table, k, {{"data_livrare", "<null>"}, {"factura", "D"}, {"validare_exe", "1"},
                                 {"fisier_design", "x.cdr"}});
    QCOMPARE(doctest::count(t, QString("SELECT COUNT(*) FROM %1").arg(table)), 1);
}

// The register's term and delivery boxes emptied before the sheet is chosen.
inline void noDates(documents::DocumentRegister& w)
{
    for (const char* box : {"TxtTer", "TxtLivData"})
        if (auto* e = w.findChild<QLineEdit*>(QLatin1String(box))) e->clear();
}

inline std::unique_ptr<documents::DocumentRegister> openRegister(Side side)
{
    std::unique_ptr<documents::DocumentRegister> w;
    if (side == Side::Offer) w = std::make_unique<frmOferte>();
    else w = std::make_unique<frmComenzi>();
    w->Form_Load();
    return w;
}

}  // namespace sheettest
