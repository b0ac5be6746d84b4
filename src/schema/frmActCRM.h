#pragma once
// The update notes, read from Actualizari_Kavro.txt in the program folder.

#include <QDialog>

class QLabel;
class QListWidget;

class frmActCRM : public QDialog {
    Q_OBJECT
public:
    explicit frmActCRM(QWidget* parent = nullptr);

    // The lines shown: those of the file up to the line "Sfarsit fisier", or to its end.
    static QStringList readNotes(const QString& path, bool* found = nullptr);

public slots:
    void Ok_Click() { accept(); }

private:
    void Form_Load();

    QListWidget* LV1;
    QLabel* LblAct;
};
