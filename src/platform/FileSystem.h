#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "FileEntry.h"

class SourceLookahead;

// Which item a path names: the same device and inode is the same file. A
// file system hands a freed inode number to the next new file at once, so an
// item born after `seenAt` is another one, whatever its number.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;                   // 0: not known, nothing to compare
    std::int64_t seenAt = FileEntry::kNoTime;  // when the item was known to exist
    bool IsKnown() const { return inode != 0; }
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode;
    }
    // False when `birth` (kNoTime: not kept) says the item came after it was seen.
    bool BornBefore(std::int64_t birth) const {
        return seenAt == FileEntry::kNoTime || birth == FileEntry::kNoTime || birth <= seenAt;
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
    FileIdentity Identity() const { return {device, inode}; }
};

// One move of a pass, as planned: the item `expected` at `from` is to be at `to`.
struct PlannedMove {
    QStringView from;
    QStringView to;
    FileIdentity expected;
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
    virtual int MoveListed(const QString& from, const QString& to, const FileIdentity& expected);

    // `path` with every symbolic link in its folder part resolved (the last
    // component is kept as it is), so that later moves can refuse links on
    // the way; the path unchanged when it cannot be resolved.
    virtual QString ResolveFolderPart(const QString& path) { return path; }

    // A pass over `count` moves begins; `moveAt` tells each one as planned
    // and may be asked from another thread while the pass runs. PassAt says
    // which move comes next (`asPlanned`: its source is the planned path).
    // EndPass comes before the moves' paths go away.
    virtual void BeginPass(int /*count*/, std::function<PlannedMove(int)> /*moveAt*/) {}
    virtual void PassAt(int /*index*/, bool /*asPlanned*/) {}
    virtual void EndPass() {}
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
    int MoveListed(const QString& from, const QString& to, const FileIdentity& expected) override;
    QString ResolveFolderPart(const QString& path) override;
    // The sources of a pass's next moves are checked on a second thread, so
    // that the pass itself mostly just renames.
    void BeginPass(int count, std::function<PlannedMove(int)> moveAt) override;
    void PassAt(int index, bool asPlanned) override;
    void EndPass() override;
    PosixFileSystem();
    ~PosixFileSystem() override;

  protected:
    // The system calls the move is built from; tests override them to inject
    // faults. Names are single components relative to the folder descriptors.
    virtual int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to);
    virtual int CopyAcrossDevices(int fromFolder, const char* from, int toFolder, const char* to);

  private:
    // The folder of the previous move stays open for the next one of the same
    // pass; see FolderFor().
    struct OpenFolder;
    // `keep`: an open folder still in use, never the one closed for this.
    OpenFolder* FolderFor(QStringView folder, int* error, const OpenFolder* keep = nullptr);
    void ForgetFolders();
    std::unique_ptr<OpenFolder> m_cached[2];
    std::unique_ptr<SourceLookahead> m_ahead;
};

// The process's one real file system.
FileSystem& SystemFileSystem();
