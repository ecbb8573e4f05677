#include "UndoPlan.h"

#include "FileSystem.h"
#include "MoveHistory.h"
#include "PathPieces.h"

namespace {

constexpr size_t kBatch = 4096;

// Whether the item at a path is `identity`, checked as a move checks it.
bool Holds(const std::optional<FileStat>& st, const FileIdentity& identity) {
    return st && st->Holds(identity);
}

// Whether a step the journal does not record as done was done all the same
// (a crash came between the move and its record): its source gone and its
// target holding the item (or, across disks, the copy recorded as made), or
// the item waiting under a temporary case name. `later` follows the folders
// moved after the step, which took the target along.
bool FoundDone(FileSystem& fs, const RenameStep& step, const QString& from, const QString& to,
               int index, const MoveHistory& later, const FileIdentity* copy, JournalDone* done) {
    if (!step.identity.IsKnown())
        return false;
    const QString target = later.Follow(to, index);
    const std::optional<FileStat> source = fs.Stat(later.Follow(from, index)),
                                  there = fs.Stat(target);
    if (copy) {
        // Across disks: only the copy the apply recorded, and only once the
        // source is gone; anything else at the target is another item.
        if (source || !Holds(there, *copy))
            return false;
        done->identity = there->Identity();
        return true;
    }
    done->identity = step.identity;
    if (Holds(there, step.identity)) {
        done->identity = there->Identity();
        if (from.compare(to, Qt::CaseInsensitive) != 0)
            return true;
        // A change of letter case on a disk that ignores case: both spellings
        // name the item; the folder's listing tells which one it bears.
        const QString name = PathStem(target, true);
        bool exact = false;
        fs.ListFolder(PathFolder(target),
                      [&](const QString& item, const FileStat&) { exact = exact || item == name; });
        return exact;
    }
    if (source)
        return false;
    const QString folder = PathFolder(to);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::optional<FileStat> st =
            fs.Stat(later.Follow(CaseTemporaryName(folder, attempt), index));
        if (!st)
            break;
        if (Holds(st, step.identity)) {
            done->identity = st->Identity();
            done->caseTemporary = attempt;
            return true;
        }
    }
    return false;
}

}  // namespace

UndoPlan PlanUndo(const Journal& j, FileSystem& fs) {
    UndoPlan plan;
    const int n = static_cast<int>(j.steps.size());
    std::vector<const JournalDone*> recorded(n, nullptr);
    for (const JournalDone& d : j.done)
        recorded[d.step] = &d;
    std::vector<char> crossing(n, 0), reverted(n, 0);
    for (int s : j.crossing)
        crossing[s] = 1;
    std::vector<const FileIdentity*> copies(n, nullptr);
    for (const JournalDone& c : j.copies)
        copies[c.step] = &c.identity;
    for (int s : j.reverted)
        reverted[s] = 1;

    // Replay the pass: each step's paths at its turn, following the folders
    // renamed before it, exactly as the engine saw them. A step found done on
    // disk may be a folder that took later targets along, so the replay runs
    // again until it finds nothing new.
    struct Made {
        int step;
        QString from, to;
        JournalDone done;
    };
    std::vector<Made> made;
    std::vector<char> found(n, 0);
    std::vector<JournalDone> foundDone(n);
    MoveHistory known;  // the folder moves known so far, from the last round
    for (bool again = true; again;) {
        again = false;
        made.clear();
        MoveHistory folders;
        for (int i = 0; i < n; ++i) {
            const RenameStep& step = j.steps[i];
            if (step.from == step.to)
                continue;
            Made m{i, folders.Follow(step.from, -1), folders.Follow(step.to, -1), {}};
            if (recorded[i]) {
                m.done = *recorded[i];
            } else if (found[i]) {
                m.done = foundDone[i];
            } else {
                m.done.step = i;
                if (j.ended || !FoundDone(fs, step, m.from, m.to, i, known, copies[i], &m.done))
                    continue;
                found[i] = 1;
                foundDone[i] = m.done;
                plan.recognized.push_back(m.done);
                again = again || step.isFolder;
            }
            // Another item moved in the step's place takes no listed folder along.
            if (step.isFolder && m.done.caseTemporary < 0 && !m.done.foreign)
                folders.Record(m.from, m.to, i);
            made.push_back(std::move(m));
        }
        known = std::move(folders);
    }
    plan.movesMade = static_cast<int>(made.size());

    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (reverted[it->step])
            continue;
        const RenameStep& step = j.steps[it->step];
        const QString now = it->done.caseTemporary >= 0
                                ? CaseTemporaryName(PathFolder(it->to), it->done.caseTemporary)
                                : it->to;
        if (j.undoBegan) {
            // Taken back already, but not yet recorded when a crash came?
            const std::optional<FileStat> there = fs.Stat(now), back = fs.Stat(it->from);
            if (!there && back &&
                (Holds(back, it->done.identity) || crossing[it->step] ||
                 back->device != it->done.identity.device)) {
                plan.recognizedReverted.push_back(it->step);
                continue;
            }
        }
        plan.steps.push_back({now, it->from, it->done.identity, step.isFolder, -1});
        plan.applySteps.push_back(it->step);
    }
    return plan;
}

