#include "FileCopy.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

int CreateTemporary(int folder, QByteArray* name) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%012llx",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        *name = QByteArray(".morvantix-") + suffix + ".part";
        const int fd =
            ::openat(folder, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int CopyData(int in, int out) {
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return errno;
        break;  // not offered between these file systems: plain read and write
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, n - done);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

namespace {
// A list or a value of extended attributes, asked for again while it grows
// between the two calls that read it.
template <typename Call>
bool ReadGrowing(std::vector<char>* buffer, Call call) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return false;
        buffer->resize(size_t(size));
        const ssize_t got = size == 0 ? 0 : call(buffer->data(), buffer->size());
        if (got >= 0) {
            buffer->resize(size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

constexpr char kAccessAcl[] = "system.posix_acl_access";
}  // namespace

void CopyAttributes(int in, int out, QStringList* unkept) {
    std::vector<char> names;
    if (!ReadGrowing(&names,
                     [in](char* list, size_t size) { return ::flistxattr(in, list, size); })) {
        if (errno != ENOTSUP)  // a disk that keeps none has none to lose
            unkept->push_back(QStringLiteral("(확장 속성 목록)"));
        return;
    }
    bool accessAcl = false;
    std::vector<char> value;
    for (size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        accessAcl = accessAcl || std::strcmp(name, kAccessAcl) == 0;
        const bool read = ReadGrowing(&value, [in, name](char* buffer, size_t size) {
            return ::fgetxattr(in, name, buffer, size);
        });
        if (!read && errno == ENODATA)
            continue;  // taken away meanwhile
        if (!read || ::fsetxattr(out, name, value.data(), value.size(), 0) != 0)
            unkept->push_back(QString::fromUtf8(name));
    }
    if (!accessAcl)
        ::fremovexattr(out, kAccessAcl);  // inherited from the new folder's default ACL
}
