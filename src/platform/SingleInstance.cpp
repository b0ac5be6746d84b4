#include "platform/SingleInstance.h"

#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& key)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    paths::makeOwnerOnlyFolder(dir);
    lock_ = std::make_unique<QLockFile>(dir + '/' + key + QStringLiteral(".lock"));
    // A copy that crashed leaves its file behind; QLockFile sees that its process is gone.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return lock_->tryLock(0);
}
