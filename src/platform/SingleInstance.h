#pragma once
// Refuses a second copy of a program for the same desktop user.

#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstance {
public:
    explicit SingleInstance(const QString& key);
    // True when no other copy holds the lock; the lock is kept for this object's lifetime.
    bool acquire();
private:
    std::unique_ptr<QLockFile> lock_;
};
