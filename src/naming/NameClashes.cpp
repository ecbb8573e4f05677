// Numbers for names that another row or an item on disk already has.
#include "NameClashes.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <unordered_map>

#include "Columns.h"
#include "FileSystem.h"
#include "FoldedHash.h"
#include "FolderNames.h"
#include "ListControl.h"
#include "NameOps.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Workspace.h"

namespace {

// path == folder + "/" + name, without joining them.
bool IsPathOf(const QString& path, const QString& folder, const QString& name) {
    return path.size() == folder.size() + 1 + name.size() && path[folder.size()] == u'/' &&
           QStringView(path).left(folder.size()) == folder &&
           QStringView(path).right(name.size()) == name;
}

// Texts joined so that no two lists of texts give one key: each with its length first.
void AddKeyPart(QString& key, QStringView part) {
    key += QString::number(part.size());
    key += u':';
    key += part;
}

// Targets (folder and name) as the duplicate-target mark compares them: case folded.
class TargetSet {
  public:
    bool Contains(const QString& folder, const QString& name) const {
        const auto [first, last] = m_targets.equal_range(Key(folder, name));
        for (auto it = first; it != last; ++it)
            if (FoldedHash::SameFolded(it->second.name, name) &&
                FoldedHash::SameFolded(it->second.folder, folder))
                return true;
        return false;
    }
    void Insert(const QString& folder, const QString& name) {
        m_targets.emplace(Key(folder, name), Target{folder, name});
    }
    void Reserve(size_t count) { m_targets.reserve(count); }

  private:
    struct Target {
        QString folder, name;
    };
    static std::uint64_t Key(const QString& folder, const QString& name) {
        return FoldedHash::Mix(FoldedNameHash(folder) * 0x9E3779B97F4A7C15ULL ^
                               FoldedNameHash(name));
    }
    std::unordered_multimap<std::uint64_t, Target> m_targets;
};

// The names on disk of the folder asked last; asked again when the folder
// changes, as a listing may move when the next folder is listed.
class DiskNames {
  public:
    explicit DiskNames(FolderNames& disk) : m_disk(disk) {}
    bool Has(const QString& folder, const QString& name) {
        if (!m_folder || *m_folder != folder) {
            m_folder = &folder;
            m_names = m_disk.NamesIn(folder);
        }
        return m_names && m_names->Contains(name);
    }

  private:
    FolderNames& m_disk;
    const QString* m_folder = nullptr;
    const NameSet* m_names = nullptr;
};

// Each pair's rows linked in order: `next` of a row is the pair's following
// row, -1 after its last; `follows` marks every row but a pair's first.
struct PairLinks {
    std::vector<int> next;
    std::vector<bool> follows;
};

PairLinks LinkPairs(std::span<const ClashRow> rows, const std::function<void(size_t)>& every) {
    PairLinks links{std::vector<int>(rows.size(), -1), std::vector<bool>(rows.size(), false)};
    struct Ends {
        int first, last;
    };
    std::unordered_map<int, Ends> pairs;
    for (size_t i = 0; i < rows.size(); ++i) {
        every(i);
        const ClashRow& row = rows[i];
        if (row.pair < 0 || row.isFolder)
            continue;
        const auto [it, added] = pairs.try_emplace(row.pair, Ends{int(i), int(i)});
        if (added)
            continue;
        // A row whose name another of its pair has (case folded) can never
        // share a number with it: it is numbered alone.
        bool sameName = false;
        for (int m = it->second.first; m >= 0 && !sameName; m = links.next[m])
            sameName = FoldedHash::SameFolded(rows[m].name, row.name) &&
                       FoldedHash::SameFolded(rows[m].folder, row.folder);
        if (sameName)
            continue;
        links.next[it->second.last] = int(i);
        links.follows[i] = true;
        it->second.last = int(i);
    }
    return links;
}

// The numbering, a pair at a time in the order of their first rows.
class ClashNumbering {
  public:
    ClashNumbering(std::span<ClashRow> rows, FolderNames& disk) : m_rows(rows), m_disk(disk) {
        m_planned.Reserve(rows.size());
        m_taken.Reserve(rows.size());
        m_done.assign(rows.size(), false);
    }

