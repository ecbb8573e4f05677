#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "MediaRecord.h"

// The records read so far, each kept for the item it was read from: the same
// file (device and inode), the same size and modified time. A second template
// over the same files reads nothing again; a changed file is read anew. Safe
// to use from many threads at once.
class MediaCache {
  public:
    using Record = std::shared_ptr<const MediaRecord>;

    // The record of the file at `path`: kept, or read now. A file of no
    // media kind is neither looked at nor opened.
    Record Get(const QString& path);
    // How many files were parsed (not found kept) since this cache was made.
    int Parsed() const { return m_parsed.load(); }
    void Clear();

  private:
    struct Key {
        std::uint64_t device, inode, size;
        std::int64_t modified;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()(k.inode * 0x9E3779B97F4A7C15ULL ^ k.device ^
                                              (k.size << 20) ^ std::uint64_t(k.modified));
        }
    };
    std::mutex m_mutex;
    std::unordered_map<Key, Record, KeyHash> m_records;
    std::atomic<int> m_parsed{0};
};

// The cache the window and its commands share: one per process, like the files it describes.
MediaCache& SharedMediaCache();
