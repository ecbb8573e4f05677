#include "FileSystem.h"

// The table of a folder reading; the reading itself is each platform's.

#include <algorithm>
#include <functional>

namespace {
std::uint64_t NameHash(std::string_view name) {
    const std::uint64_t hash = std::hash<std::string_view>{}(name);
    return hash ? hash : 1;  // 0 marks an empty slot
}
}  // namespace

FolderReading::Slot* FolderReading::Find(std::uint64_t hash) {
    if (m_slots.empty())
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.hash == hash || slot.hash == 0)
            return &slot;
    }
}

void FolderReading::Grow() {
    std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
    old.swap(m_slots);
    for (const Slot& slot : old)
        if (slot.hash)
            *Find(slot.hash) = slot;
}

std::uint64_t FolderReading::InodeOf(std::string_view name) const {
    const Slot* slot = const_cast<FolderReading*>(this)->Find(NameHash(name));
    return slot && slot->hash ? slot->inode : 0;
}

void FolderReading::Set(std::string_view name, std::uint64_t inode) {
    const std::uint64_t hash = NameHash(name);
    if ((m_used + 1) * 2 > m_slots.size())
        Grow();
    Slot* slot = Find(hash);
    if (slot->hash == 0) {
        if (inode == 0)
            return;
        slot->hash = hash;
        ++m_used;
    }
    slot->inode = inode;
}
