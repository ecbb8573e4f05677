#include "AddFiles.h"

#include <malloc.h>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "AsciiCase.h"
#include "Columns.h"
#include "CompareText.h"
#include "EntryDetails.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "ListControl.h"
#include "MessageName.h"
#include "NativePath.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Prompts.h"
#include "ViewFlags.h"
#include "Workspace.h"

namespace {

const QString kFolderQuestion =
    QStringLiteral("경로를 직접 추가려면 YES, 경로내 파일을 추가하려면 NO 선택.");

// The longest path the system takes, in bytes with its terminating zero.
constexpr qsizetype kMaxPathBytes = PATH_MAX;

struct Batch {
    Workspace& ws;
    ProgressTicker& ticker;
    int folderAnswer = -1;  // -1 not asked, 1 folders themselves, 0 their files, 2 cancelled
    std::vector<std::unique_ptr<FileEntry>> collected;  // in arrival order
    std::int64_t seen = 0;                              // items looked at, for progress
    // Everything collected existed when the batch began; an item born later is another.
    std::int64_t startedAt = FileEntry::Now();
    QStringList skipped;  // what could not be added, with the reason
    qsizetype skippedCount = 0;

    // False once the user asked to stop.
    bool Going() {
        ++seen;
        return ticker.Tick(seen, 0, [this] {
            return QStringLiteral("처리중... ") + GroupedCount(collected.size());
        });
    }
    void Skip(const QString& path, const QString& reason) {
        if (skipped.size() < 20)
            skipped.push_back(QStringLiteral("%1 (%2)").arg(MessageName(path), reason));
        ++skippedCount;
    }
};

void Collect(Batch& batch, const QString& path, const FileStat& st, bool isFolder) {
    if (NativeLength(path) >= kMaxPathBytes) {
        batch.Skip(path, QStringLiteral("경로가 너무 김"));
        return;
    }
    auto entry = std::make_unique<FileEntry>();
    entry->path = path;
    entry->isFolder = isFolder;
    entry->device = st.device;
    entry->inode = st.inode;
    entry->addedAt = batch.startedAt;
    entry->detailed = st.detailed;
    if (st.detailed) {
        entry->size = st.size;
        entry->modified = st.modified;
        entry->created = st.created;
    }
    batch.collected.push_back(std::move(entry));
}

// Every file below `folder`, at every depth. Symbolic links are entries of
// their own and never followed, so a link cannot lead the walk in circles.
void CollectFolderContents(Batch& batch, const QString& folder) {
    struct Item {
        QString path;
        FileStat st;
    };
    std::vector<Item> items;
    const QString prefix = folder.endsWith(kPathSeparator) ? folder : folder + kPathSeparator;
    // A huge folder takes a while to list: the window keeps answering, and a
    // stop asked for meanwhile ends the walk once the listing is through.
    bool going = true;
    const bool listed =
        batch.ws.fs.ListFolder(folder, [&](const QString& name, const FileStat& st) {
            if (going)
                going = batch.Going();
            if (going)
                items.push_back({JoinedExactly(prefix, name), st});
        });
    if (!listed)
        batch.Skip(folder, QStringLiteral("폴더를 읽을 수 없음"));
    for (Item& item : items) {
        if (!batch.Going())
            return;
        if (item.st.isFolder)
            CollectFolderContents(batch, item.path);
        else
            Collect(batch, item.path, item.st, false);
        item.path = QString();  // the entry holds its own copy; keep memory flat
    }
}

void AddPath(Batch& batch, const QString& path, const FileStat& st) {
    if (st.isFolder) {
        if (batch.folderAnswer == -1) {
            const int answer = batch.ws.prompts.MessageBox(kFolderQuestion, Buttons::YesNo, path);
            batch.folderAnswer = answer == IDCANCEL ? 2 : answer == IDNO ? 0 : 1;
        }
        if (batch.folderAnswer == 2)
            return;  // Esc: the whole batch is off
        if (batch.folderAnswer == 0) {
            CollectFolderContents(batch, path);
            return;
        }
    }
    Collect(batch, path, st, st.isFolder);
}

// Paths are taken as given, less trailing separators; relative paths name
// nothing the user can see in the list and are left out.
QString NormalizedPath(QString path) {
    while (path.size() > 1 && path.endsWith(kPathSeparator))
        path.chop(1);
    return path.startsWith(kPathSeparator) ? path : QString();
}

// True when every entry lies in one folder, as when a folder's files are added.
bool AllInOneFolder(const std::vector<std::unique_ptr<FileEntry>>& entries) {
    if (entries.empty())
        return true;
    const QString& first = entries.front()->path;
    const QStringView folder = QStringView(first).left(first.lastIndexOf(kPathSeparator) + 1);
    return std::all_of(entries.begin(), entries.end(), [&](const auto& entry) {
        const QString& path = entry->path;
        return path.lastIndexOf(kPathSeparator) + 1 == folder.size() && path.startsWith(folder);
    });
}

// The text a path is keyed by: the name alone when every path of the batch
// lies in the one folder (the folder is then the same leading text of each,
// and the collation weighs a text's characters in turn, level by level, so
// the paths order as their names do), else the whole path.
QStringView KeyedText(const FileEntry& entry, qsizetype nameStart) {
    return QStringView(entry.path).mid(nameStart);
}

// Keys for entries [from, to), counted as they are made.
void MakeKeys(const std::vector<std::unique_ptr<FileEntry>>& entries, std::size_t from,
              std::size_t to, qsizetype nameStart, TextSortKeys& keys,
              std::atomic<std::int64_t>& keyed, ProgressTicker* ticker = nullptr,
              const std::function<QString()>& label = {}) {
    keys.Reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        keys.Add(KeyedText(*entries[i], nameStart));
        keyed.fetch_add(1, std::memory_order_relaxed);
        if (ticker)
            ticker->Tick(keyed.load(std::memory_order_relaxed), std::int64_t(entries.size()),
                         label);
    }
}

