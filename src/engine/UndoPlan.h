#pragma once

#include <vector>

#include "JournalFile.h"
#include "JournalFormat.h"
#include "RenameEngine.h"

class FileSystem;

// How to take back the moves a journal's apply made, newest first: each item
// goes from where that move put it back to where it stood, and only while it
// is still the item the move left there.
struct UndoPlan {
    std::vector<RenameStep> steps;
    std::vector<int> applySteps;  // the apply's step each one takes back
    // Moves the disk shows done that the journal had not recorded yet (a
    // crash came between the move and its record).
    std::vector<JournalDone> recognized;
    // Moves already taken back by an undo that a crash cut short.
    std::vector<int> recognizedReverted;
    int movesMade = 0;  // by the apply, recorded or found on disk
};

UndoPlan PlanUndo(const Journal& journal, FileSystem& fs);

// Records in the journal what taking back does; with the plan's findings
// first, so that the journal tells the whole story.
class UndoJournal : public RenameLog {
  public:
    UndoJournal(JournalFile& file, const Journal& journal, const UndoPlan& plan);
    bool Begin(const std::vector<RenameStep>& steps) override;
    bool CrossingDisks(int) override { return true; }
    bool CopyMade(int, const FileIdentity&) override { return true; }
    bool Done(int index, const FileIdentity& identity, int caseTemporary) override;
    bool End(bool stopped) override;
    // After the run: true while rows remain to be taken back by a later undo.
    // A row whose place holds another item now can never go back; when only
    // such rows are left, the undo is closed as done.
    bool Settle(const RenameRun& run);

  private:
    bool Flush();
    JournalFile& m_file;
    const Journal& m_journal;
    const UndoPlan& m_plan;
    std::vector<int> m_pending;
    size_t m_back = 0;  // steps of the plan taken back
};

// Closes a journal as things stand: the findings recorded, the apply (or
// the undo a crash cut short) marked over. 0 or an errno value.
int CloseJournal(JournalFile& file, const Journal& journal, const UndoPlan& plan);
