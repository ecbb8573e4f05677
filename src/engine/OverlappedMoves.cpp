#include "RenameEngine.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "EnginePass.h"
#include "FolderWorkers.h"

// Folders side by side on a share: a stretch of the plan that only moves
// files within their own folders, each folder's moves in order on a worker
// of its own, where the disk is slow.

namespace {

// The first moves of a pass that tell whether the disk is slow (kSlowTrip).
constexpr int kProbeMoves = 8;

}  // namespace

// The end of the stretch from step `first` whose moves may overlap: files
// moved within their folders, no change of letter case alone (it may need
// the folder's listing and a temporary name); `several` when they lie in
// more than one folder. `first` itself when step `first` is no such move.
int RenameEngine::OverlapEnd(Pass& p, int first, bool* several) {
    if (p.slow == false)
        return first;
    const RenameRun& run = p.run;
    int end = first;
    QStringView firstFolder;
    for (int k = first; k < p.n; ++k) {
        const RenameStep& step = p.steps[k];
        const StepResult& r = run.results[k];
        if (r.outcome == StepOutcome::Unchanged)
            continue;
        if (r.outcome != StepOutcome::NotAttempted || step.isFolder || !step.identity.IsKnown() ||
            !IsPlainName(NameOf(step)))
            break;
        // Below a folder moved earlier, both names follow it alike.
        const QStringView folder = FolderPart(step.from);
        if (FolderPart(step.to) != folder || SameIgnoringCase(step.from, step.to))
            break;
        if (firstFolder.isNull())
            firstFolder = folder;
        *several = *several || folder != firstFolder;
        end = k + 1;
    }
    return end;
}

// Steps [first, end), a stretch OverlapEnd found; false when the pass ends.
bool RenameEngine::Overlapped(Pass& p, int first, int end) {
    RenameRun& run = p.run;
    int k = first;
    // Whether the disk is slow: a look at the first folder that takes a
    // round trip to a share's server or more tells at once. A quick answer
    // may come from what the system keeps of the folder (a share's client
    // may keep it a while): then the first moves, made in order, tell.
    if (m_overlap == Overlap::WhenSlow && !p.slow) {
        const QString& from = p.steps[first].from;
        const QString folder =
            FolderPart(run.folders.IsEmpty() ? from : run.folders.Follow(from, -1)).toString();
        const auto start = std::chrono::steady_clock::now();
        m_fs.Stat(folder);
        if (std::chrono::steady_clock::now() - start >= kSlowTrip)
            p.slow = true;
    }
    if (m_overlap == Overlap::WhenSlow && !p.slow) {
        std::vector<std::chrono::steady_clock::duration> times;
        for (; k < end && int(times.size()) < kProbeMoves; ++k) {
            const bool move = run.results[k].outcome == StepOutcome::NotAttempted;
            const auto start = std::chrono::steady_clock::now();
            if (!InOrder(p, k))
                return false;
            if (move)
                times.push_back(std::chrono::steady_clock::now() - start);
        }
        if (int(times.size()) < kProbeMoves) {
            p.reading.reset();
            return true;  // the stretch is done
        }
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        p.slow = times[times.size() / 2] >= kSlowTrip;
    }
    // The folders are read afresh by their workers.
    p.reading.reset();
    p.unreadable.clear();
    if (m_overlap == Overlap::WhenSlow && !*p.slow) {
        for (; k < end; ++k)
            if (!InOrder(p, k))
                return false;
        return true;
    }

    // Each folder's moves, in the plan's order, for one worker.
    struct Folder {
        QStringView path;
        std::vector<int> steps;
        bool unread = false;
    };
    std::vector<Folder> folders;
    QHash<QStringView, int> folderIndex;
    for (int i = k; i < end; ++i) {
        StepResult& r = run.results[i];
        if (r.outcome != StepOutcome::NotAttempted)
            continue;
        if (!run.folders.IsEmpty()) {
            r.from = run.folders.Follow(p.steps[i].from, -1);
            r.to = run.folders.Follow(p.steps[i].to, -1);
        }
        const QStringView folder = FolderPart(r.from);
        auto it = folderIndex.constFind(folder);
        if (it == folderIndex.constEnd()) {
            it = folderIndex.insert(folder, int(folders.size()));
            folders.push_back({folder, {}});
        }
        folders[*it].steps.push_back(i);
    }

    std::atomic<int> moved{0};
    std::atomic<bool> journalFailed{false};
    std::mutex logLock;
    const auto work = [&](int f, std::atomic<bool>& stop) {
        Folder& folder = folders[f];
        const std::unique_ptr<FolderReading> reading = m_fs.ReadFolder(folder.path.toString());
        if (!reading) {
            folder.unread = true;  // its moves are made in order afterwards
            return;
        }
        for (const int i : folder.steps) {
            if (stop)
                break;
            StepResult& r = run.results[i];
            MoveNotes notes;
            notes.reading = reading.get();
            r.error = m_fs.MoveListed(r.from, r.to, p.steps[i].identity, &notes);
            ++moved;
            if (r.error) {
                r.outcome = StepOutcome::Failed;
                if (notes.otherItemLeft) {
                    r.otherItemAt = r.to;
                    const std::lock_guard<std::mutex> hold(logLock);
                    if (m_log && !m_log->ForeignLeft(i, notes.item, -1)) {
                        journalFailed = true;
                        stop = true;
                    }
                }
                continue;
            }
            r.outcome = StepOutcome::Done;
            if (notes.item.IsKnown())
                r.identity = notes.item;
            if (m_log) {
                const std::lock_guard<std::mutex> hold(logLock);
                if (!m_log->Done(i, r.identity)) {
                    journalFailed = true;
                    stop = true;
                }
            }
        }
    };
    // This thread shows the progress and hears the user: a stop takes effect
    // on every worker before its next move.
    const auto interval =
        std::chrono::milliseconds(std::max(1, m_progress ? m_progress->IntervalMs() : 50));
    const bool whole = EachFolderOnAWorker(
        int(folders.size()), work,
        [&] {
            p.at = k + moved;
            if (p.ticker.Poll(p.at, p.n, [&p, this] {
                    return m_progressText +
                           QStringLiteral(" %1 / %2").arg(GroupedCount(p.at), GroupedCount(p.n));
                }))
                return true;
            p.stopped = true;
            return false;
        },
        interval);
    for (int i = k; i < end; ++i) {
        run.done += run.results[i].outcome == StepOutcome::Done;
        run.failed += run.results[i].outcome == StepOutcome::Failed;
    }
    if (journalFailed)
        run.journalFailed = true;
    if (!whole)
        return false;
    // Folders that could not be read: their moves in order, each looking at its item.
    std::vector<int> rest;
    for (const Folder& folder : folders)
        if (folder.unread)
            rest.insert(rest.end(), folder.steps.begin(), folder.steps.end());
    std::sort(rest.begin(), rest.end());
    for (const int i : rest)
        if (!InOrder(p, i))
            return false;
    return true;
}
