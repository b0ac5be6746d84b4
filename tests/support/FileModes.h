#pragma once
// What a test needs to see the modes the program gives its files and folders (Unix only).

#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/stat.h>

namespace testsupport {

// The most open umask there is: what is owner-only then is so by the program's own doing.
class OpenUmask {
public:
    OpenUmask() : old_(::umask(0)) {}
    ~OpenUmask() { ::umask(old_); }
    OpenUmask(const OpenUmask&) = delete;
    OpenUmask& operator=(const OpenUmask&) = delete;

private:
    mode_t old_;
};

// "600", "700"..., or "missing".
inline QString modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("missing");
    return QString::number(st.st_mode & 0777, 8);
}

}  // namespace testsupport
#endif
