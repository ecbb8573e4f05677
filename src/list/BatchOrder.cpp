#include "BatchOrder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <numeric>

#include "CompareText.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "Progress.h"

namespace {

// True when every path lies in one folder, as when a folder's files are added.
bool AllInOneFolder(const std::vector<const QString*>& paths) {
    if (paths.empty())
        return true;
    const QString& first = *paths.front();
    const QStringView folder = QStringView(first).left(first.lastIndexOf(kPathSeparator) + 1);
    return std::all_of(paths.begin(), paths.end(), [&](const QString* path) {
        return path->lastIndexOf(kPathSeparator) + 1 == folder.size() && path->startsWith(folder);
    });
}

// Keys for paths [from, to), counted as they are made. A path is keyed by
// its name alone when every path of the batch lies in the one folder (the
// folder is then the same leading text of each, and the collation weighs a
// text's characters in turn, level by level, so the paths order as their
// names do), else by the whole path: `nameStart` is 0 then.
void MakeKeys(const std::vector<const QString*>& paths, std::size_t from, std::size_t to,
              qsizetype nameStart, TextSortKeys& keys, std::atomic<std::int64_t>& keyed,
              ProgressTicker* ticker = nullptr, const std::function<QString()>& label = {}) {
    keys.Reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        keys.Add(QStringView(*paths[i]).mid(nameStart));
        keyed.fetch_add(1, std::memory_order_relaxed);
        if (ticker)
            ticker->Tick(keyed.load(std::memory_order_relaxed), std::int64_t(paths.size()), label);
    }
}

// Full-path order by CompareText of `paths` in arrival order; among equal
// paths the later arrival first. order[k]: the arrival index of the path
// placed k-th.
//
// One key per full path: keys of the folder and of the name apart would not
// give the same order, as the separator itself sorts among the other marks
// ("/a b/y" comes before "/a/x", yet "/a" before "/a b") and case and accents
// of a folder weigh less than the letters of the names after it.
//
// Both threads make keys, a half each; the sort then runs on the worker while
// this thread keeps the window answering through the progress. The keys lie
// in a few large blocks, given back whole once the batch is sorted.
std::vector<std::uint32_t> ArrivalOrderSorted(std::vector<const QString*> paths,
                                              Progress* progress) {
    ProgressTicker ticker(progress, /*stoppable=*/false);
    std::reverse(paths.begin(), paths.end());
    const auto n = static_cast<std::int64_t>(paths.size());
    const qsizetype nameStart = AllInOneFolder(paths) && !paths.empty()
                                    ? paths.front()->lastIndexOf(kPathSeparator) + 1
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

    const std::size_t half = paths.size() / 2;
    TextSortKeys keys, laterKeys;
    auto firstHalf =
        std::async(std::launch::async, [&] { MakeKeys(paths, 0, half, nameStart, keys, keyed); });
    MakeKeys(paths, half, paths.size(), nameStart, laterKeys, keyed, &ticker, label);
    waitFor(firstHalf);

    std::vector<std::uint32_t> order(paths.size());
    std::iota(order.begin(), order.end(), 0);
    auto sorting = std::async(std::launch::async, [&] {
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const bool aFirst = a < half, bFirst = b < half;
            return TextSortKeys::Compare(aFirst ? keys : laterKeys, aFirst ? a : a - half,
                                         bFirst ? keys : laterKeys, bFirst ? b : b - half) < 0;
        });
    });
    waitFor(sorting);
    // Back from the reversed paths to arrival indexes.
    const auto last = static_cast<std::uint32_t>(paths.size() - 1);
    for (std::uint32_t& i : order)
        i = last - i;
    return order;
}

}  // namespace

void SortBatch(std::vector<std::unique_ptr<FileEntry>>& entries, Progress* progress) {
    std::vector<const QString*> paths;
    paths.reserve(entries.size());
    for (const auto& entry : entries)
        paths.push_back(&entry->path);
    const std::vector<std::uint32_t> order = ArrivalOrderSorted(std::move(paths), progress);
    std::vector<std::unique_ptr<FileEntry>> sorted;
    sorted.reserve(entries.size());
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(entries[i]));
    entries.swap(sorted);
}

void SortRowsFrom(ListControl& list, int first, Progress* progress) {
    const int n = list.GetItemCount();
    if (n - first < 2)
        return;
    std::vector<const QString*> paths;
    paths.reserve(n - first);
    for (int row = first; row < n; ++row)
        paths.push_back(&list.GetItemData(row)->path);
    const std::vector<std::uint32_t> batchOrder = ArrivalOrderSorted(std::move(paths), progress);
    std::vector<int> order(n);
    std::iota(order.begin(), order.begin() + first, 0);
    for (std::size_t k = 0; k < batchOrder.size(); ++k)
        order[first + k] = first + int(batchOrder[k]);
    list.Reorder(order);
}
