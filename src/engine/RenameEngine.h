#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "FileSystem.h"
#include "MoveHistory.h"

class Progress;

// One move of a plan: the item `identity` at `from` is to be at `to`.
struct RenameStep {
    QString from;
    QString to;
    FileIdentity identity;
    bool isFolder = false;
    // Where the new name starts in `to`; it must be one plain file name.
    // -1: after the last separator.
    int nameStart = -1;
};

enum class StepOutcome : std::uint8_t { NotAttempted, Unchanged, Done, Failed };

struct StepResult {
    StepOutcome outcome = StepOutcome::NotAttempted;
    int error = 0;  // errno value or kChangedSinceAdded, for Failed
    // The paths at the step's turn: the planned ones, moved along with every
    // folder above them that an earlier step renamed.
    QString from;
    QString to;
    // The item after the move: the same one, or the copy a move across disks made.
    FileIdentity identity;
    // Failed with kChangedSinceAdded: another item was under the source's
    // name, and it could not go back there. Where it is now; else empty.
    QString otherItemAt;
};

// What the engine tells the journal. Each call returns false when it could
// not be recorded; the pass then stops before the next move.
class RenameLog {
  public:
    virtual ~RenameLog() = default;
    // Before the first move: the whole plan, durable.
    virtual bool Begin(const std::vector<RenameStep>& steps) = 0;
    // Durable before step `index` copies its item to another disk, where it
    // gets another identity.
    virtual bool CrossingDisks(int index) = 0;
    // Across disks, before the source of step `index` goes: the copy is whole
    // under the target name and is the item `copy`. Durable.
    virtual bool CopyMade(int index, const FileIdentity& copy) = 0;
    // Durable before the folder is made: step `index` is about to make the
    // folder `path`, first under the unique name `temporary` beside it.
    virtual bool FolderToMake(int index, const QString& path, const QString& temporary) {
        (void)index, (void)path, (void)temporary;
        return true;
    }
    // Durable before anything moves into it: step `index` made the folder
    // `path` (still under its temporary name), which is the item `identity`.
    virtual bool FolderMade(int index, const QString& path, const FileIdentity& identity) {
        (void)index, (void)path, (void)identity;
        return true;
    }
    // Step `index` is done; the item is now `identity`. `caseTemporary` >= 0:
    // not done, but the item was left under that temporary name.
    virtual bool Done(int index, const FileIdentity& identity, int caseTemporary = -1) = 0;
    // Step `index` failed, but the item found under its source name was
    // another one, moved to the target and left there (`caseTemporary` >= 0:
    // under that temporary case name): its own name was taken meanwhile. It
    // is `identity`; the record lets undo take it back. Written at once.
    virtual bool ForeignLeft(int index, const FileIdentity& identity, int caseTemporary) {
        (void)index, (void)identity, (void)caseTemporary;
        return true;
    }
    // The pass is over; `stopped` when the user stopped it.
    virtual bool End(bool stopped) = 0;
};

struct RenameRun {
    std::vector<StepResult> results;  // one per step, in the plan's order
    MoveHistory folders;              // the folder moves made, by step index
    // Steps done across disks whose copy could not keep some extended
    // attributes (ACLs among them): the step and the attributes' names.
    std::vector<std::pair<int, QStringList>> unkeptAttributes;
    int done = 0;
    int failed = 0;
    int notAttempted = 0;
    bool journalFailed = false;  // stopped because the journal could not be written
};

// The temporary name a change of letter case goes through, in the target's folder.
QString CaseTemporaryName(const QString& folder, int attempt);

// Whether the moves of several folders may run side by side (see Run).
enum class Overlap : std::uint8_t {
    WhenSlow,  // where a look at the first folder, or else the first moves, show
               // each trip to the disk to be slow
    Always,    // wherever the plan allows it
    Never,
};

// Runs a plan of moves in order, never replacing anything and moving an item
// only while it is still the one planned. A step below a folder that an
// earlier step renamed follows that folder at once. Knows the disk only
// through `fs` and the user only through `progress` (which may stop it
// between two moves, with `progressText` as its label: "%1 / %2" appended).
//
// Each folder with more than one move ahead is read once just before its
// moves, so that each move looks at its item once, after it is made. Where
// a stretch of the plan moves files within their folders only, in several
// folders, and the disk is slow, each folder's moves run in order on a
// worker of its own, a few folders at a time: the one place where a pass
// uses more than one thread. Everything else runs in order on the caller's.
class RenameEngine {
  public:
    RenameEngine(FileSystem& fs, Progress* progress, QString progressText);
    void SetLog(RenameLog* log) { m_log = log; }
    void SetOverlap(Overlap overlap) { m_overlap = overlap; }
    // Steps whose identity is unknown get it from the disk first.
    RenameRun Run(std::vector<RenameStep>& steps);

    // Where the item of step `index` is now (when done) or would be found.
    static QString NowAt(const RenameRun& run, const std::vector<RenameStep>& steps, int index);

  private:
    struct Pass;
    bool InOrder(Pass& pass, int index);
    bool Overlapped(Pass& pass, int first, int end);
    int OverlapEnd(Pass& pass, int first, bool* several);
    FolderReading* ReadingFor(Pass& pass, int index);
    int Move(const QString& from, const QString& to, const FileIdentity& identity, int* stuckAt,
             MoveNotes* notes);
    int MoveChangingCase(const QString& from, const QString& to, const FileIdentity& identity,
                         int* stuckAt, MoveNotes* notes);
    bool CrossesDisks(const QString& to, const FileIdentity& identity);

    FileSystem& m_fs;
    Progress* m_progress;
    QString m_progressText;
    RenameLog* m_log = nullptr;
    Overlap m_overlap = Overlap::WhenSlow;
    QString m_lastFolder;
    std::uint64_t m_lastFolderDevice = 0;
};
