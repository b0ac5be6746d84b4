#pragma once
// The price-table hubs: choose a company, then one of the technologies it uses in the year, and
// that technology's price-table editor opens on them. The labour hub is frmManopera; the material
// hub, frmMateriale, is built on the same PriceHub.

#include "platform/Db.h"
#include "values/Values.h"

#include <QMainWindow>

class QComboBox;
class QLineEdit;

namespace masters {

enum class PriceKind { Labour, Material };

// The technologies the scope marks used whose catalogue entry has a price table of the kind,
// trimmed, by name. Throws db::DbError.
QStringList hubTechnologies(const values::Scope& scope, PriceKind kind);

// The editor window of a technology's price tables of the kind; empty when it has none.
// Names compare exactly, after trimming.
QString priceEditor(PriceKind kind, const QString& technology);

class PriceHub : public QMainWindow {
    Q_OBJECT
public:
    // Company and year from the user's production settings, the companies, the technologies.
    void Form_Load();
    // Refills the technology box for the hub's company and year.
    void Incarca_CmbTeh();

    PriceKind kind() const { return kind_; }
    // The company and year the hub shows: the ones its editors open on.
    const values::Scope& scope() const { return scope_; }

public slots:
    void CmbSoc_Click();
    void CmbTeh_Click();
    void Setari_Click();
    void Iesire_Click() { close(); }

protected:
    PriceHub(PriceKind kind, QWidget* parent);

private:
    void updateCaption();

    PriceKind kind_;
    values::Scope scope_;
    QComboBox* CmbSoc;
    QLineEdit* TxtSoc;
    QComboBox* CmbTeh;
};

}  // namespace masters

class frmManopera : public masters::PriceHub {
    Q_OBJECT
public:
    explicit frmManopera(QWidget* parent = nullptr);
};