UndoJournal::UndoJournal(JournalFile& file, const Journal& journal, const UndoPlan& plan)
    : m_file(file), m_journal(journal), m_plan(plan) {}

namespace {
// The records that bring a journal up to what the disk shows.
QByteArray Findings(const Journal& j, const UndoPlan& plan, bool undoing) {
    QByteArray out;
    if (!plan.recognized.empty())
        out += JournalDoneRecord(plan.recognized, j.steps);
    if (!j.ended)
        out += JournalEndRecord(false);
    if (undoing && !j.undoBegan)
        out += JournalStepsRecord('U', {});
    if ((undoing || j.undoBegan) && !plan.recognizedReverted.empty())
        out += JournalStepsRecord('R', plan.recognizedReverted);
    return out;
}
}  // namespace

bool UndoJournal::Begin(const std::vector<RenameStep>&) {
    int error = m_file.CutTo(m_journal.wholeBytes);
    if (!error)
        error = m_file.Append(Findings(m_journal, m_plan, true));
    if (!error)
        error = m_file.Sync();
    return error == 0;
}

bool UndoJournal::Flush() {
    if (m_pending.empty())
        return true;
    const int error = m_file.Append(JournalStepsRecord('R', m_pending));
    m_pending.clear();
    return error == 0;
}

bool UndoJournal::Done(int index, const FileIdentity&, int caseTemporary) {
    if (caseTemporary >= 0)
        return true;  // not back: the step stays to be taken back
    ++m_back;
    m_pending.push_back(m_plan.applySteps[index]);
    return m_pending.size() < kBatch || Flush();
}

bool UndoJournal::End(bool stopped) {
    if (!Flush())
        return false;
    // A row that could not go back (its place taken, its disk read-only)
    // stays to be taken back by the next undo: the apply is not forgotten.
    if (stopped || m_back < m_plan.steps.size())
        return m_file.Sync() == 0;
    int error = m_file.Append(JournalStepsRecord('Z', {}));
    if (!error)
        error = m_file.Sync();
    return error == 0;
}

bool UndoJournal::Settle(const RenameRun& run) {
    if (m_back == m_plan.steps.size())
        return false;  // End closed it
    if (run.journalFailed || run.notAttempted > 0)
        return true;
    size_t gone = 0;
    for (const StepResult& r : run.results)
        gone += r.outcome == StepOutcome::Failed && r.error == kChangedSinceAdded;
    if (m_back + gone < m_plan.steps.size())
        return true;
    if (m_file.Append(JournalStepsRecord('Z', {})) == 0)
        m_file.Sync();
    return false;
}

int CloseJournal(JournalFile& file, const Journal& journal, const UndoPlan& plan) {
    QByteArray out = Findings(journal, plan, false);
    if (journal.undoBegan && !journal.undoEnded)
        out += JournalStepsRecord('Z', {});
    if (out.isEmpty())
        return 0;
    int error = file.CutTo(journal.wholeBytes);
    if (!error)
        error = file.Append(out);
    return error ? error : file.Sync();
}
