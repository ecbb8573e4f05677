#pragma once

#include <QString>
#include <QStringView>
#include <chrono>

#include "FileSystem.h"

// The file system on Windows: items opened without following reparse
// points, their identity from the volume serial, the file ID and the
// creation time, and MoveFileExW without MOVEFILE_REPLACE_EXISTING. There is
// no folder reading (ReadFolder gives none): each move looks at its item
// just before and just after.
class WindowsFileSystem : public FileSystem {
  public:
    std::optional<FileStat> Stat(const QString& path) override;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override;
    int MoveNoReplace(const QString& from, const QString& to) override;
    // Both folders must be reached without a reparse point on the way, the
    // source is checked to be the expected item just before the move and
    // the item moved just after it.
    int MoveListed(const QString& from, const QString& to, const FileIdentity& expected,
                   MoveNotes* notes = nullptr) override;
    QString ResolveFolderPart(const QString& path) override;
    void PassEnded() override { m_checked = {}; }

  protected:
    // The calls the move is built from; tests override them to inject
    // faults. Whole paths; 0 or an errno value.
    virtual int MoveFileNoReplace(const QString& from, const QString& to);
    // `notes` (may be null) hears of the copy before the source goes.
    virtual int CopyAcrossVolumes(const QString& from, const QString& to, MoveNotes* notes);

  private:
    // 0 when no component of `folder` is a reparse point, else an errno
    // value (ELOOP for a reparse point). The last folder found so stays
    // trusted for a moment, within one pass over the rows.
    int CheckFolderWithoutReparsePoints(QStringView folder);
    // A case-only rename, through a unique name beside it.
    int MoveChangingCase(const QString& from, const QString& to);
    struct CheckedFolder {
        QString path;
        std::chrono::steady_clock::time_point at;
    };
    CheckedFolder m_checked;
};
