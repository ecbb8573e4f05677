#pragma once

#include <QString>
#include <cstdint>

// What tells one state of a file from another for a cache of what it holds:
// the item (device and inode; volume serial and file index on Windows), its
// size and its modification time.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0;  // ns since 1970
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what `path` names, a link followed; false when nothing can be
// looked at there. (Made beside ReadOnlyFile, which reads stamps the same way.)
bool StampOfPath(const QString& path, FileStamp* stamp);
