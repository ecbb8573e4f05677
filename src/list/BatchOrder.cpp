#include "BatchOrder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <numeric>

#include "CompareText.h"
#include "PathPieces.h"
#include "Progress.h"

namespace {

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

}  // namespace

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
