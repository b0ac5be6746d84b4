#pragma once
// The reads the sheets' lookups are made of: a list of codes with their names, one number (a
// price) found by key, and a labour grid by number of colours.

#include "technologies/pricing/ColourGrids.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace technologies {

struct Named {
    QString code;
    QString name;
};

// Every row's first two columns, trimmed.
std::vector<Named> readNamed(QSqlDatabase conn, const QString& sql, const QVariantList& values = {});
// The first row's first column; nothing without a row.
std::optional<double> readNumber(QSqlDatabase conn, const QString& sql, const QVariantList& values);
// The rows of a grid by number of colours (`table`: cantitate, cul1 .. cul<columns>) of a company
// and year, in ascending quantity.
std::vector<pricing::ColourRow> readColourRows(QSqlDatabase conn, const QString& table, const QString& company,
                                               const QString& year, int columns);

}  // namespace technologies
