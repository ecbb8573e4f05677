#include "FileSystem.h"

#include "NativePath.h"
#include "PosixCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <functional>

FolderReading::FolderReading(QString folder, int descriptor, std::uint64_t device)
    : m_folder(std::move(folder)), m_descriptor(descriptor), m_device(device) {}

FolderReading::~FolderReading() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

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

// One opening of the folder and its entries read in large blocks: on a
// share, a few round trips for the whole folder.
std::unique_ptr<FolderReading> PosixFileSystem::ReadFolder(const QString& folder) {
    Fd at(OpenFolderWithoutLinks(EncodeNativePath(folder)));
    if (at.get() < 0)
        return nullptr;
    struct statx sx;
    if (::statx(at.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &sx) != 0)
        return nullptr;
    Fd entries(::openat(at.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (entries.get() < 0)
        return nullptr;
    auto reading = std::make_unique<FolderReading>(folder, at.release(), DeviceOf(sx));
    if (!ForEachDirectoryEntry(entries.get(), [&](const char* name, std::uint64_t inode,
                                                  unsigned char) { reading->Set(name, inode); }))
        return nullptr;
    return reading;
}
