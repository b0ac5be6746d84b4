#pragma once
// The dialog that makes a new order out of the document loaded in an offer or order register: it
// proposes the number the orders' series would give and today's date, and on "OK" generates the
// order from the register's loaded document. frmGenComanda and frmGenCdaCda configure it.

#include "documents/Technologies.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace documents {
class DocumentRegister;
}

namespace production {

class GenerationDialog : public QDialog {
    Q_OBJECT
public:
    // `source`: the register whose loaded document becomes an order.
    GenerationDialog(const QString& objectName, documents::Side from, documents::DocumentRegister* source,
                     QWidget* parent = nullptr);

    // The proposal: the next number of the orders of the register's company and year, today's date.
    void Form_Load();

public slots:
    void TxtData_LostFocus();
    void cmdOK_Click();
    void cmdCANCEL_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False (after "Data incorecta!", today's date put back) when the box holds no date.
    bool dateChecked();

    documents::Side from_;
    QPointer<documents::DocumentRegister> source_;
    QLineEdit* TxtNr = nullptr;
    QLineEdit* TxtData = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
};

// The launchers of frmGenComanda and frmGenCdaCda: modal over the register that opens them.
void registerGenerationDialogs();

}  // namespace production
