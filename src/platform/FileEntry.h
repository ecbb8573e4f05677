#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <limits>

// One file or folder in the list. The row that holds it owns it.
struct FileEntry {
    // Times are nanoseconds since 1970-01-01 UTC; kNoTime when the file system keeps none.
    static constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();
    // The wall clock in the same unit, as file systems stamp births with it.
    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    QString path;  // full path on disk (see NativePath.h); the authority for every disk operation
    // The item the user added: a file put in its place later is another item.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;         // 0: not known
    std::int64_t addedAt = kNoTime;  // when the item was last known to be this one
    std::int64_t created = kNoTime;
    std::int64_t modified = kNoTime;
    std::uint64_t size = 0;
    bool isFolder = false;
    // False until size and times were read; adding reads only what a folder
    // listing gives, the rest comes when a column or a sort wants it.
    bool detailed = true;
    // The last name template found a field missing in this item's file: the
    // row shows the hint "정보 없음" until its names are restored.
    bool lacksInfo = false;
    // The last name template planned folders below the item's own folder
    // ("2024/05"): the planned folder goes back with its names.
    bool folderFromTemplate = false;
};
