#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "FileEntry.h"
#include "FileIdentity.h"

// One reading of a folder, taken just before the moves in it: the item each
// name bore (its inode, as the listing gave it) and the folder, opened
// without links, that those moves use. A move given the reading trusts a
// source name that still bears its listed item and checks the item once,
// after the move; any other source is looked at first, as without a
// reading. A move through it forgets its source name. One reading is used
// by one thread at a time.
class FolderReading {
  public:
    FolderReading(QString folder, int descriptor, std::uint64_t device);
    ~FolderReading();
    FolderReading(const FolderReading&) = delete;
    FolderReading& operator=(const FolderReading&) = delete;

    const QString& Folder() const { return m_folder; }
    int Descriptor() const { return m_descriptor; }
    std::uint64_t Device() const { return m_device; }
    // The item `name` (the platform's bytes) bore; 0: no item.
    std::uint64_t InodeOf(std::string_view name) const;
    // `name` now bears the item `inode`; 0: it bears none.
    void Set(std::string_view name, std::uint64_t inode);

  private:
    // Open addressing over a hash of each name: no name is kept. Two names
    // of one folder with one 64-bit hash would only let a move skip its
    // look before; the look after it still sees what moved.
    struct Slot {
        std::uint64_t hash = 0;   // 0: empty
        std::uint64_t inode = 0;  // 0: the name bears nothing now
    };
    Slot* Find(std::uint64_t hash);
    void Grow();
    QString m_folder;
    int m_descriptor;
    std::uint64_t m_device;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

// What a move of a listed item tells besides its outcome.
struct MoveNotes {
    // In: the reading of the folder, when both names lie in it.
    FolderReading* reading = nullptr;
    // The item moved, as its check just before the move found it; across
    // disks, the copy.
    FileIdentity item;
    // Across disks: called once the copy is whole under the target name,
    // before the source goes; false keeps the source and takes the copy away.
    std::function<bool(const FileIdentity& copy)> copyMade;
    // Across disks: the extended attributes (ACLs among them) the copy could
    // not keep; the move is made all the same, as `mv` makes it.
    QStringList unkeptAttributes;
    // Out: kChangedSinceAdded, and the item the move found under the source's
    // name was another one that could not go back (its name was taken
    // meanwhile): it is left at the target, and `item` is what it is.
    bool otherItemLeft = false;
};

// The operating-system services the program uses on files. Virtual so tests
// can inject faults; PosixFileSystem or WindowsFileSystem is the real thing.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Examines a path without opening it and without following a final
    // symbolic link. No value when it cannot be examined.
    virtual std::optional<FileStat> Stat(const QString& path) = 0;

    // Calls `visit` for each item of a folder ("." and ".." left out), with the
    // item's name and what the listing tells of it (type and identity; size
    // and times only where `detailed` says so); symbolic links are reported as
    // themselves. False when the folder cannot be listed.
    virtual bool ListFolder(
        const QString& folder,
        const std::function<void(const QString& name, const FileStat&)>& visit) = 0;

    // Examines the files `names` of `folder` as Stat does, from one opening
    // of the folder: on a share, one trip to its server for each file rather
    // than one for each folder on its way too. Calls `found(i, st)` for each
    // name that could be examined, in order, until it returns false. Safe to
    // call from several threads at once, each for folders of its own.
    virtual void ExamineFiles(const QString& folder, const std::vector<QStringView>& names,
                              const std::function<bool(size_t, const FileStat&)>& found);

    // Renames or moves `from` to `to`, never replacing anything at `to`.
    // Returns 0 on success, else an errno value.
    virtual int MoveNoReplace(const QString& from, const QString& to) = 0;

    // Reads a folder for the moves about to be made in it (see FolderReading);
    // none when it cannot be read, or where this file system offers none:
    // each move then looks at its source itself.
    virtual std::unique_ptr<FolderReading> ReadFolder(const QString&) { return nullptr; }

    // MoveNoReplace for a listed item: moves only while `from` is still the
    // item `expected` (when known), else kChangedSinceAdded and nothing moves.
    // With a reading (notes->reading), only what it leaves in doubt is looked
    // at before the move, and the item moved once after it: anything but the
    // listed item goes straight back. Through a reading, safe to call from
    // several threads at once, each with readings of its own folders.
    virtual int MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                           MoveNotes* notes = nullptr);

    // `path` with every symbolic link in its folder part resolved (the last
    // component is kept as it is, but for "." or "..": then the whole path is
    // the folder they name), so that later moves can refuse links on the way;
    // the path unchanged when it cannot be resolved.
    virtual QString ResolveFolderPart(const QString& path) { return path; }

    // A pass of moves is over: nothing the moves kept open for the next one
    // may go on holding a folder (or a disk the user is about to unmount).
    virtual void PassEnded() {}

    // Makes the folder `path` (its parent must exist). 0 or an errno value.
    virtual int MakeFolder(const QString& path);
    // Removes the folder `path` only while it is the item `identity` and
    // empty. 0 or an errno value (ENOTEMPTY when it holds anything).
    virtual int RemoveEmptyFolder(const QString& path, const FileIdentity& identity);
};

// The process's one real file system.
FileSystem& SystemFileSystem();

// The implementation this platform builds (posix/ or windows/).
#ifdef _WIN32
#include "WindowsFileSystem.h"
class WindowsFileSystem;
using PlatformFileSystem = WindowsFileSystem;
#else
#include "PosixFileSystem.h"
class PosixFileSystem;
using PlatformFileSystem = PosixFileSystem;
#endif
