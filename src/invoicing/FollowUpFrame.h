#pragma once
// What the invoicing office's two follow-up windows ("Facturare comenzi" and "Plati") build and
// read alike as they open: the menu and the toolbar, the reports' frame, the company, client and
// billing company boxes, the list's grid, and the window's own company and year, read once from
// the user's settings row with the companies to choose from. Each window lays the parts out and
// keeps its own order of controls.

#include "platform/MenuEntry.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QVBoxLayout;

namespace invoicing {

// The window's central widget, whose column layout it returns.
QVBoxLayout* centralColumn(QMainWindow* w);

// The menu ("Setari", "Iesire") and the central column.
template <class Window>
QVBoxLayout* followUpFrame(Window* w)
{
    ui::menuEntry(w->menuBar(), QStringLiteral("Setari"), w, &Window::Setari_Click);
    ui::menuEntry(w->menuBar(), QStringLiteral("Iesire"), w, &Window::Iesire_Click);
    return centralColumn(w);
}

// The toolbar "Tb1": each key but "Calculator" sent to `click` by its name. Every key starts off,
// until the window has something to act on; nothing computes here.
QToolBar* followUpToolbar(QWidget* parent, QObject* context, const std::function<void(const QString&)>& click);

// The reports' frame ("FrameRaportari"): the reports listed in `CmbRap`, none chosen.
QGroupBox* reportsFrame(QWidget* parent, const QStringList& reports, QComboBox*& CmbRap);

// The company and the client, read only, placed in the first two rows of `grid`: the labels in
// column 0, the company's list and code in 1 and 2, the client's code in 1 and name over 2 and 3.
struct CompanyBoxes {
    QComboBox* CmbSocietate = nullptr;
    QLineEdit* TxtSoc = nullptr;
    QLineEdit* TxtClient = nullptr;
    QLineEdit* TxtClientDen = nullptr;
};
CompanyBoxes companyBoxes(QWidget* parent, QGridLayout* grid, int clientNameLength);

// The billing company's frame ("FrameSocFact"): its list and its code, read only.
struct BillingBoxes {
    QGroupBox* frame = nullptr;
    QComboBox* CmbSocFact = nullptr;
    QLineEdit* TxtSocFact = nullptr;
};
BillingBoxes billingBoxes(QWidget* parent);

// The window's list: its rows in pages, each column sorted by a click on its header, a row a line
// of text high.
QTableView* followUpGrid(QWidget* parent, const QString& name, const QString& spoken, QAbstractItemModel* model);

// A box of the window, typing limited to `maxLength`.
QLineEdit* lineBox(QWidget* parent, const char* name, int maxLength, bool readOnly = false);
// A caption that names its box.
QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy);

// The window's own company and year, read once as it opens: the company and year of the user's
// settings row (this year's without one, or without a year in it), and the companies by name.
// A failed read is shown; what was read stands.
struct OpeningScope {
    QString company;
    QString year;
    std::vector<std::pair<QString, QString>> companies;  // code, name
};
OpeningScope readOpeningScope(const QString& user);
// The window's title with its year, and each list of companies filled, each entry carrying its
// code (two companies may share a name), the scope's company chosen.
void showOpeningScope(QMainWindow& w, const QString& title, const OpeningScope& scope,
                      std::initializer_list<QComboBox*> companyLists);

}  // namespace invoicing
