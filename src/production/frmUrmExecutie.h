#pragma once
// The production module window (EXECUTIE): opens the order execution window, the production
// workers and the list of executed orders not yet assigned to workers, and keeps the user's
// printers for the production side.

#include <QMainWindow>

class QPushButton;

class frmUrmExecutie : public QMainWindow {
    Q_OBJECT
public:
    explicit frmUrmExecutie(QWidget* parent = nullptr);

    // The one hub, loaded when it is first shown and brought forward after.
    static frmUrmExecutie* showSingle();

    void Form_Load();

public slots:
    void CmdExecutie_Click();
    void CmdLucratori_Click();
    void CmdComNerepartizate_Click();
    void Setari_Click();
    void Manual_Click();
    void Despre_Click();
    void Iesire_Click() { close(); }
};
