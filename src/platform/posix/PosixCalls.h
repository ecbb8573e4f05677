#pragma once

#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <cstdint>
#include <functional>

#include "FileIdentity.h"

// Small pieces of the system interface that more than one part of our file
// system layer builds on.

inline std::int64_t Nanoseconds(const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline std::uint64_t DeviceOf(const struct statx& sx) {
    return (static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
}

// Opens a folder for use as the base of *at calls, refusing any symbolic
// link on the way (ELOOP). -1 with errno set when it cannot.
int OpenFolderWithoutLinks(const QByteArray& folder);

// Examines `name` in the open folder `folder` without following a link: 0
// when it is the item `expected` (anything, when not known), with its type
// bits in `*mode` and what it is in `*found`; kChangedSinceAdded when another
// item bears the name; else the errno value.
int CheckListedItem(int folder, const char* name, const FileIdentity& expected, unsigned* mode,
                    FileIdentity* found);

// The identity of an open file.
FileIdentity IdentityOfOpenFile(int fd);

// The file-status fields every look at an item asks for.
constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_INO;
// What the program keeps of a statx answer.
FileStat FromStatx(const struct statx& sx);

// Calls `visit` with each entry of the open folder `fd` ("." and ".." left out)
// as the directory listing gives it: name, inode and type (a DT_ value). The
// entries are read straight from the descriptor, in large blocks: on a share,
// a stream of the folder costs a few round trips. False when it cannot be read.
bool ForEachDirectoryEntry(
    int fd,
    const std::function<void(const char* name, std::uint64_t inode, unsigned char type)>& visit);

// A descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

  private:
    int m_fd;
};
