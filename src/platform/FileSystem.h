#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "FileEntry.h"

// Which item a path names: the same device and inode is the same file. A
// file system hands a freed inode number to the next new file at once, so an
// item born after `seenAt`, or at another time than `birth`, is another one,
// whatever its number.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;                   // 0: not known, nothing to compare
    std::int64_t seenAt = FileEntry::kNoTime;  // when the item was known to exist
    std::int64_t birth = FileEntry::kNoTime;   // when it was made, where the disk keeps that
    bool IsKnown() const { return inode != 0; }
    // Device and inode alone: whether two identities may name one item.
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode;
    }
    // Whether the item found with these attributes is this one: the one check
    // every move of a listed item, an undo and a recovery make.
    bool Accepts(std::uint64_t foundDevice, std::uint64_t foundInode,
                 std::int64_t foundBirth) const {
        if (!IsKnown())
            return true;
        if (foundDevice != device || foundInode != inode)
            return false;
        if (foundBirth == FileEntry::kNoTime)
            return true;
        return (birth == FileEntry::kNoTime || foundBirth == birth) &&
               (seenAt == FileEntry::kNoTime || foundBirth <= seenAt);
    }
};

inline FileIdentity IdentityOf(const FileEntry& entry) {
    return {entry.device, entry.inode, entry.addedAt};
}

// The failure of a move whose source is no longer the item that was listed
// (replaced, or reached through a folder swapped for a link). Apart from
// every errno value.
inline constexpr int kChangedSinceAdded = 1 << 16;

// Attributes, size and times of a path, as one statx call gives them.
struct FileStat {
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modified = FileEntry::kNoTime;
    std::int64_t created = FileEntry::kNoTime;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // False when only the type and identity are known (a folder listing gives
    // no more); size and times then come from Stat when they are wanted.
    bool detailed = true;
    // The item as found: device, inode and birth.
    FileIdentity Identity() const { return {device, inode, FileEntry::kNoTime, created}; }
    bool Holds(const FileIdentity& item) const {
        return item.IsKnown() && item.Accepts(device, inode, created);
    }
};

// What a move of a listed item tells besides its outcome.
struct MoveNotes {
    // The item moved, as its check just before the move found it; across
    // disks, the copy.
    FileIdentity item;
    // Across disks: called once the copy is whole under the target name,
    // before the source goes; false keeps the source and takes the copy away.
    std::function<bool(const FileIdentity& copy)> copyMade;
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
    // item's name and what the listing tells of it (type and identity; size
    // and times only where `detailed` says so); symbolic links are reported as
    // themselves. False when the folder cannot be listed.
    virtual bool ListFolder(
        const QString& folder,
        const std::function<void(const QString& name, const FileStat&)>& visit) = 0;

    // Renames or moves `from` to `to`, never replacing anything at `to`.
    // Returns 0 on success, else an errno value.
    virtual int MoveNoReplace(const QString& from, const QString& to) = 0;

    // MoveNoReplace for a listed item: moves only while `from` is still the
    // item `expected` (when known), else kChangedSinceAdded and nothing moves.
    virtual int MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                           MoveNotes* notes = nullptr);

    // `path` with every symbolic link in its folder part resolved (the last
    // component is kept as it is), so that later moves can refuse links on
    // the way; the path unchanged when it cannot be resolved.
    virtual QString ResolveFolderPart(const QString& path) { return path; }
};

class PosixFileSystem : public FileSystem {
  public:
    std::optional<FileStat> Stat(const QString& path) override;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override;
    int MoveNoReplace(const QString& from, const QString& to) override;
    // Both folders are opened without following any symbolic link on the way,
    // the source is checked to be the expected item there, and the move is
    // made relative to the opened folders.
    int MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                   MoveNotes* notes = nullptr) override;
    QString ResolveFolderPart(const QString& path) override;
    PosixFileSystem();
    ~PosixFileSystem() override;

  protected:
    // The system calls the move is built from; tests override them to inject
    // faults. Names are single components relative to the folder descriptors.
    virtual int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to);
    // `notes` (may be null) hears of the copy before the source goes.
    virtual int CopyAcrossDevices(int fromFolder, const char* from, int toFolder, const char* to,
                                  MoveNotes* notes);

  private:
    // The folder of the previous move stays open for the next one of the same
    // pass; see FolderFor().
    struct OpenFolder;
    // `keep`: an open folder still in use, never the one closed for this.
    OpenFolder* FolderFor(QStringView folder, int* error, const OpenFolder* keep = nullptr);
    void ForgetFolders();
    std::unique_ptr<OpenFolder> m_cached[2];
};

// The process's one real file system.
FileSystem& SystemFileSystem();
