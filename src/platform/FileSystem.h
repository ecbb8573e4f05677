#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "FileEntry.h"
#include "FileIdentity.h"

// What a move of a listed item tells besides its outcome.
struct MoveNotes {
    // The item moved, as its check just before the move found it; across
    // disks, the copy.
    FileIdentity item;
    // Across disks: called once the copy is whole under the target name,
    // before the source goes; false keeps the source and takes the copy away.
    std::function<bool(const FileIdentity& copy)> copyMade;
    // Across disks: the extended attributes (ACLs among them) the copy could
    // not keep; the move is made all the same, as `mv` makes it.
    QStringList unkeptAttributes;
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
    // pass; see OpenFolderOf().
    struct OpenFolder;
    // `inUse`: an open folder still wanted, never the one closed for this.
    OpenFolder* OpenFolderOf(QStringView folder, int* error, const OpenFolder* inUse = nullptr);
    void ForgetFolders();
    std::unique_ptr<OpenFolder> m_cached[2];
};

// The process's one real file system.
FileSystem& SystemFileSystem();
