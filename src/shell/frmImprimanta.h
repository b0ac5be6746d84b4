#pragma once
// Choice of the printer for portrait documents and of the one for landscape documents.

#include <QDialog>

class QListWidget;
class QPushButton;

class frmImprimanta : public QDialog {
    Q_OBJECT
public:
    explicit frmImprimanta(QWidget* parent = nullptr);

public slots:
    void Command1_Click();
    void Cmd_Cancel_Click();

private:
    void Form_Load();

    QListWidget* List1;
    QListWidget* List2;
    QPushButton* Command1;
    QPushButton* Cmd_Cancel;
};
