#pragma once
// General information: the companies, the activity domains and the contact types, three registers
// side by side that belong to no company or year.

#include "masters/MasterPanel.h"

#include <QMainWindow>

class frmGeneral : public QMainWindow {
    Q_OBJECT
public:
    explicit frmGeneral(QWidget* parent = nullptr);

    // Lists the three registers; "Adaugare" of each is enabled.
    void Form_Load();

    masters::MasterPanel* societati() const { return soc_; }
    masters::MasterPanel* domenii() const { return dom_; }
    masters::MasterPanel* contacte() const { return con_; }

public slots:
    void Salvare_soc();   // "Salvare" of TbSoc
    void Stergere_soc();  // "Stergere" of TbSoc
    void Setari_Click();
    void Iesire_Click() { close(); }

private:
    values::Record companyFromFields() const;
    // The commissions, the invoice and receipt series and the dispatch below the company's
    // names and addresses, in a grid of their own.
    void placeNumbers();

    masters::MasterPanel* soc_;
    masters::MasterPanel* dom_;
    masters::MasterPanel* con_;
};
