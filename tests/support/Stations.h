#pragma once
// Several workstations saving at the same moment: each on a connection of its own, all let go
// together once every one is connected, each running its saves one after another.

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace testsupport {

// Runs `save(conn, station, i)` for i = 0 .. saves - 1 on each of `stations` workstations at once
// and returns what went wrong, one entry per failed save (the exception's words). A failed save
// does not end its workstation's run.
QStringList atOnce(int stations, int saves, const std::function<void(QSqlDatabase conn, int station, int i)>& save);

// On a server: a connection of this connection's database waits for a lock another one holds. The
// locks, unlike another login's wait event, are shown to every login.
bool someoneWaits(QSqlDatabase conn);

}  // namespace testsupport
