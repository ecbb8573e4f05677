#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "FileEntry.h"

// Attributes, size and times of a path, as one statx call gives them.
struct FileStat {
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modified = FileEntry::kNoTime;
    std::int64_t created = FileEntry::kNoTime;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// The operating-system services the program uses on files. Virtual so tests
// can inject faults; PosixFileSystem is the real thing.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Examines a path without opening it and without following a final
    // symbolic link. No value when it cannot be examined.
    virtual std::optional<FileStat> Stat(const QString& path) = 0;

    // Calls `visit` for each item of a folder ("." and ".." left out), with the
    // item's name and its stat; symbolic links are reported as themselves.
    // False when the folder cannot be listed.
    virtual bool ListFolder(
        const QString& folder,
        const std::function<void(const QString& name, const FileStat&)>& visit) = 0;

    // Renames or moves `from` to `to`, never replacing anything at `to`.
    // Returns 0 on success, else an errno value.
    virtual int MoveNoReplace(const QString& from, const QString& to) = 0;
};

class PosixFileSystem : public FileSystem {
  public:
    std::optional<FileStat> Stat(const QString& path) override;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override;
    int MoveNoReplace(const QString& from, const QString& to) override;

  protected:
    // The system calls the move is built from; tests override them to inject faults.
    virtual int RenameNoReplace(const char* from, const char* to);
    virtual int CopyAcrossDevices(const char* from, const char* to);
};

// The process's one real file system.
FileSystem& SystemFileSystem();
