#pragma once
// The README's examples as a reader pastes them: the commands of a fenced block, each with its
// continuation lines joined.

#include <QFile>
#include <QStringList>

namespace testsupport {

// The commands of the first example of the file `readme` in which one holds `containing`; empty
// when none does.
inline QStringList readmeExample(const QString& readme, const QString& containing)
{
    QFile f(readme);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList block;
    QString command;
    bool example = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.startsWith(QLatin1String("```"))) {
            example = !example;
            if (!example && !block.filter(containing).isEmpty()) return block;
            block.clear();
            continue;
        }
        if (!example) continue;
        command += line;
        if (command.endsWith('\\')) {
            command.chop(1);
            continue;
        }
        if (!command.trimmed().isEmpty()) block << command.trimmed();
        command.clear();
    }
    return {};
}

}  // namespace testsupport