// Full-path order by CompareText; among equal paths the later arrival first.
// One key per full path: keys of the folder and of the name apart would not
// give the same order, as the separator itself sorts among the other marks
// ("/a b/y" comes before "/a/x", yet "/a" before "/a b") and case and accents
// of a folder weigh less than the letters of the names after it.
//
// Both threads make keys, a half each; the sort then runs on the worker while
// this thread keeps the window answering through the progress. The keys lie
// in a few large blocks, given back whole once the batch is sorted.
void SortBatch(std::vector<std::unique_ptr<FileEntry>>& entries, Progress* progress) {
    ProgressTicker ticker(progress, /*stoppable=*/false);
    std::reverse(entries.begin(), entries.end());
    const auto n = static_cast<std::int64_t>(entries.size());
    const qsizetype nameStart = AllInOneFolder(entries) && !entries.empty()
                                    ? entries.front()->path.lastIndexOf(kPathSeparator) + 1
                                    : 0;
    std::atomic<std::int64_t> keyed{0};
    const std::function<QString()> label = [&] {
        const std::int64_t done = keyed.load(std::memory_order_relaxed);
        return done < n ? QStringLiteral("정렬 준비중... ") + GroupedCount(done)
                        : QStringLiteral("정렬 중...");
    };
    auto waitFor = [&](std::future<void>& work) {
        while (work.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            ticker.Poll(keyed.load(std::memory_order_relaxed), n, label);
        work.get();
    };

    const std::size_t half = entries.size() / 2;
    TextSortKeys keys, laterKeys;
    auto firstHalf =
        std::async(std::launch::async, [&] { MakeKeys(entries, 0, half, nameStart, keys, keyed); });
    MakeKeys(entries, half, entries.size(), nameStart, laterKeys, keyed, &ticker, label);
    waitFor(firstHalf);

    std::vector<std::uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    auto sorting = std::async(std::launch::async, [&] {
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const bool aFirst = a < half, bFirst = b < half;
            return TextSortKeys::Compare(aFirst ? keys : laterKeys, aFirst ? a : a - half,
                                         bFirst ? keys : laterKeys, bFirst ? b : b - half) < 0;
        });
    });
    waitFor(sorting);

    std::vector<std::unique_ptr<FileEntry>> sorted;
    sorted.reserve(entries.size());
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(entries[i]));
    entries.swap(sorted);
}

}  // namespace

