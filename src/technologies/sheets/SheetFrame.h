#pragma once
// The frame every technology sheet shares: the procurement, supplementary and subcontracted
// labour, equipment and hours, the final prices, the toolbar and the two buttons, the save and
// delete protocol, the contact link and the execution-duration check. A technology adds its own
// part (SheetPart): its fields, its lookups and its prices. Offer or order is a parameter: one
// frame and one part make both sheets of a technology.
//
// The sheet works on the document the register handed over (SheetRequest): its key is the one
// source of every statement, whatever the register's boxes show. A stored row is shown as it was
// saved; prices are computed again only when the user changes what they come from.

#include "documents/SheetContract.h"
#include "technologies/sheets/SheetRows.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace technologies {

class Fields;

// What the frame offers the technology's own part.
class SheetHost {
public:
    virtual ~SheetHost() = default;
    // The company and year of the document shown.
    virtual const Scope& scope() const = 0;
    // The document shown, as the register handed it over.
    virtual const documents::SheetRequest& request() const = 0;
    // The technology the sheet is of.
    virtual const Technology& technology() const = 0;
    virtual documents::RegisterLink& link() = 0;
    // One of the part's prices changed: the final price follows.
    virtual void priceChanged() = 0;
    // A stored row is being shown: its prices stand as saved.
    virtual bool filling() const = 0;
    // The procured material's value as the block shows it (a term of the parts that procure).
    virtual double materialValue() const = 0;
    // The part's quantity changed: the procured material is valued again.
    virtual void quantityChanged() = 0;
    // The common block's costs as it shows them, and the computed price.
    struct BlockCosts {
        double procured = 0;       // the procured material's value
        double supplementary = 0;  // supplementary labour
        double mockup = 0;         // mock-up price
        double subcontracted = 0;  // subcontracted labour
    };
    virtual BlockCosts blockCosts() const = 0;
    virtual double computedPrice() const = 0;
    // What was procured no longer holds (pad printing's quantity changed): the block is unticked
    // and cleared.
    virtual void dropProcurement() = 0;
};

class SheetPart {
public:
    virtual ~SheetPart() = default;
    // The part's frame, with its controls named as the technology names them (the frame around
    // it takes its caption and name from the description).
    virtual QWidget* build(SheetHost& host, QWidget* parent) = 0;
    // Its lists, read from the tables each time the sheet shows a document; what the part keeps
    // over its resets starts again here, so nothing of the document shown before stays.
    virtual void load() = 0;
    // Its fields as for a row not stored yet (the client's terms are set apart).
    virtual void reset() = 0;
    virtual void startClient(const documents::ClientTerms& terms) = 0;
    virtual void show(const Record& stored) = 0;
    // Its number boxes that read as no number become "0".
    virtual void normalise() = 0;
    // Its columns of the row as stored values. Throws values::Refused naming the box.
    virtual Record row() const = 0;
    // Its terms of the computed price, in order; a discount comes negative.
    virtual std::vector<double> terms() const = 0;
    // The labour price the duration check weighs against the hours.
    virtual double labour() const = 0;
    // The title of a failed save's message; the digital sheets say the orders' on offers too.
    virtual QString saveFailedTitle(Side side) const
    {
        return side == Side::Offer ? QStringLiteral("CRM Actualizare oferte") : QStringLiteral("CRM Actualizare comenzi");
    }
    // The quantity the material procured for the job is valued by (square metres, pieces), for a
    // technology whose description procures; one that procures none keeps the block disabled.
    virtual double procuredQuantity() const { return 0; }
    // The computed and final prices were written (after any change they follow).
    virtual void priced() {}
    // The technology's further rows, written in the save's transaction (digital finishing).
    virtual FurtherRows furtherRows() const { return {}; }
    // Its field table, for a part whose fields stand in one; nullptr otherwise.
    virtual const Fields* fields() const { return nullptr; }
};

class SheetFrame : public documents::TechnologySheet, private SheetHost {
    Q_OBJECT
public:
    SheetFrame(Side side, const Technology& technology, documents::RegisterLink& link, std::unique_ptr<SheetPart> part,
               QWidget* parent = nullptr);
    ~SheetFrame() override;

    void present(const documents::SheetRequest& request) override;

    Side side() const { return side_; }
    const documents::SheetRequest& request() const override { return request_; }
    // True after a save that failed, until the next one starts: the sheet then stays open.
    bool Eroare_salvare() const { return failed_; }
    const QString& equipmentCode() const { return equipment_; }
    // The technology's own fields, as its part declares them (nullptr for a part without a table).
    const Fields* fields() const { return part_->fields(); }

public slots:
    void TbCom_ButtonClick(const QString& key);
    void CmdInit_Click();
    void CmdIesire_Click();
    void CmbEchip_Click();
    void Initializare_TEH_campuri_comune();
    void Calcul_TxtTehPretf();
    void CkTehMat_Click();
    void Calcul_TxtTehMatVal();
    void TxtTehMatPr_LostFocus();
    void Salvare();
    void Stergere();

private:
    // SheetHost
    const Scope& scope() const override { return scope_; }
    const Technology& technology() const override { return technology_; }
    documents::RegisterLink& link() override { return link_; }
    void priceChanged() override { Calcul_TxtTehPretf(); }
    bool filling() const override { return filling_; }
    double materialValue() const override;
    void quantityChanged() override { Calcul_TxtTehMatVal(); }
    void dropProcurement() override;
    BlockCosts blockCosts() const override;
    double computedPrice() const override;

    void build();
    QLineEdit* box(const QString& name) const;
    void subcontractedChanged();
    void normalise();
    Record commonRow() const;
    void showCommon(const Record& stored);
    bool durationAccepted();

    Side side_;
    const Technology& technology_;
    documents::RegisterLink& link_;
    std::unique_ptr<SheetPart> part_;
    documents::SheetRequest request_;
    ShownRows shown_;  // what the document held when shown or last written here
    Scope scope_;
    QString equipment_;
    double floor_ = 0;  // the user's agent's least mark-up on procured material
    bool filling_ = false;
    bool failed_ = false;

    QToolBar* TbCom = nullptr;
    QComboBox* CmbEchip = nullptr;
    QCheckBox* CkTehMat = nullptr;
};

}  // namespace technologies
