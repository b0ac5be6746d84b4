/*
 * Runs the same save from several threads at once, and asks PostgreSQL whether a connection is
 * held up by a lock. Two semaphores give the threads a common start, and a mutex guards the
 * failures they share.
 */
#include "Stations.h"

#include "platform/Db.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <vector>

namespace testsupport {

QStringList atOnce(int stations, int saves, const std::function<void(QSqlDatabase conn, int station, int i)>& save)
{
    QStringList failures;
    QMutex guard;
    QSemaphore ready, go;
    std::vector<QThread*> threads;
    for (int s = 0; s < stations; ++s)
        threads.push_back(QThread::create([&, s] {
            const QString name = QStringLiteral("statia%1").arg(s);
            {
                // The block ends conn before removeDatabase, which needs the name to be out of
                // use.
                QSqlDatabase conn = db::openConnection(db::sessionSpec(), name);
                ready.release();
                go.acquire();
                for (int i = 0; i < saves; ++i) {
                    try {
                        save(conn, s, i);
                    } catch (const std::exception& e) {
                        const QMutexLocker lock(&guard);
                        failures << QString::fromUtf8(e.what());
                    }
                }
                conn.close();
            }
            QSqlDatabase::removeDatabase(name);
        }));
    for (QThread* t : threads) t->start();
    // With 3 stations this returns after the third has connected; release(3) then lets all of them
    // go.
    ready.acquire(stations);
    go.release(stations);
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    return failures;
}

bool someoneWaits(QSqlDatabase conn)
{
    // pg_locks covers the whole server, hence the narrowing to this database.
    db::Query q(conn, QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                     "WHERE NOT l.granted AND a.datname = current_database()"));
    return q.exec().next() && q.value(0).toInt() > 0;
}

}  // namespace testsupport
