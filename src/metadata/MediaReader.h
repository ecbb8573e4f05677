#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "MediaRecord.h"

// The kind a file's name says it is, by its extension (case ignored). Files
// of no kind are never opened.
MediaKind MediaKindOf(QStringView fileName);

// One file's record. The file is opened read only (and without touching its
// access time where the system allows) and only read; nothing here throws: a
// file that cannot be read or parsed gives a record without fields.
struct MediaRead {
    MediaRecord record;
    bool opened = false;  // false: gone, not a regular file, or unreadable
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0;  // ns since 1970, as the open file showed it
};
MediaRead ReadMediaFile(const QString& path);

// The same parsing over bytes in memory, for the fuzz target and tests;
// `extension` chooses the parser among those of `kind`.
MediaRecord ReadMediaBytes(MediaKind kind, QStringView extension, QByteArrayView bytes);
