#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "JournalFormat.h"
#include "JournalStore.h"
#include "RenameEngine.h"

// Writes the journal of one apply: the whole plan, durable, before the first
// move; then the moves done, appended in batches (a move is recorded only
// after it happened; one made but not yet recorded when the program dies is
// found again on disk: its source gone, its target holding the item).
class ApplyJournal : public RenameLog {
  public:
    // Moves recorded per append: few system calls, and little to find on disk
    // again after a crash.
    static constexpr size_t kBatch = 4096;

    explicit ApplyJournal(const JournalStore& store,
                          std::unique_ptr<JournalFile> file = std::make_unique<JournalFile>(),
                          size_t batch = kBatch);
    ~ApplyJournal() override;

    bool Begin(const std::vector<RenameStep>& steps) override;
    bool CrossingDisks(int index) override;
    bool CopyMade(int index, const FileIdentity& copy) override;
    bool FolderToMake(int index, const QString& path, const QString& temporary) override;
    bool FolderMade(int index, const QString& path, const FileIdentity& identity) override;
    bool ForeignLeft(int index, const FileIdentity& identity, int caseTemporary) override;
    bool Done(int index, const FileIdentity& identity, int caseTemporary) override;
    bool End(bool stopped) override;

    // Why the journal could not be written, for the user.
    const QString& Problem() const { return m_problem; }
    QString Path() const { return m_file->Path(); }

  private:
    bool Fail(int error);
    bool Flush();

    const JournalStore& m_store;
    std::unique_ptr<JournalFile> m_file;
    size_t m_batch;
    const std::vector<RenameStep>* m_steps = nullptr;  // the plan of the pass, from Begin
    std::vector<JournalDone> m_pending;
    QString m_problem;
};