    // Every row's target as planned.
    void Plan(size_t i) { m_planned.Insert(m_rows[i].folder, m_rows[i].name); }

    // The pair's rows as they come (a row alone is a pair of one).
    void Number(const std::vector<int>& pair, std::vector<int>& numbered) {
        if (std::any_of(pair.begin(), pair.end(), [&](int row) { return Clashes(row); }))
            NumberTogether(pair, numbered);
        for (const int row : pair) {
            m_taken.Insert(m_rows[row].folder, m_rows[row].name);
            m_done[row] = true;
        }
    }

  private:
    bool Changes(int row) const {
        return !IsPathOf(*m_rows[row].path, m_rows[row].folder, m_rows[row].name);
    }

    bool Clashes(int i) {
        const ClashRow& row = m_rows[i];
        if (m_taken.Contains(row.folder, row.name))
            return true;
        if (!Changes(i) || !m_disk.Has(row.folder, row.name))
            return false;
        // The item there is in the way unless an earlier row, its name
        // settled, moves it away first; where the disk ignores case, the name
        // found may be the row's own, changing case alone.
        const QString target = JoinPath(row.folder, row.name);
        if (SameOnDisk(*row.path, target))
            return false;
        const int holder = PresentRow(target);
        return holder < 0 || holder >= i || !m_done[holder] || !Changes(holder);
    }

    // The row whose item is now at `path` as the disk compares paths, -1 for
    // none; the rows' present paths are gathered the first time a target is
    // found on disk.
    int PresentRow(const QString& path) {
        if (m_presentRow.isEmpty()) {
            m_presentRow.reserve(qsizetype(m_rows.size()));
            for (size_t i = 0; i < m_rows.size(); ++i)
                m_presentRow.insert(DiskKey(*m_rows[i].path), int(i));
        }
        return m_presentRow.value(DiskKey(path), -1);
    }

    bool Free(const QString& folder, const QString& name) {
        return !m_planned.Contains(folder, name) && !m_taken.Contains(folder, name) &&
               !m_disk.Has(folder, name);
    }

    // Every number below a cursor is taken for what it stands for: one
    // row's folder, stem and extension, or a pair's rows all together. What
    // is taken stays taken, so the next search starts there, and a thousand
    // rows of one name cost a thousand looks, not half a million.
    qint64& Cursor(const QString& key) { return m_cursors.try_emplace(key, 1).first->second; }

    void NumberTogether(const std::vector<int>& pair, std::vector<int>& numbered) {
        struct Member {
            int row;
            NameParts parts;
            qint64* cursor;
        };
        std::vector<Member> members;
        QStringList keys;
        for (const int row : pair) {
            const ClashRow& r = m_rows[row];
            if (r.name.isEmpty())
                continue;  // an empty name is a problem no number mends
            NameParts parts = SplitName(r.name, r.isFolder);
            QString key;
            AddKeyPart(key, r.folder);
            AddKeyPart(key, parts.stem);
            AddKeyPart(key, parts.extension);
            members.push_back({row, std::move(parts), &Cursor(key)});
            keys.push_back(key);
        }
        if (members.empty())
            return;
        qint64* together = nullptr;
        if (members.size() > 1) {
            keys.sort();
            together = &Cursor(keys.join(QString()));
        }
        qint64 k = together ? *together : 1;
        for (const Member& m : members)
            k = std::max(k, *m.cursor);
        std::vector<QString> candidates(members.size());
        for (;; ++k) {
            bool free = true;
            for (size_t j = 0; j < members.size() && free; ++j) {
                const Member& m = members[j];
                const ClashRow& row = m_rows[m.row];
                candidates[j] = m.parts.stem + u'_' + QString::number(k) + m.parts.extension;
                free = Free(row.folder, candidates[j]);
                if (!free && *m.cursor == k)
                    ++*m.cursor;
            }
            if (free)
                break;
        }
        if (together)
            *together = k + 1;
        for (size_t j = 0; j < members.size(); ++j) {
            if (*members[j].cursor == k)
                ++*members[j].cursor;
            m_rows[members[j].row].name = std::move(candidates[j]);
            numbered.push_back(members[j].row);
        }
    }

