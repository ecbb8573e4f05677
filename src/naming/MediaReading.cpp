// Reading what the rows' files hold, on worker threads. This reads only; the
// renaming itself stays on the one thread that applies.
#include "MediaReading.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "FileEntry.h"
#include "Format.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Workspace.h"

namespace {
// Parsing is mostly waiting on the disk and the page cache; a few threads
// suffice, and more would crowd a small machine.
constexpr unsigned kMaxThreads = 4;
}  // namespace

std::optional<std::vector<MediaCache::Record>> ReadRowRecords(Workspace& ws) {
    const int n = ws.list.GetItemCount();
    std::vector<QString> paths(n);
    for (int i = 0; i < n; ++i) {
        const FileEntry& entry = *ws.list.GetItemData(i);
        if (!entry.isFolder)
            paths[i] = entry.path;
    }
    std::vector<MediaCache::Record> records(n);
    MediaCache& cache = SharedMediaCache();
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    int finished = 0;
    std::mutex mutex;
    std::condition_variable allDone;

    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i; !stop && (i = next++) < n;)
                records[i] = cache.Get(paths[i]);
            const std::lock_guard lock(mutex);
            ++finished;
            allDone.notify_one();
        });
    {
        ProgressTicker ticker(ws.progress);
        std::unique_lock lock(mutex);
        // At least one look at the progress, so that a stop is seen however fast the reading.
        do {
            allDone.wait_for(lock, std::chrono::milliseconds(20));
            lock.unlock();
            const int done = std::min(next.load(), n);
            if (!ticker.Poll(done, n, [&] {
                    return QStringLiteral("파일 정보 읽는 중... %1 / %2")
                        .arg(GroupedCount(done), GroupedCount(n));
                }))
                stop = true;
            lock.lock();
        } while (finished < int(threads));
    }
    for (std::thread& worker : workers)
        worker.join();
    if (stop)
        return std::nullopt;
    return records;
}

bool ReadTakenTimes(Workspace& ws, std::vector<std::int64_t>& times) {
    const std::optional<std::vector<MediaCache::Record>> records = ReadRowRecords(ws);
    if (!records)
        return false;
    const int n = int(records->size());
    times.assign(n, FileEntry::kNoTime);
    // A file without a date of its own (a sidecar, a raw file the parser
    // cannot follow) takes its pair's, so that the pair stays together.
    QHash<QString, std::int64_t> pairTimes;
    std::vector<QString> pairKeys(n);
    for (int i = 0; i < n; ++i) {
        const FileEntry& entry = *ws.list.GetItemData(i);
        if (entry.isFolder)
            continue;
        pairKeys[i] = JoinPath(PathFolder(entry.path), PathStem(entry.path, false));
        if (const MediaCache::Record& r = (*records)[i]; r && r->taken.isValid()) {
            times[i] = r->taken.toMSecsSinceEpoch();
            pairTimes.insert(pairKeys[i], times[i]);  // the last wins; pairs rarely disagree
        }
    }
    for (int i = 0; i < n; ++i)
        if (times[i] == FileEntry::kNoTime && !pairKeys[i].isEmpty())
            times[i] = pairTimes.value(pairKeys[i], FileEntry::kNoTime);
    return true;
}
