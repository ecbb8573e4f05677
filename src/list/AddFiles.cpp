#include "AddFiles.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "AsciiCase.h"
#include "BatchOrder.h"
#include "Columns.h"
#include "EntryDetails.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "FolderNames.h"
#include "FolderWorkers.h"
#include "FreedMemory.h"
#include "GivenPaths.h"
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
    // Files whose identity wants their size and time (see
    // CollectFolderContents), folder by folder, examined after the walk.
    struct Unexamined {
        QString folder;
        qsizetype nameStart;  // where each file's name starts in its path
        std::vector<FileEntry*> files;
    };
    std::vector<Unexamined> unexamined;
    QHash<QString, size_t> unexaminedAt;  // one place for each folder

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

// The entry made; none when the path cannot be added.
FileEntry* Collect(Batch& batch, const QString& path, const FileStat& st, bool isFolder) {
    // No unit takes more than three bytes: most paths need no count.
    if (path.size() * 3 >= kMaxPathBytes && NativeLength(path) >= kMaxPathBytes) {
        batch.Skip(path, QStringLiteral("경로가 너무 김"));
        return nullptr;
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
    return batch.collected.back().get();
}

// Every file below `folder`, at every depth. Symbolic links are entries of
// their own and never followed, so a link cannot lead the walk in circles.
// `folderStat`: the folder as examined. On a disk that keeps no birth time
// a file's identity needs its size and time (see FileIdentity), which the
// listing does not give: each file is examined, once, after the walk
// (ExamineWaitingFiles); elsewhere none is.
void CollectFolderContents(Batch& batch, const QString& folder, const FileStat& folderStat) {
    const bool examineFiles = folderStat.detailed && folderStat.created == FileEntry::kNoTime;
    struct Item {
        QString path;
        FileStat st;
    };
    std::vector<Item> items;
    const QString prefix = folder.endsWith(kPathSeparator) ? folder : folder + kPathSeparator;
    // Every name, where the marks that follow take this listing as theirs.
    FolderListingCache* const keep = batch.ws.keptListings;
    NameSet names;
    // A huge folder takes a while to list: the window keeps answering, and a
    // stop asked for meanwhile ends the walk once the listing is through.
    bool going = true;
    const bool listed =
        batch.ws.fs.ListFolder(folder, [&](const QString& name, const FileStat& st) {
            if (keep)
                names.Insert(name);
            if (going)
                going = batch.Going();
            if (going)
                items.push_back({JoinedExactly(prefix, name), st});
        });
    if (!listed)
        batch.Skip(folder, QStringLiteral("폴더를 읽을 수 없음"));
    else if (keep)
        keep->Keep(prefix.chopped(1), std::move(names));  // the rows' folder text
    for (Item& item : items) {
        if (!batch.Going())
            return;
        if (item.st.isFolder) {
            CollectFolderContents(batch, item.path, item.st);
        } else if (FileEntry* entry = Collect(batch, item.path, item.st, false);
                   entry && examineFiles && !item.st.detailed) {
            const auto at = batch.unexaminedAt.constFind(folder);
            if (at == batch.unexaminedAt.constEnd()) {
                batch.unexaminedAt.insert(folder, batch.unexamined.size());
                batch.unexamined.push_back({folder, prefix.size(), {entry}});
            } else {
                batch.unexamined[*at].files.push_back(entry);
            }
        }
        item.path = QString();  // the entry holds its own copy; keep memory flat
    }
}

// The size and time of each file CollectFolderContents left waiting for
// them. A folder's files are examined from one opening of it, on one
// thread. Where a look takes a share's round trip (the first few looks
// tell), the folders go side by side, each on a worker of its own.
void ExamineWaitingFiles(Batch& batch) {
    std::int64_t total = 0;
    for (const Batch::Unexamined& folder : batch.unexamined)
        total += static_cast<std::int64_t>(folder.files.size());
    std::atomic<std::int64_t> done{0};
    const auto text = [&] {
        return QStringLiteral("파일 정보 읽는 중... %1 / %2")
            .arg(GroupedCount(done.load()), GroupedCount(total));
    };
    // Files [first, end) of `folder`, while `going()` says so.
    const auto examine = [&](Batch::Unexamined& folder, size_t first, size_t end,
                             const std::function<bool()>& going) {
        std::vector<QStringView> names;
        names.reserve(end - first);
        for (size_t k = first; k < end; ++k)
            names.push_back(QStringView(folder.files[k]->path).mid(folder.nameStart));
        batch.ws.fs.ExamineFiles(folder.folder, names, [&](size_t i, const FileStat& st) {
            FileEntry& entry = *folder.files[first + i];
            // Another item at the name now tells nothing of the one listed.
            if (st.device == entry.device && st.inode == entry.inode && !st.isFolder) {
                entry.detailed = true;
                entry.size = st.size;
                entry.modified = st.modified;
                entry.created = st.created;
            }
            ++done;
            return going();
        });
    };
    const auto tick = [&] { return batch.ticker.Tick(done, total, text); };

    // The first looks, timed, on this thread; the rest from file `from` of
    // folder `folder` on.
    constexpr size_t kProbeFiles = 8;
    std::vector<Batch::Unexamined>& folders = batch.unexamined;
    size_t folder = 0, from = 0, probed = 0;
    const auto start = std::chrono::steady_clock::now();
    while (folder < folders.size() && probed < kProbeFiles) {
        from = std::min(folders[folder].files.size(), kProbeFiles - probed);
        examine(folders[folder], 0, from, tick);
        probed += from;
        if (from < folders[folder].files.size())
            break;
        ++folder;
        from = 0;
    }
    if (folder == folders.size() || batch.ticker.Stopped())
        return;
    const bool slow = (std::chrono::steady_clock::now() - start) / probed >= kSlowTrip;
    if (!slow || folders.size() - folder == 1) {
        for (; folder < folders.size() && !batch.ticker.Stopped(); ++folder, from = 0)
            examine(folders[folder], from, folders[folder].files.size(), tick);
        return;
    }
    const int count = static_cast<int>(folders.size() - folder);
    const auto interval = std::chrono::milliseconds(
        std::max(1, batch.ws.progress ? batch.ws.progress->IntervalMs() : 50));
    EachFolderOnAWorker(
        count,
        [&](int k, std::atomic<bool>& stop) {
            Batch::Unexamined& f = folders[folder + k];
            examine(f, k == 0 ? from : 0, f.files.size(), [&] { return !stop; });
        },
        [&] { return batch.ticker.Poll(done, total, text); }, interval);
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
            CollectFolderContents(batch, path, st);
            return;
        }
    }
    Collect(batch, path, st, st.isFolder);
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
    std::function<bool(QString* given, std::optional<GivenItem>* found, QString* reason)>;

