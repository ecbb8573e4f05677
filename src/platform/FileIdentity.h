#pragma once

#include <cstdint>

#include "FileEntry.h"

// Which item a path names: the same device and inode is the same file. A
// file system hands a freed inode number to the next new file at once, so an
// item born after `seenAt`, or at another time than `birth`, is another one,
// whatever its number.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;                   // 0: not known, nothing to compare
    std::int64_t seenAt = FileEntry::kNoTime;  // when the item was known to exist
    std::int64_t birth = FileEntry::kNoTime;   // when it was made, where the disk keeps that
    bool IsKnown() const { return inode != 0; }
    // Device and inode alone: whether two identities may name one item.
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode;
    }
    // Whether the item found with these attributes is this one: the one check
    // every move of a listed item, an undo and a recovery make.
    bool Accepts(std::uint64_t foundDevice, std::uint64_t foundInode,
                 std::int64_t foundBirth) const {
        if (!IsKnown())
            return true;
        if (foundDevice != device || foundInode != inode)
            return false;
        if (foundBirth == FileEntry::kNoTime)
            return true;
        return (birth == FileEntry::kNoTime || foundBirth == birth) &&
               (seenAt == FileEntry::kNoTime || foundBirth <= seenAt);
    }
};

inline FileIdentity IdentityOf(const FileEntry& entry) {
    return {entry.device, entry.inode, entry.addedAt};
}

// The failure of a move whose source is no longer the item that was listed
// (replaced, or reached through a folder swapped for a link). Apart from
// every errno value.
inline constexpr int kChangedSinceAdded = 1 << 16;

// Attributes, size and times of a path, as one statx call gives them.
struct FileStat {
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modified = FileEntry::kNoTime;
    std::int64_t created = FileEntry::kNoTime;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // False when only the type and identity are known (a folder listing gives
    // no more); size and times then come from Stat when they are wanted.
    bool detailed = true;
    // The item as found: device, inode and birth.
    FileIdentity Identity() const { return {device, inode, FileEntry::kNoTime, created}; }
    bool Holds(const FileIdentity& item) const {
        return item.IsKnown() && item.Accepts(device, inode, created);
    }
};
