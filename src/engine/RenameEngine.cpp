#include "RenameEngine.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "EnginePass.h"
#include "MadeFolders.h"
#include "PathPieces.h"
#include "Progress.h"

namespace {

QStringView FolderOf(const QString& path) {
    return QStringView(path).left(std::max<qsizetype>(LastSeparatorAt(path), 0));
}

}  // namespace

QString CaseTemporaryName(const QString& folder, int attempt) {
    return JoinPath(folder, QStringLiteral(".morvantix-case-%1.tmp").arg(attempt));
}

RenameEngine::RenameEngine(FileSystem& fs, Progress* progress, QString progressText)
    : m_fs(fs), m_progress(progress), m_progressText(std::move(progressText)) {}

// A change of letter case alone on a file system that ignores case: the
// target "exists" only because it is the source itself. That is so when no
// item in the folder bears the target name exactly; then go through a free
// temporary name. (Device and inode cannot tell: FUSE file systems give the
// two spellings different inode numbers.)
int RenameEngine::MoveChangingCase(const QString& from, const QString& to,
                                   const FileIdentity& identity, int* stuckAt, MoveNotes* notes) {
    const QString folder = PathFolder(to), name = PathStem(to, true);
    bool taken = false;
    m_fs.ListFolder(folder.isEmpty() ? QStringLiteral("/") : folder,
                    [&](const QString& item, const FileStat&) { taken = taken || item == name; });
    if (taken)
        return EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = CaseTemporaryName(folder, attempt);
        // The item is checked on its way to the temporary name, as every move is.
        const int error = m_fs.MoveListed(from, temporary, identity, notes);
        if (error == EEXIST)
            continue;
        if (error) {
            if (notes->otherItemLeft)
                *stuckAt = attempt;  // another item, left under the temporary name
            return error;
        }
        const int final = m_fs.MoveListed(temporary, to, notes->item);
        if (final && m_fs.MoveNoReplace(temporary, from) != 0)
            *stuckAt = attempt;  // neither name could be given back
        return final;
    }
    return EEXIST;
}

int RenameEngine::Move(const QString& from, const QString& to, const FileIdentity& identity,
                       int* stuckAt, MoveNotes* notes) {
    const int error = m_fs.MoveListed(from, to, identity, notes);
    if (error == EEXIST && from != to && from.compare(to, Qt::CaseInsensitive) == 0 &&
        PathFolder(from) == PathFolder(to))
        return MoveChangingCase(from, to, identity, stuckAt, notes);
    return error;
}

// Whether the target's folder lies on another disk than the item. Rows come
// folder by folder, so the last folder's device answers nearly every time.
bool RenameEngine::CrossesDisks(const QString& to, const FileIdentity& identity) {
    const QStringView folder = FolderOf(to);
    if (m_lastFolder.isNull() || folder != m_lastFolder) {
        m_lastFolder = folder.toString();
        const std::optional<FileStat> st =
            m_fs.Stat(m_lastFolder.isEmpty() ? QStringLiteral("/") : m_lastFolder);
        m_lastFolderDevice = st ? st->device : 0;
    }
    return identity.IsKnown() && m_lastFolderDevice != 0 && m_lastFolderDevice != identity.device;
}

RenameRun RenameEngine::Run(std::vector<RenameStep>& steps) {
    RenameRun run;
    const int n = static_cast<int>(steps.size());
    run.results.resize(n);
    bool anything = false;
    for (int i = 0; i < n; ++i) {
        RenameStep& step = steps[i];
        StepResult& r = run.results[i];
        r.from = step.from;
        r.to = step.to;
        r.identity = step.identity;
        if (step.from == step.to) {
            r.outcome = StepOutcome::Unchanged;
            continue;
        }
        anything = true;
        if (!step.identity.IsKnown())
            if (const std::optional<FileStat> st = m_fs.Stat(step.from))
                r.identity = step.identity = st->Identity();
    }
    if (!anything)
        return run;
    if (m_log && !m_log->Begin(steps)) {
        run.journalFailed = true;
        for (const StepResult& r : run.results)
            run.notAttempted += r.outcome == StepOutcome::NotAttempted;
        return run;
    }

    Pass pass(steps, run, m_progress);
    for (int i = 0; i < n;) {
        bool several = false;
        const int end = m_overlap == Overlap::Never ? i : OverlapEnd(pass, i, &several);
        if (several) {
            if (!Overlapped(pass, i, end))
                break;
            i = end;
            continue;
        }
        bool go = true;
        for (const int last = std::max(end, i + 1); go && i < last; ++i)
            go = InOrder(pass, i);
        if (!go)
            break;
    }
    pass.reading.reset();
    m_fs.PassEnded();
    for (const StepResult& r : run.results)
        run.notAttempted += r.outcome == StepOutcome::NotAttempted;
    if (m_log && !m_log->End(pass.stopped))
        run.journalFailed = true;
    return run;
}