    std::span<ClashRow> m_rows;
    DiskNames m_disk;
    TargetSet m_planned;  // every target as planned, none numbered yet
    TargetSet m_taken;    // the targets of the rows gone by, as they now stand
    QHash<QString, int> m_presentRow;
    std::vector<bool> m_done;                       // the row's name is settled
    std::unordered_map<QString, qint64> m_cursors;  // its values stay put as it grows
};

}  // namespace

std::vector<int> NumberClashingNames(std::span<ClashRow> rows, FolderNames& disk,
                                     const std::function<void()>& tick) {
    const size_t n = rows.size();
    const std::function<void(size_t)> every = [&](size_t i) {
        if (tick && (i & 4095) == 0)
            tick();
    };
    ClashNumbering numbering(rows, disk);
    for (size_t i = 0; i < n; ++i) {
        every(i);
        numbering.Plan(i);
    }
    const PairLinks links = LinkPairs(rows, every);
    std::vector<int> numbered, pair;
    for (size_t i = 0; i < n; ++i) {
        every(i);
        if (links.follows[i])
            continue;  // numbered with its pair's first row
        pair.clear();
        for (int row = int(i); row >= 0; row = links.next[row])
            pair.push_back(row);
        numbering.Number(pair, numbered);
    }
    std::sort(numbered.begin(), numbered.end());
    return numbered;
}

void PairRowsMovingTogether(std::span<ClashRow> rows, const std::function<void()>& tick) {
    QHash<QString, int> firstRow;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (tick && (i & 4095) == 0)
            tick();
        ClashRow& row = rows[i];
        if (row.isFolder)
            continue;
        QString key;
        AddKeyPart(key, PathFolder(*row.path));
        AddKeyPart(key, PathStem(*row.path, false));
        AddKeyPart(key, row.folder);
        AddKeyPart(key, SplitName(row.name, false).stem);
        auto it = firstRow.constFind(key);
        if (it == firstRow.cend())
            it = firstRow.insert(key, int(i));
        row.pair = *it;
    }
}

std::vector<int> NumberListClashes(Workspace& ws, FolderNames& disk) {
    // A long list takes a moment; the window keeps answering meanwhile.
    ProgressTicker ticker(ws.progress, /*stoppable=*/false);
    const std::function<void()> tick = [&] {
        ticker.Poll(0, 0, [] { return QStringLiteral("겹치는 이름에 번호 붙이는 중..."); });
    };
    ListControl& list = ws.list;
    const int n = list.GetItemCount();
    std::vector<ClashRow> rows(n);
    for (int i = 0; i < n; ++i) {
        if ((i & 4095) == 0)
            tick();
        const FileEntry& entry = *list.GetItemData(i);
        rows[i] = {list.GetItemText(i, ColFolder), list.GetItemText(i, ColNewName), &entry.path,
                   entry.isFolder};
    }
    PairRowsMovingTogether(rows, tick);
    std::vector<int> numbered = NumberClashingNames(rows, disk, tick);
    list.SetRedraw(false);
    for (size_t j = 0; j < numbered.size(); ++j) {
        if ((j & 4095) == 0)
            tick();
        list.SetItemText(numbered[j], ColNewName, rows[numbered[j]].name);
    }
    list.SetRedraw(true);
    return numbered;
}

void OnNumberClashes(Workspace& ws) {
    FolderListingCache disk(ws.fs);
    NumberListClashes(ws, disk);
}
