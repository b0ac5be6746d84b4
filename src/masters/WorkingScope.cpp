/*
 * Sets the session's working company and year and serves the company box. loadWorkingScope has to
 * come first, because fillCompanyBox selects the entry that matches Societate_curenta.
 * chosenCompany then reads back the code stored with the selected entry.
 */
#include "masters/WorkingScope.h"

#include "core/Session.h"
#include "platform/Db.h"
#include "shell/SettingsRows.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>

namespace masters {

Companies loadWorkingScope(bool productionSide, const QString& defaultYear)
{
    using namespace Module1;
    Societate_curenta.clear();
    Ex_fin_curent = defaultYear.isEmpty() ? settingsrows::proposedYear(QDate::currentDate()) : defaultYear;
    Companies companies;
    // An error in the first query leaves the defaults set above. One in the second keeps the
    // company and year already read and returns the companies collected so far.
    try {
        db::Query row(productionSide ? QStringLiteral("SELECT societate, ex_fin FROM PSetari WHERE utiliz=?")
                                     : QStringLiteral("SELECT societate, ex_fin FROM RSetari WHERE utiliz=?"));
        if (row.exec({Utilizator_curent}).next()) {
            Societate_curenta = row.text(0).trimmed();
            Ex_fin_curent = row.text(1).trimmed();
        }
        db::Query list(QStringLiteral("SELECT societate, denumire FROM RSocietati ORDER BY denumire"));
        list.exec();
        while (list.next()) companies.emplace_back(list.text(0).trimmed(), list.text(1).trimmed());
    } catch (const db::DbError& e) {
        Afisare_eroare(e);
    }
    return companies;
}

void fillCompanyBox(QComboBox* box, const Companies& companies)
{
    box->clear();
    // Stays -1 when no code matches, which leaves the box without a choice and makes chosenCompany
    // return an empty string.
    int current = -1;
    for (const auto& [code, name] : companies) {
        if (code == Module1::Societate_curenta && current < 0) current = box->count();
        box->addItem(name, code);
    }
    box->setCurrentIndex(current);
}

QString chosenCompany(const QComboBox* box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

}  // namespace masters
