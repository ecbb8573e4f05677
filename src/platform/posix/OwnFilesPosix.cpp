#include "OwnFiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "NativePath.h"

int MakePrivateFolder(const QString& folder) {
    const QByteArray path = EncodeNativePath(folder);
    for (qsizetype at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        const QByteArray part = path.left(at);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

void RemoveOwnFile(const QString& path) {
    ::unlink(EncodeNativePath(path).constData());
}

void RenameOwnFile(const QString& from, const QString& to) {
    ::rename(EncodeNativePath(from).constData(), EncodeNativePath(to).constData());
}
