#pragma once
// The log-in dialog: server, user and password, three failed attempts allowed.

#include <QDialog>

class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    int failedAttempts() const { return counter_; }

public slots:
    void cmdOK_Click();
    void cmdCANCEL_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    // False (and the program ends) when a user other than ADMIN has no mark this year.
    bool checkMark();

    QLineEdit* txtServerName;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCANCEL;
    int counter_ = 0;
};