namespace {

// A given path that names an item: its path with the links of its folder
// part resolved (renames later refuse links on the way), and what it is.
struct Found {
    QString path;
    FileStat st;
};

// The last part of a path, less trailing separators.
QStringView LastPart(const QString& path) {
    return QStringView(path).mid(path.lastIndexOf(kPathSeparator) + 1);
}

std::optional<Found> Find(Workspace& ws, const QString& given) {
    const QString path = NormalizedPath(given);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<FileStat> st = ws.fs.Stat(path);
    if (!st)
        return std::nullopt;
    // "dir/." and "dir/.." are the folders they name, never entries called
    // "." or ".." that a rename would then try to move.
    Found found{ws.fs.ResolveFolderPart(path), *st};
    const QStringView last = LastPart(found.path);
    if (last == u"." || last == u"..")
        return std::nullopt;
    return found;
}

// True when `folder` is `base` or a folder above it. Both are whole paths
// with their links resolved, so that the text tells.
bool HoldsBase(const QString& folder, const QString& base) {
    if ((folder.size() == 1 && folder[0] == kPathSeparator) || folder == base)
        return true;
    return base.startsWith(folder) && base.size() > folder.size() &&
           base[folder.size()] == kPathSeparator;
}

// A line of a path list as written (less its line end), else trimmed; a
// relative one lies below rules.relativeTo when that is given. `*reason`
// says why a line that names something is not taken.
std::optional<Found> FindLine(Workspace& ws, QString line, const PathLineRules& rules,
                              QString* reason) {
    if (!rules.exact && line.endsWith(u'\r'))
        line.chop(1);
    const auto placed = [&](const QString& text) {
        if (text.startsWith(kPathSeparator) || rules.relativeTo.isEmpty() || text.isEmpty())
            return text;
        return rules.relativeTo.endsWith(kPathSeparator) ? rules.relativeTo + text
                                                         : rules.relativeTo + kPathSeparator + text;
    };
    std::optional<Found> found = Find(ws, placed(line));
    if (!found && !rules.exact) {
        const QString trimmed = line.trimmed();
        if (trimmed != line)
            found = Find(ws, placed(trimmed));
    }
    // A list read against a working folder never adds that folder or one
    // above it: a line gone wrong would take in every file below.
    if (found && found->st.isFolder && !rules.relativeTo.isEmpty() &&
        HoldsBase(found->path, rules.relativeTo)) {
        *reason = QStringLiteral("작업 폴더나 그 위의 폴더");
        return std::nullopt;
    }
    return found;
}

void ShowSkipped(Workspace& ws, const Batch& batch) {
    if (batch.skippedCount == 0)
        return;
    QString text = QStringLiteral("다음 항목은 추가하지 못했습니다.\n") + batch.skipped.join(u'\n');
    if (batch.skippedCount > batch.skipped.size())
        text += QStringLiteral("\n... 외 %1개")
                    .arg(GroupedCount(batch.skippedCount - batch.skipped.size()));
    ws.prompts.MessageBox(text, Buttons::Ok);
}

// Size and times of the collected entries, when a shown column needs them.
void ReadDetailsIfShown(Workspace& ws, Batch& batch) {
    if (!TestFlagBit(ws.ViewFlags, ColSize) && !TestFlagBit(ws.ViewFlags, ColModified) &&
        !TestFlagBit(ws.ViewFlags, ColCreated))
        return;
    const auto total = static_cast<std::int64_t>(batch.collected.size());
    std::int64_t done = 0;
    for (auto& entry : batch.collected) {
        ReadEntryDetails(ws.fs, *entry);
        batch.ticker.Tick(++done, total, [&] {
            return QStringLiteral("파일 정보 읽는 중... %1 / %2")
                .arg(GroupedCount(done), GroupedCount(total));
        });
    }
}

// The paths of a batch, one at a time: false when there are no more; else
// `*found` tells what the path `*given` names, if anything, and `*reason`
// may say why it is not taken. An empty `*given` is a blank line: no path.
using PathSource =
    std::function<bool(QString* given, std::optional<Found>* found, QString* reason)>;

// `count`: how many paths come, -1 when not known beforehand. `nameMissing`:
// paths that name nothing are reported with the others not added.
void AddFound(Workspace& ws, int count, const PathSource& next, bool nameMissing) {
    ProgressTicker ticker(ws.progress);
    Batch batch{ws, ticker};
    SetStatusText(ws, QStringLiteral("처리중..."));

    // Paths already in the list are not added again (A-Z case ignored). A
    // few paths dropped on a long list are looked for row by row; many are
    // looked up in a set of the listed paths, made once.
    const int rows = ws.list.GetItemCount();
    std::optional<QSet<QString>> listedSet;
    const auto alreadyListed = [&](const QString& path) {
        if (count >= 0 && count <= 16) {
            for (int r = 0; r < rows; ++r) {
                if (EqualsIgnoringAsciiCase(ws.list.GetItemData(r)->path, path))
                    return true;
                ticker.Tick(r, rows, [] { return QStringLiteral("처리중..."); });
            }
            return false;
        }
        if (!listedSet) {
            listedSet.emplace();
            listedSet->reserve(rows);
            for (int r = 0; r < rows; ++r) {
                listedSet->insert(FoldAsciiCase(ws.list.GetItemData(r)->path));
                ticker.Tick(r, rows, [] { return QStringLiteral("처리중..."); });
            }
        }
        return listedSet->contains(FoldAsciiCase(path));
    };

    QString given, reason;
    std::optional<Found> found;
    while (batch.Going() && next(&given, &found, &reason)) {
        if (!found) {
            if (nameMissing && !given.isEmpty())
                batch.Skip(given, reason.isEmpty() ? QStringLiteral("찾을 수 없음") : reason);
            reason.clear();
            continue;
        }
        if (rows > 0 && alreadyListed(found->path))
            continue;
        AddPath(batch, found->path, found->st);
    }
    SetStatusText(ws, QString());
    if (ticker.Stopped() || batch.folderAnswer == 2)
        return;  // stopped or cancelled: what was collected goes, the list stays as it was

    ReadDetailsIfShown(ws, batch);
    SortBatch(batch.collected, ws.progress);
    ws.list.ReserveRows(ws.list.GetItemCount() + static_cast<int>(batch.collected.size()));
    ws.list.SetRedraw(false);
    const auto total = static_cast<std::int64_t>(batch.collected.size());
    std::int64_t done = 0;
    for (auto& entry : batch.collected) {
        AppendEntryRow(ws, std::move(entry));
        ticker.Tick(++done, total,
                    [&] { return QStringLiteral("처리중... ") + GroupedCount(done); });
    }
    // Showing a million rows to the view takes a moment of its own.
    ticker.Poll(done, total, [&] { return QStringLiteral("처리중... ") + GroupedCount(done); });
    ws.list.SetRedraw(true);
    if (total > 0)
        UpdateItemCount(ws, ws.list.GetItemCount());
    ShowSkipped(ws, batch);
    // The listing's passing texts left holes between the rows' memory; the
    // pages they free go back to the system rather than stay with us.
    std::vector<std::unique_ptr<FileEntry>>().swap(batch.collected);
    if (total >= 10000)
        ::malloc_trim(0);
}

}  // namespace

