#include "MediaCache.h"

#include <sys/stat.h>
#include <QFile>

#include "MediaReader.h"

MediaCache::Record MediaCache::Get(const QString& path) {
    const MediaKind kind = MediaKindOf(path);
    if (kind == MediaKind::None) {
        static const Record none = std::make_shared<const MediaRecord>();
        return none;
    }
    struct stat st {};
    const bool known = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (known) {
        const Key key{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                      std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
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
