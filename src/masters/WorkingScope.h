#pragma once
// The working company and year a register opens on, and the company box that changes the company.

#include <QString>

#include <utility>
#include <vector>

class QComboBox;

namespace masters {

using Companies = std::vector<std::pair<QString, QString>>;  // code, name; by name

// Sets the session's company and year from the user's settings row (production side: PSetari),
// and returns the companies to offer. Without a row: no company, and defaultYear or, when that is
// empty, the year a first settings row proposes. A database error is shown and leaves the defaults.
Companies loadWorkingScope(bool productionSide, const QString& defaultYear = {});

// Fills the box with the companies and chooses the session's working one (none when absent).
void fillCompanyBox(QComboBox* box, const Companies& companies);

// The code of the company chosen in the box: its own entry, not a lookup by a name that two
// companies may share.
QString chosenCompany(const QComboBox* box);

}  // namespace masters