void AddBatch(Workspace& ws, const QStringList& paths, std::vector<qsizetype>* missing) {
    qsizetype i = 0;
    const auto next = [&](QString* given, std::optional<Found>* found, QString*) {
        if (i == paths.size())
            return false;
        *given = paths[i++];
        *found = Find(ws, *given);
        if (!*found && missing)
            missing->push_back(i - 1);
        return true;
    };
    AddFound(ws, paths.size(), next, false);
}

void AddPathLines(Workspace& ws, const std::function<bool(QString*)>& nextLine,
                  const PathLineRules& rules, const QStringList& paths,
                  std::vector<qsizetype>* missing) {
    qsizetype i = 0;
    const auto next = [&](QString* given, std::optional<Found>* found, QString* reason) {
        if (i < paths.size()) {
            *given = paths[i++];
            *found = Find(ws, *given);
            if (!*found && missing)
                missing->push_back(i - 1);
            return true;
        }
        if (!nextLine(given))
            return false;
        if (given->isEmpty()) {
            *found = std::nullopt;  // a blank line, left out
            return true;
        }
        *found = FindLine(ws, *given, rules, reason);
        if (!*found && !rules.exact && given->endsWith(u'\r'))
            given->chop(1);  // named without its line end
        return true;
    };
    AddFound(ws, -1, next, true);
}

void OnAddFiles(Workspace& ws) {
    const std::optional<QStringList> files = ws.prompts.OpenFiles(
        QStringLiteral("이름 붙일 파일 불러오기"), QStringLiteral("All Files (*)"), true);
    if (!files)
        return;
    AddBatch(ws, *files);
}
