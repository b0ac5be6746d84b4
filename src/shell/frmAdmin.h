#pragma once
// User administration: the users of the database, their passwords and rights.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAdmin : public QDialog {
    Q_OBJECT
public:
    explicit frmAdmin(QWidget* parent = nullptr);

public slots:
    void List1_Click();
    void adaug_Click();
    void modific_Click();
    void sterg_Click();
    void cmdCANCEL_Click() { reject(); }

private:
    void Form_Load();
    void refreshList(const QString& select = QString());
    QString selectedUser() const;
    QString chosenRight() const;
    // False, and the user told to choose one, when no user is chosen in the list.
    bool userChosen(const QString& user);
    void clearPasswords();

    QListWidget* List1;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QLineEdit* txtConfirm;
    QComboBox* CmbDrepturi;
    QPushButton* adaug;
    QPushButton* modific;
    QPushButton* sterg;
    QPushButton* cmdCancel;
};
