#include "MediaCache.h"

#include "FileStamp.h"
#include "MediaReader.h"

MediaCache::Record MediaCache::Get(const QString& path) {
    const MediaKind kind = MediaKindOf(path);
    if (kind == MediaKind::None) {
        static const Record none = std::make_shared<const MediaRecord>();
        return none;
    }
    FileStamp stamp;
    if (StampOfPath(path, &stamp)) {
        const Key key{stamp.device, stamp.inode, stamp.size, stamp.modified};
        const std::lock_guard lock(m_mutex);
        if (const auto it = m_records.find(key); it != m_records.end())
            return it->second;
    }
    MediaRead read = ReadMediaFile(path);
    ++m_parsed;
    auto record = std::make_shared<const MediaRecord>(std::move(read.record));
    if (read.opened) {
        // Kept under what the open file showed, so a file changed meanwhile is not mistaken.
        const std::lock_guard lock(m_mutex);
        m_records[Key{read.device, read.inode, read.size, read.modified}] = record;
    }
    return record;
}

void MediaCache::Clear() {
    const std::lock_guard lock(m_mutex);
    m_records.clear();
}

MediaCache& SharedMediaCache() {
    static MediaCache cache;
    return cache;
}
