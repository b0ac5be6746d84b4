#pragma once
// The two reads the sheets' lookups are made of: a list of codes with their names, and one
// number (a price) found by key.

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

}  // namespace technologies
