#pragma once
// Starts a financial year: the year is typed, the carried tables of the year before are copied.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmAn : public QDialog {
    Q_OBJECT
public:
    explicit frmAn(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdCANCEL_Click();

protected:
    void reject() override;

private:
    void Form_Load();

    QLineEdit* TxtAn;
    QLineEdit* TxtTabel;
    QLabel* LblMesaj;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
    bool running_ = false;
};
