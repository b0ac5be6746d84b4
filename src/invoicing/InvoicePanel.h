#pragma once
// One invoice on screen: the header boxes (" Facturi - antet ") with the invoices list
// `LVFacturi`, and the line boxes (" Facturi - randuri ") with the lines list `LVPozitii`. The
// order invoicing window and the invoice follow-up window both show invoices through it. An
// invoice picked in the list is loaded by its own key and kept with its stored values, and so is
// the line picked, for the rules to compare with what is stored. The line boxes keep their edit
// rules while the user types: quantity or price renew the value, value or rate renew the VAT.
// The follow-up window lists its invoices itself, in pages (placeInvoiceList), and shows the
// series of the invoice loaded in a box, since an invoice's series never changes there.

#include "invoicing/Invoices.h"
#include "core/SortState.h"

#include <QGroupBox>
#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace invoicing {

class InvoicePanel : public QWidget {
    Q_OBJECT
public:
    enum class Use {
        OrderInvoicing,  // its own invoices list (the order's invoices), the series picked in a list
        FollowUp,        // the window's own invoices list, the series shown in TxtSerDocF
    };
    explicit InvoicePanel(QWidget* parent = nullptr, Use use = Use::OrderInvoicing);

    // The window's invoices list, put under the header boxes (Use::FollowUp).
    void placeInvoiceList(QWidget* list);
    // A frame of the window under the lines frame (the follow-up window's payments).
    void placeBelowLines(QWidget* w);

    // The two frames, side by side.
    QGroupBox* headerFrame() const { return header_; }
    QGroupBox* linesFrame() const { return lines_; }

    // ---- The invoices list.
    // The invoices shown (stored rows of RFacturi); what was loaded is let go.
    void showInvoices(const QList<Record>& invoices);
    void clearInvoices();
    // The invoices ticked, in the list's order.
    QList<InvoiceKey> tickedInvoices() const;
    bool anyInvoiceTicked() const { return !tickedInvoices().isEmpty(); }

    // ---- The invoice loaded (picked in the list, or loaded again after a change).
    const std::optional<LoadedInvoice>& loaded() const { return loaded_; }
    // Loads the invoice by its key and shows it: header boxes, lines list. False (and nothing
    // loaded) when it is gone. Throws DbError.
    bool loadInvoice(QSqlDatabase conn, const InvoiceKey& key);
    void forgetInvoice();
    // The totals the rules wrote: the invoice's row in the list and, when it is the one loaded,
    // the header boxes.
    void showTotals(const InvoiceKey& key, const Totals& totals);

    // ---- The line loaded (picked in the lines list).
    std::optional<int> loadedLineNr() const { return lineNr_; }
    const Record& loadedLine() const { return line_; }
    void forgetLine();

    // ---- What is typed.
    TypedLine typedLine() const;
    // The header's dates as typed: an invalid date for an empty or wrong box.
    QDate typedDate() const;
    QDate typedDue() const;
    // The first line of a new invoice proposed from an order (its description, quantity and
    // value as the orders list shows them), at the rate in the header and the VAT rate in
    // the line: number "1", unit "BUC"; price, value and VAT only for a quantity other than 0.
    void proposeFirstLine(const QString& name, const QString& quantity, const QString& value);

    // Header boxes emptied (the rate "1"); the series list and its choice stay.
    void Initializare_facturi_antet();
    // Line boxes emptied.
    void Initializare_facturi_randuri();

    // The controls, by their names.
    QLineEdit *TxtDataDocF, *TxtNrDocF, *TxtValF, *TxtTvaF, *TxtTotF, *TxtDataScF, *TxtCursF;
    QComboBox* CmbSerDocF = nullptr;   // Use::OrderInvoicing
    QLineEdit* TxtSerDocF = nullptr;   // Use::FollowUp, shown only
    QTreeWidget* LVFacturi = nullptr;  // Use::OrderInvoicing
    QLineEdit *TxtNrCrtR, *TxtDenR, *TxtCantR, *TxtPretR, *TxtValR, *TxtCotaR, *TxtTvaR;
    QComboBox* CmbUm;
    QTreeWidget* LVPozitii;

signals:
    // The user picked a row of the invoices list: the window loads it (it knows the connection
    // and what the toolbar does then).
    void invoiceClicked(const invoicing::InvoiceKey& key);
    // A line was picked and its boxes filled.
    void linePicked();
    // A date box left holding no date: told, today's date in it, the focus back.
    void badDate();

public slots:
    void LVPozitii_ItemClick(QTreeWidgetItem* item);
    void TxtCantR_Change();
    void TxtPretR_Change();
    void TxtValR_Change();
    void TxtCotaR_Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void addInvoiceRow(const Record& r);
    QTreeWidgetItem* rowOf(const InvoiceKey& key) const;
    void headerClick(QTreeWidget* list, core::SortState& sort, int column);
    void dateBoxLeft(QLineEdit* box);

    Use use_;
    QGroupBox* header_ = nullptr;
    QGroupBox* lines_ = nullptr;
    QVBoxLayout* right_ = nullptr;
    std::optional<LoadedInvoice> loaded_;
    std::optional<int> lineNr_;
    Record line_;
    core::SortState invoicesSort_;
    core::SortState linesSort_;
};

}  // namespace invoicing
