#include "AddFiles.h"

#include <malloc.h>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <numeric>
#include <vector>

#include "AsciiCase.h"
#include "CompareText.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Prompts.h"
#include "Workspace.h"

namespace {

const QString kFolderQuestion =
    QStringLiteral("경로를 직접 추가려면 YES, 경로내 파일을 추가하려면 NO 선택.");

struct Batch {
    Workspace& ws;
    ProgressTicker& ticker;
    int folderAnswer = -1;  // -1 not asked, 1 folders themselves, 0 their files
    std::vector<std::unique_ptr<FileEntry>> collected;  // in arrival order

    // False once the user asked to stop.
    bool Going() {
        return ticker.Tick(static_cast<std::int64_t>(collected.size()), 0, [this] {
            return QStringLiteral("처리중... ") + GroupedCount(collected.size());
        });
    }
};

void Collect(Batch& batch, const QString& path, const FileStat& st, bool isFolder) {
    auto entry = std::make_unique<FileEntry>();
    entry->path = path;
    entry->isFolder = isFolder;
    entry->device = st.device;
    entry->inode = st.inode;
    entry->size = st.size;
    entry->modified = st.modified;
    entry->created = st.created;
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
    batch.ws.fs.ListFolder(folder, [&](const QString& name, const FileStat& st) {
        items.push_back({prefix + name, st});
    });
    for (const Item& item : items) {
        if (!batch.Going())
            return;
        if (item.st.isFolder)
            CollectFolderContents(batch, item.path);
        else
            Collect(batch, item.path, item.st, false);
    }
}

void AddPath(Batch& batch, const QString& path, const FileStat& st) {
    if (st.isFolder) {
        if (batch.folderAnswer == -1) {
            const int answer = batch.ws.prompts.MessageBox(kFolderQuestion, Buttons::YesNo, path);
            batch.folderAnswer = answer == IDNO ? 0 : 1;
        }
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

// Keys once per path, then the order of the paths by their keys.
void MakeKeysAndSort(const std::vector<std::unique_ptr<FileEntry>>& entries,
                     std::vector<std::uint32_t>& order, std::atomic<std::int64_t>& keyed) {
    std::vector<TextSortKey> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) {
        keys.emplace_back(entry->path);
        keyed.fetch_add(1, std::memory_order_relaxed);
    }
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return keys[a].Compare(keys[b]) < 0;
    });
}

// Full-path order by CompareText; among equal paths the later arrival first.
// One key per full path: keys of the folder and of the name apart would not
// give the same order, as the separator itself sorts among the other marks
// ("/a b/y" comes before "/a/x", yet "/a" before "/a b") and case and accents
// of a folder weigh less than the letters of the names after it.
//
// The keys are made and compared on a worker thread while this one keeps the
// window answering through the progress. Made there, they also live in that
// thread's own heap, which is handed back whole once they are freed instead
// of leaving holes between the rows' memory.
void SortBatch(std::vector<std::unique_ptr<FileEntry>>& entries, Progress* progress) {
    ProgressTicker ticker(progress, /*stoppable=*/false);
    std::reverse(entries.begin(), entries.end());
    const auto n = static_cast<std::int64_t>(entries.size());
    std::vector<std::uint32_t> order(entries.size());
    std::atomic<std::int64_t> keyed{0};
    auto sorting = std::async(std::launch::async, [&] {
        MakeKeysAndSort(entries, order, keyed);
        // Small freed blocks stay cached in the heap; give the pages back.
        ::malloc_trim(0);
    });
    do {
        const std::int64_t done = keyed.load(std::memory_order_relaxed);
        ticker.Poll(done, n, [&] {
            return done < n ? QStringLiteral("정렬 준비중... ") + GroupedCount(done)
                            : QStringLiteral("정렬 중...");
        });
    } while (sorting.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready);
    sorting.get();

    std::vector<std::unique_ptr<FileEntry>> sorted;
    sorted.reserve(entries.size());
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(entries[i]));
    entries.swap(sorted);
}

}  // namespace

void AddBatch(Workspace& ws, const QStringList& paths) {
    ProgressTicker ticker(ws.progress);
    Batch batch{ws, ticker, -1, {}};
    SetStatusText(ws, QStringLiteral("처리중..."));

    QSet<QString> listed;  // paths already in the list, A-Z folded
    for (int i = 0; i < ws.list.GetItemCount(); ++i)
        listed.insert(FoldAsciiCase(ws.list.GetItemData(i)->path));

    for (const QString& given : paths) {
        const QString path = NormalizedPath(given);
        if (path.isEmpty() || listed.contains(FoldAsciiCase(path)))
            continue;
        const std::optional<FileStat> st = ws.fs.Stat(path);
        if (!st)
            continue;
        AddPath(batch, path, *st);
        if (!batch.Going())
            break;
    }
    SetStatusText(ws, QString());
    if (ticker.Stopped())
        return;  // stopped: what was collected goes, the list stays as it was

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
    ws.list.SetRedraw(true);
    if (total > 0)
        UpdateItemCount(ws, ws.list.GetItemCount());
}

void OnAddFiles(Workspace& ws) {
    const std::optional<QStringList> files = ws.prompts.OpenFiles(
        QStringLiteral("이름 붙일 파일 불러오기"), QStringLiteral("All Files (*)"), true);
    if (!files)
        return;
    AddBatch(ws, *files);
}