// `count`: how many paths come, -1 when not known beforehand. `nameMissing`:
// paths that name nothing are reported with the others not added.
void AddFound(Workspace& ws, int count, const PathSource& next, bool nameMissing,
              AddedOrder order) {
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
    std::optional<GivenItem> found;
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
    if (!ticker.Stopped() && batch.folderAnswer != 2)
        ExamineWaitingFiles(batch);
    SetStatusText(ws, QString());
    if (ticker.Stopped() || batch.folderAnswer == 2)
        return;  // stopped or cancelled: what was collected goes, the list stays as it was

    ReadDetailsIfShown(ws, batch);
    if (order == AddedOrder::Sorted)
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
        GiveFreedMemoryBack();
}

}  // namespace

void AddBatch(Workspace& ws, const QStringList& paths, std::vector<qsizetype>* missing,
              AddedOrder order) {
    qsizetype i = 0;
    const auto next = [&](QString* given, std::optional<GivenItem>* found, QString*) {
        if (i == paths.size())
            return false;
        *given = paths[i++];
        *found = FindGiven(ws, *given);
        if (!*found && missing)
            missing->push_back(i - 1);
        return true;
    };
    AddFound(ws, paths.size(), next, false, order);
}

void AddPathLines(Workspace& ws, const std::function<bool(QString*)>& nextLine,
                  const PathLineRules& rules, const QStringList& paths,
                  std::vector<qsizetype>* missing, AddedOrder order) {
    qsizetype i = 0;
    const auto next = [&](QString* given, std::optional<GivenItem>* found, QString* reason) {
        if (i < paths.size()) {
            *given = paths[i++];
            *found = FindGiven(ws, *given);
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
        *found = FindGivenLine(ws, *given, rules, reason);
        if (!*found && !rules.exact && given->endsWith(u'\r'))
            given->chop(1);  // named without its line end
        return true;
    };
    AddFound(ws, -1, next, true, order);
}

void OnAddFiles(Workspace& ws) {
    const std::optional<QStringList> files = ws.prompts.OpenFiles(
        QStringLiteral("이름 붙일 파일 불러오기"), QStringLiteral("All Files (*)"), true);
    if (!files)
        return;
    AddBatch(ws, *files);
}
