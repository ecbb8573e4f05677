#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class FileSystem;

// The hash the marking gives a name: FNV-1a over its UTF-16 units, case
// folded (FoldedHash::FoldUnit), so that it serves both exact and case-folded
// comparisons.
std::uint64_t FoldedNameHash(QStringView name);

// Whether the disk takes two names or paths for one: exactly as they are, or
// without regard to case under Windows' rules.
bool SameOnDisk(QStringView a, QStringView b);
// A key that meets every spelling SameOnDisk takes for one.
QString DiskKey(const QString& text);

// The names of one folder, found by FoldedNameHash without hashing them again.
// Only hashes are kept, 16 bytes a name where the texts would cost a hundred:
// a name matches when both its folded hash and an exact one agree (under
// Windows' rules the exact one is of the folded text, as Windows compares
// names). Two names
// agree in both about once in 10^38 pairs; were they to, a row would show as
// aiming at a name the folder has, a hint only, as applying asks the disk.
class NameSet {
  public:
    void Insert(QStringView name);
    bool Contains(std::uint64_t hash, QStringView name) const;
    bool Contains(QStringView name) const { return Contains(FoldedNameHash(name), name); }
    qsizetype size() const { return m_count; }

  private:
    struct Slot {
        std::uint64_t folded = 0;  // FoldedNameHash | 1; 0 marks a free slot
        std::uint64_t exact = 0;
    };
    static std::uint64_t ExactHash(QStringView name);
    void Grow();
    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};

// The names present in a folder as the disk has them; nullptr when the
// folder cannot be listed. Asked once per run of rows sharing a folder.
class FolderNames {
  public:
    virtual ~FolderNames() = default;
    virtual const NameSet* NamesIn(const QString& folder) = 0;
    // The folders about to be asked for, each once: a cache may list them now.
    virtual void ListAhead(const std::vector<QString>& folders) { (void)folders; }
};

// The names of each folder as one listing gave them, kept until Clear: the
// disk is read once per folder, however often the plan is marked again.
class FolderListingCache : public FolderNames {
  public:
    explicit FolderListingCache(FileSystem& fs) : m_fs(fs) {}
    const NameSet* NamesIn(const QString& folder) override;
    // Where listing a folder is slow (a share: the first listing tells), the
    // folders not yet listed are listed side by side, each on one worker.
    void ListAhead(const std::vector<QString>& folders) override;
    // Forgets every listing; the next marking reads the disk again.
    void Clear() { m_listings.clear(); }
    int Listed() const { return int(m_listings.size()); }
    // A whole listing of `folder` (the text rows hold as their folder) made
    // elsewhere in this run, kept as if this cache had made it.
    void Keep(const QString& folder, NameSet names) { m_listings.insert(folder, std::move(names)); }
    // Called now and then while a large folder is listed.
    std::function<void()> tick;

  private:
    FileSystem& m_fs;
    QHash<QString, std::optional<NameSet>> m_listings;
};
