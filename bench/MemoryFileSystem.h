#pragma once

#include <QHash>
#include <QStringList>
#include <cerrno>

#include "FileSystem.h"

// Folders held in memory: each lists the names put in it, as the disk would;
// nothing moves.
class MemoryFileSystem : public FileSystem {
  public:
    QHash<QString, QStringList> folders;
    std::optional<FileStat> Stat(const QString&) override { return std::nullopt; }
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override {
        auto it = folders.constFind(folder);
        if (it == folders.constEnd())
            return false;
        const FileStat stat;
        for (const QString& name : *it)
            visit(name, stat);
        return true;
    }
    int MoveNoReplace(const QString&, const QString&) override { return EPERM; }
};
