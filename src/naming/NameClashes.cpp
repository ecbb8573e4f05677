// Numbers for names that another row or an item on disk already has.
#include "NameClashes.h"

#include <unordered_map>

#include "AsciiCase.h"
#include "Columns.h"
#include "FileSystem.h"
#include "FoldedHash.h"
#include "FolderNames.h"
#include "ListControl.h"
#include "NameOps.h"
#include "PathPieces.h"
#include "Workspace.h"

namespace {

// path == folder + "/" + name, without joining them.
bool IsPathOf(const QString& path, const QString& folder, const QString& name) {
    return path.size() == folder.size() + 1 + name.size() && path[folder.size()] == u'/' &&
           QStringView(path).left(folder.size()) == folder &&
           QStringView(path).right(name.size()) == name;
}

// Targets (folder and name) as the duplicate-target mark compares them: A-Z folded.
class TargetSet {
  public:
    bool Contains(const QString& folder, const QString& name) const {
        const auto [first, last] = m_targets.equal_range(Key(folder, name));
        for (auto it = first; it != last; ++it)
            if (EqualsIgnoringAsciiCase(it->second.name, name) &&
                EqualsIgnoringAsciiCase(it->second.folder, folder))
                return true;
        return false;
    }
    void Insert(const QString& folder, const QString& name) {
        m_targets.emplace(Key(folder, name), Target{folder, name});
    }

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

}  // namespace

std::vector<int> NumberClashingNames(std::span<ClashRow> rows, FolderNames& disk,
                                     const std::function<void()>& tick) {
    const size_t n = rows.size();
    auto every = [&](size_t i) {
        if (tick && (i & 4095) == 0)
            tick();
    };
    TargetSet planned;  // every target as planned, none numbered yet
    QHash<QString, int> presentRow;
    presentRow.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i) {
        every(i);
        planned.Insert(rows[i].folder, rows[i].name);
        presentRow.insert(*rows[i].path, int(i));
    }
    auto changes = [&](int row) {
        return !IsPathOf(*rows[row].path, rows[row].folder, rows[row].name);
    };

    TargetSet taken;  // the targets of the rows gone by, as they now stand
    std::vector<int> numbered;
    const QString* listedFolder = nullptr;
    const NameSet* listed = nullptr;
    for (size_t i = 0; i < n; ++i) {
        every(i);
        ClashRow& row = rows[i];
        if (!listedFolder || *listedFolder != row.folder) {
            listedFolder = &row.folder;
            listed = disk.NamesIn(row.folder);
        }
        bool clash = taken.Contains(row.folder, row.name);
        if (!clash && changes(int(i)) && listed && listed->Contains(row.name)) {
            // The item there is in the way unless an earlier row moves it away.
            const int holder = presentRow.value(JoinPath(row.folder, row.name), -1);
            clash = holder < 0 || holder >= int(i) || !changes(holder);
        }
        if (clash && !row.name.isEmpty()) {
            const NameParts parts = SplitName(row.name, row.isFolder);
            for (qint64 k = 1;; ++k) {
                const QString candidate = parts.stem + u'_' + QString::number(k) + parts.extension;
                if (!planned.Contains(row.folder, candidate) &&
                    !taken.Contains(row.folder, candidate) &&
                    !(listed && listed->Contains(candidate))) {
                    row.name = candidate;
                    break;
                }
            }
            numbered.push_back(int(i));
        }
        taken.Insert(row.folder, row.name);
    }
    return numbered;
}

std::vector<int> NumberListClashes(Workspace& ws, FolderNames& disk) {
    ListControl& list = ws.list;
    const int n = list.GetItemCount();
    std::vector<ClashRow> rows(n);
    for (int i = 0; i < n; ++i) {
        const FileEntry& entry = *list.GetItemData(i);
        rows[i] = {list.GetItemText(i, ColFolder), list.GetItemText(i, ColNewName), &entry.path,
                   entry.isFolder};
    }
    std::vector<int> numbered = NumberClashingNames(rows, disk);
    list.SetRedraw(false);
    for (const int i : numbered)
        list.SetItemText(i, ColNewName, rows[i].name);
    list.SetRedraw(true);
    return numbered;
}

void OnNumberClashes(Workspace& ws) {
    FolderListingCache disk(ws.fs);
    NumberListClashes(ws, disk);
}
