#pragma once

#include <QFile>
#include <cstdint>

#include "FileSystem.h"
#include "TestDir.h"

// Makes files in `d` until one is born after `moment` by the disk's own
// clock, which is coarser than the program's: the event after which a new
// file's birth tells it from one made before. The last one stays (as
// "clock-probe"), holding its inode number. False when the disk keeps no
// birth times.
inline bool WaitUntilTheDiskStampsBirthsAfter(TestDir& d, std::int64_t moment) {
    for (;;) {
        const QString probe = d.File(QStringLiteral("clock-probe"), "");
        const std::optional<FileStat> st = SystemFileSystem().Stat(probe);
        if (!st || st->created == FileEntry::kNoTime)
            return false;
        if (st->created > moment)
            return true;
        QFile::remove(probe);
    }
}
