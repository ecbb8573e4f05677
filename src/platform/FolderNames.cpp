#include <QHash>
#include <QSet>
#include <algorithm>
#include <chrono>

#include "FileSystem.h"
#include "FoldedHash.h"
#include "FolderNames.h"
#include "FolderWorkers.h"
#include "WindowsNames.h"

// The names of a folder as hashes only, and the listings kept per folder; see FolderNames.h.

std::uint64_t FoldedNameHash(QStringView name) {
    return FoldedHash::Of(name);
}

bool SameOnDisk(QStringView a, QStringView b) {
    return WindowsNames::InForce() ? FoldedHash::SameFolded(a, b) : a == b;
}

QString DiskKey(const QString& text) {
    return WindowsNames::InForce() ? FoldedHash::FoldedText(text) : text;
}

std::uint64_t NameSet::ExactHash(QStringView name) {
    constexpr size_t kSeed = size_t(0x9E3779B97F4A7C15ULL);
    if (WindowsNames::InForce())
        return std::uint64_t(qHash(FoldedHash::FoldedText(name), kSeed));
    return std::uint64_t(qHash(name, kSeed));
}

void NameSet::Insert(QStringView name) {
    // At most half full, so that a probe ends soon.
    if (size_t(m_count + 1) * 2 > m_slots.size())
        Grow();
    const Slot slot{FoldedNameHash(name) | 1, ExactHash(name)};
    const size_t mask = m_slots.size() - 1;
    for (size_t at = FoldedHash::Mix(slot.folded) & mask;; at = (at + 1) & mask) {
        Slot& held = m_slots[at];
        if (held.folded == slot.folded && held.exact == slot.exact)
            return;  // listed twice
        if (held.folded == 0) {
            held = slot;
            ++m_count;
            return;
        }
    }
}

bool NameSet::Contains(std::uint64_t hash, QStringView name) const {
    if (m_slots.empty())
        return false;
    const std::uint64_t folded = hash | 1;
    std::uint64_t exact = 0;
    bool exactKnown = false;  // made only when a folded hash matches
    const size_t mask = m_slots.size() - 1;
    for (size_t at = FoldedHash::Mix(folded) & mask;; at = (at + 1) & mask) {
        const Slot& held = m_slots[at];
        if (held.folded == 0)
            return false;
        if (held.folded != folded)
            continue;
        if (!exactKnown) {
            exact = ExactHash(name);
            exactKnown = true;
        }
        if (held.exact == exact)
            return true;
    }
}

void NameSet::Grow() {
    std::vector<Slot> old(std::max<size_t>(16, m_slots.size() * 2));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.folded == 0)
            continue;
        size_t at = FoldedHash::Mix(slot.folded) & mask;
        while (m_slots[at].folded != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

namespace {

// The names `folder` holds; none when it cannot be listed. `tick`, when
// given, is called now and then while a large folder is listed.
std::optional<NameSet> ListNames(FileSystem& fs, const QString& folder,
                                 const std::function<void()>& tick) {
    NameSet names;
    // Only the names: what else a listing gives is not for this.
    const bool listed = fs.ListFolder(folder.isEmpty() ? QStringLiteral("/") : folder,
                                      [&](const QString& name, const FileStat&) {
                                          if (tick && (names.size() & 4095) == 0)
                                              tick();
                                          names.Insert(name);
                                      });
    return listed ? std::optional(std::move(names)) : std::nullopt;
}

}  // namespace

const NameSet* FolderListingCache::NamesIn(const QString& folder) {
    auto it = m_listings.find(folder);
    if (it == m_listings.end())
        it = m_listings.insert(folder, ListNames(m_fs, folder, tick));
    return it->has_value() ? &**it : nullptr;
}

void FolderListingCache::ListAhead(const std::vector<QString>& folders) {
    std::vector<QString> wanted;
    QSet<QString> seen;
    for (const QString& folder : folders)
        if (!m_listings.contains(folder) && !seen.contains(folder)) {
            seen.insert(folder);
            wanted.push_back(folder);
        }
    if (wanted.size() < 2)
        return;
    // A local disk lists a name in well under a microsecond; a share takes a
    // round trip for the folder and for every hundred names or so.
    const auto start = std::chrono::steady_clock::now();
    const NameSet* first = NamesIn(wanted[0]);
    const auto names = std::chrono::microseconds(first ? first->size() : 0);
    if (std::chrono::steady_clock::now() - start - names < kSlowTrip)
        return;
    std::vector<std::optional<NameSet>> listings(wanted.size() - 1);
    EachFolderOnAWorker(
        int(listings.size()),
        [&](int k, std::atomic<bool>&) { listings[k] = ListNames(m_fs, wanted[k + 1], {}); },
        [this] {
            if (tick)
                tick();
            return true;
        },
        std::chrono::milliseconds(50));
    for (size_t k = 0; k < listings.size(); ++k)
        m_listings.insert(wanted[k + 1], std::move(listings[k]));
}
