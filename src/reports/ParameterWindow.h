#pragma once
// What the three CRM report windows share: the company and year of the user's settings row, read
// once at load and kept by the window (the session's working company, year, agent and client are
// never changed here), the user's rights, the "Prospecti" tick with its label, option groups, the
// preview or print choice and the "OK" / "Sfârsit" buttons. "OK" sends a typed request and the
// window stays open for another run.

#include "crm/ClientRules.h"
#include "reports/CrmRequests.h"

#include <QDialog>

#include <initializer_list>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace reports {

class ParameterWindow : public QDialog {
    Q_OBJECT
public:
    const crm::Scope& scope() const { return scope_; }
    bool prospects() const;

public slots:
    virtual void cmdOK_Click() = 0;
    void cmdCANCEL_Click() { close(); }

protected:
    ParameterWindow(const char* name, const QString& caption, QWidget* parent);

    // The company and year of the user's settings row; without one, the working ones of the
    // session, read and left as they are.
    void loadScope();
    // The user's rights. Without a rights row he is told and takes the least rights.
    void loadAccess();
    // Whether the user may see only his own agents and their parties.
    bool ownAgentsOnly() const;
    // A list item of the report windows: the name, "   -   " and the code right-aligned in five.
    static QString pickItem(const QString& name, const QString& code);
    // The agents offered: the scope's, or only the user's own; the item data is the code.
    void fillAgents(QComboBox* box);
    // The agent codes the user holds in the scope.
    QStringList ownAgents() const;

    // A frame of option buttons named name_<index>.
    QGroupBox* optionGroup(const char* frame, const QString& caption, const char* name,
                           std::initializer_list<std::pair<int, QString>> options);
    QRadioButton* option(const char* name, int index) const;
    // A list box in a frame whose caption names it.
    QGroupBox* framed(const char* frame, const QString& caption, QWidget* box);
    // The tiny "Prospecti" box with its label; its label reads what a tick would list.
    QWidget* prospectsBox();
    // Frame2 with optafis: 1 "Afisare" (chosen), 2 "Listare".
    QGroupBox* presentation();
    QWidget* buttons();
    report::Destination destination() const;
    // Sends the request; the run itself tells the user whatever went wrong.
    void send(const report::Request& request);
    // The frame whose caption follows the tick: "Clienti" or "Prospecti".
    static QString partiesCaption(bool prospects);

    virtual void Check1_Click() = 0;

    crm::Scope scope_;
    std::optional<QString> access_;
    QCheckBox* Check1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCANCEL = nullptr;
};

}  // namespace reports
