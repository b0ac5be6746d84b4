#pragma once
// The upgrade window: shows the database's level and runs the due upgrade steps.

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmUpgrade : public QDialog {
    Q_OBJECT
public:
    explicit frmUpgrade(QWidget* parent = nullptr);

    int startStep() const { return startStep_; }

public slots:
    void Ok_Click();
    void Cancel_Click() { reject(); }
    void CmdAct_Click();

private:
    void Form_Load();

    QLineEdit* TxtUpg;
    QPushButton* Ok;
    QPushButton* Cancel;
    QPushButton* CmdAct;
    QProgressBar* PrgPasi;
    int startStep_ = 0;
    bool running_ = false;
};