// The reading for step `i` when its names lie in one folder that has
// another move ahead; the folder is read once, just before its moves.
FolderReading* RenameEngine::ReadingFor(Pass& p, int i) {
    const RenameStep& step = p.steps[i];
    const StepResult& r = p.run.results[i];
    const QStringView folder = FolderPart(r.from);
    if (step.isFolder || FolderPart(r.to) != folder)
        return nullptr;
    if (p.reading && p.reading->Folder() == folder)
        return p.reading.get();
    if (folder == p.unreadable)
        return nullptr;
    const QStringView planned = FolderPart(step.from);
    for (int k = i + 1; k < p.n; ++k) {
        if (p.run.results[k].outcome == StepOutcome::Unchanged)
            continue;
        if (FolderPart(p.steps[k].from) != planned)
            return nullptr;  // a lone move looks at its item itself
        break;
    }
    p.reading = m_fs.ReadFolder(folder.toString());
    if (!p.reading)
        p.unreadable = folder.toString();
    return p.reading.get();
}

// Step `i` on the caller's thread; false when the pass ends here.
bool RenameEngine::InOrder(Pass& p, int i) {
    const RenameStep& step = p.steps[i];
    StepResult& r = p.run.results[i];
    RenameRun& run = p.run;
    if (r.outcome != StepOutcome::NotAttempted)
        return true;
    // The user may stop between two moves; what is done stays done. The
    // label is made from one pointer, so that building it each row costs
    // no allocation.
    p.at = i;
    if (!p.ticker.Tick(i, p.n, [&p, this] {
            return m_progressText +
                   QStringLiteral(" %1 / %2").arg(GroupedCount(p.at), GroupedCount(p.n));
        })) {
        p.stopped = true;
        return false;
    }
    if (!run.folders.IsEmpty()) {
        r.from = run.folders.Follow(step.from, -1);
        r.to = run.folders.Follow(step.to, -1);
    }
    if (!IsPlainName(NameOf(step))) {
        r.outcome = StepOutcome::Failed;
        r.error = EINVAL;
        ++run.failed;
        return true;
    }
    if (const int made = MakeTargetFolders(m_fs, m_log, i, r.from, r.to)) {
        if (made == kFolderUnrecorded) {
            run.journalFailed = true;
            return false;
        }
        r.outcome = StepOutcome::Failed;
        r.error = made;
        ++run.failed;
        return true;
    }
    const bool crossing = m_log && CrossesDisks(r.to, step.identity);
    if (crossing && !m_log->CrossingDisks(i)) {
        run.journalFailed = true;
        return false;
    }
    int stuckAt = -1;
    bool copyUnrecorded = false;
    MoveNotes notes;
    notes.reading = ReadingFor(p, i);
    if (crossing)
        notes.copyMade = [&](const FileIdentity& copy) {
            copyUnrecorded = !m_log->CopyMade(i, copy);
            return !copyUnrecorded;
        };
    r.error = Move(r.from, r.to, step.identity, &stuckAt, &notes);
    if (copyUnrecorded) {
        r.outcome = StepOutcome::Failed;
        ++run.failed;
        run.journalFailed = true;
        return false;
    }
    if (r.error) {
        r.outcome = StepOutcome::Failed;
        ++run.failed;
        if (notes.otherItemLeft) {
            r.otherItemAt = stuckAt >= 0 ? CaseTemporaryName(PathFolder(r.to), stuckAt) : r.to;
            if (m_log && !m_log->ForeignLeft(i, notes.item, stuckAt)) {
                run.journalFailed = true;
                return false;
            }
            return true;
        }
        if (stuckAt >= 0 && m_log &&
            !m_log->Done(i, notes.item.IsKnown() ? notes.item : step.identity, stuckAt)) {
            run.journalFailed = true;
            return false;
        }
        return true;
    }
    r.outcome = StepOutcome::Done;
    ++run.done;
    if (!notes.unkeptAttributes.isEmpty())
        run.unkeptAttributes.emplace_back(i, std::move(notes.unkeptAttributes));
    // The item as its check found it (its birth included), or the copy.
    if (notes.item.IsKnown())
        r.identity = notes.item;
    if (step.isFolder) {
        run.folders.Record(r.from, r.to, i);
        // Paths below it name other things now.
        p.reading.reset();
        p.unreadable.clear();
    }
    if (m_log && !m_log->Done(i, r.identity)) {
        run.journalFailed = true;
        return false;
    }
    return true;
}

QString RenameEngine::NowAt(const RenameRun& run, const std::vector<RenameStep>& steps, int i) {
    const StepResult& r = run.results[i];
    if (r.outcome == StepOutcome::Done)
        return run.folders.Follow(r.to, i);
    return run.folders.Follow(steps[i].from, -1);
}
