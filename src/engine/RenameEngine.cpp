#include "RenameEngine.h"

#include <cerrno>

#include "PathPieces.h"
#include "Progress.h"

namespace {

// A name that is not one file name on this platform would move the item
// somewhere else or name no file at all; such a step fails like any other.
bool IsPlainName(QStringView name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == kPathSeparator || c.isNull())
            return false;
    return true;
}

QStringView NameOf(const RenameStep& step) {
    const QStringView to(step.to);
    return step.nameStart >= 0 ? to.mid(step.nameStart) : to.mid(LastSeparatorAt(to) + 1);
}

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
        if (error)
            return error;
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

    ProgressTicker ticker(m_progress);
    bool stopped = false;
    int i = 0;
    const struct {
        const QString* text;
        const int* i;
        int n;
    } label{&m_progressText, &i, n};
    for (; i < n; ++i) {
        const RenameStep& step = steps[i];
        StepResult& r = run.results[i];
        if (r.outcome == StepOutcome::Unchanged)
            continue;
        // The user may stop between two moves; what is done stays done. The
        // label is made from one pointer, so that building it each row costs
        // no allocation.
        if (!ticker.Tick(i, n, [at = &label] {
                return *at->text +
                       QStringLiteral(" %1 / %2").arg(GroupedCount(*at->i), GroupedCount(at->n));
            })) {
            stopped = true;
            break;
        }
        if (!run.folders.IsEmpty()) {
            r.from = run.folders.Follow(step.from, -1);
            r.to = run.folders.Follow(step.to, -1);
        }
        if (!IsPlainName(NameOf(step))) {
            r.outcome = StepOutcome::Failed;
            r.error = EINVAL;
            ++run.failed;
            continue;
        }
        const bool crossing = m_log && CrossesDisks(r.to, step.identity);
        if (crossing && !m_log->CrossingDisks(i)) {
            run.journalFailed = true;
            break;
        }
        int stuckAt = -1;
        bool copyUnrecorded = false;
        MoveNotes notes;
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
            ++i;
            break;
        }
        if (r.error) {
            r.outcome = StepOutcome::Failed;
            ++run.failed;
            if (stuckAt >= 0 && m_log &&
                !m_log->Done(i, notes.item.IsKnown() ? notes.item : step.identity, stuckAt)) {
                run.journalFailed = true;
                ++i;
                break;
            }
            continue;
        }
        r.outcome = StepOutcome::Done;
        ++run.done;
        if (!notes.unkeptAttributes.isEmpty())
            run.unkeptAttributes.emplace_back(i, std::move(notes.unkeptAttributes));
        // The item as its check found it (its birth included), or the copy.
        if (notes.item.IsKnown())
            r.identity = notes.item;
        if (step.isFolder)
            run.folders.Record(r.from, r.to, i);
        if (m_log && !m_log->Done(i, r.identity)) {
            run.journalFailed = true;
            ++i;
            break;
        }
    }
    for (int k = i; k < n; ++k)
        run.notAttempted += run.results[k].outcome == StepOutcome::NotAttempted;
    if (m_log && !m_log->End(stopped))
        run.journalFailed = true;
    return run;
}

QString RenameEngine::NowAt(const RenameRun& run, const std::vector<RenameStep>& steps, int i) {
    const StepResult& r = run.results[i];
    if (r.outcome == StepOutcome::Done)
        return run.folders.Follow(r.to, i);
    return run.folders.Follow(steps[i].from, -1);
}
