#pragma once

#include <QString>
#include <QStringView>
#include <memory>

#include "FileSystem.h"

// The file system on Linux: statx, folders opened without links, and
// renameat2(RENAME_NOREPLACE) relative to them.
class PosixFileSystem : public FileSystem {
  public:
    std::optional<FileStat> Stat(const QString& path) override;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override;
    // Each file looked at from the folder's descriptor.
    void ExamineFiles(const QString& folder, const std::vector<QStringView>& names,
                      const std::function<bool(size_t, const FileStat&)>& found) override;
    int MoveNoReplace(const QString& from, const QString& to) override;
    // Both folders are opened without following any symbolic link on the way,
    // the source is checked to be the expected item there, and the move is
    // made relative to the opened folders.
    int MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                   MoveNotes* notes = nullptr) override;
    std::unique_ptr<FolderReading> ReadFolder(const QString& folder) override;
    QString ResolveFolderPart(const QString& path) override;
    int RemoveEmptyFolder(const QString& path, const FileIdentity& identity) override;
    void PassEnded() override { ForgetFolders(); }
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
