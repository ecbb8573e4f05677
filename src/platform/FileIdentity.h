#pragma once

#include <cstdint>

#include "FileEntry.h"

// Which item a path names: the same device and inode is the same file. A
// file system hands a freed inode number to the next new file at once, so an
// item born after `seenAt`, or at another time than `birth`, is another one,
// whatever its number. Where the disk keeps no birth time (FUSE, NFS) the
// number tells even less: a share that numbers items by path gives a file
// moved into the name the listed one's number. There a file's size and
// modification time (its stamp) must be the same as well; a file edited in
// place is then another item too, which is the safe mistake.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;                   // 0: not known, nothing to compare
    std::int64_t seenAt = FileEntry::kNoTime;  // when the item was known to exist
    std::int64_t birth = FileEntry::kNoTime;   // when it was made, where the disk keeps that
    // The stamp, only of a file on a disk without birth times; kNoTime: none.
    std::int64_t modified = FileEntry::kNoTime;
    std::uint64_t size = 0;
    bool IsKnown() const { return inode != 0; }
    bool HasStamp() const { return modified != FileEntry::kNoTime; }
    // Device and inode alone: whether two identities may name one item.
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode;
    }
    // Whether the item found with these attributes is this one: the one check
    // every move of a listed item, an undo and a recovery make.
    // `found`, when given, brings the stamp of the item found (see Stamped).
    bool Accepts(std::uint64_t foundDevice, std::uint64_t foundInode, std::int64_t foundBirth,
                 const FileIdentity* found = nullptr) const {
        if (!IsKnown())
            return true;
        if (foundDevice != device || foundInode != inode)
            return false;
        if (foundBirth == FileEntry::kNoTime)
            return !HasStamp() || !found || !found->HasStamp() ||
                   (found->modified == modified && found->size == size);
        return (birth == FileEntry::kNoTime || foundBirth == birth) &&
               (seenAt == FileEntry::kNoTime || foundBirth <= seenAt);
    }
};

// `identity` with the stamp of a file found without a birth time.
inline FileIdentity Stamped(FileIdentity identity, bool isFolder, std::int64_t modified,
                            std::uint64_t size) {
    // A folder's time changes with every name made in it: our own moves too.
    if (!isFolder && identity.birth == FileEntry::kNoTime) {
        identity.modified = modified;
        identity.size = size;
    }
    return identity;
}

inline FileIdentity IdentityOf(const FileEntry& entry) {
    const FileIdentity identity{entry.device, entry.inode, entry.addedAt};
    // Adding reads the size and time of every file on a disk without births.
    if (!entry.detailed || entry.created != FileEntry::kNoTime)
        return identity;
    return Stamped(identity, entry.isFolder, entry.modified, entry.size);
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
    FileIdentity Identity() const {
        const FileIdentity found{device, inode, FileEntry::kNoTime, created};
        return detailed ? Stamped(found, isFolder, modified, size) : found;
    }
    bool Holds(const FileIdentity& item) const {
        const FileIdentity found = Identity();
        return item.IsKnown() && item.Accepts(device, inode, created, &found);
    }
};
