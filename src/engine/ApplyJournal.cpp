#include "ApplyJournal.h"

#include <QDateTime>

#include "FailureReason.h"
#include "MessageName.h"
#include "OwnFiles.h"
#include "PathPieces.h"

ApplyJournal::ApplyJournal(const JournalStore& store, std::unique_ptr<JournalFile> file,
                           size_t batch)
    : m_store(store), m_file(std::move(file)), m_batch(batch) {}

// Whatever is pending when the journal goes away unended is lost, as it
// would be in a crash; the disk tells the rest.
ApplyJournal::~ApplyJournal() = default;

bool ApplyJournal::Fail(int error) {
    m_problem = QStringLiteral("%1 (%2)").arg(
        MessageName(m_file->Path().isEmpty() ? m_store.Folder() : m_file->Path()),
        FailureReason(error));
    return false;
}

bool ApplyJournal::Begin(const std::vector<RenameStep>& steps) {
    // Undo may run from any folder: a path that depends on where this one ran
    // would take back the wrong items, or none. Nothing moves without it.
    for (const RenameStep& step : steps)
        for (const QString* path : {&step.from, &step.to})
            if (!IsWholePath(*path)) {
                m_problem = QStringLiteral(
                                "전체 경로가 아닌 경로는 되돌릴 수 있게 기록할 수 "
                                "없습니다: %1")
                                .arg(MessageName(*path));
                return false;
            }
    if (const int error = m_store.CreateNext(*m_file))
        return Fail(error);
    m_steps = &steps;
    const QByteArray plan = JournalPlan(steps, QDateTime::currentMSecsSinceEpoch());
    int error = m_file->Append(plan);
    if (!error)
        error = m_file->Sync();
    if (!error)
        error = m_file->SyncFolder();
    if (error) {
        // Nothing was moved: a plan that is not whole is of no use to anyone.
        const QString path = m_file->Path();
        m_file->Close();
        RemoveOwnFile(path);
        return Fail(error);
    }
    m_store.Prune();
    return true;
}

bool ApplyJournal::Flush() {
    if (m_pending.empty())
        return true;
    const int error = m_file->Append(JournalDoneRecord(m_pending, *m_steps));
    m_pending.clear();
    return error ? Fail(error) : true;
}

bool ApplyJournal::CrossingDisks(int index) {
    if (!Flush())
        return false;
    int error = m_file->Append(JournalStepsRecord('X', {index}));
    if (!error)
        error = m_file->Sync();
    return error ? Fail(error) : true;
}

bool ApplyJournal::CopyMade(int index, const FileIdentity& copy) {
    int error = m_file->Append(JournalCopyRecord(index, copy));
    if (!error)
        error = m_file->Sync();
    return error ? Fail(error) : true;
}

bool ApplyJournal::FolderToMake(int index, const QString& path, const QString& temporary) {
    if (!Flush())
        return false;
    int error = m_file->Append(JournalFolderIntentRecord({index, path, temporary, {}}));
    if (!error)
        error = m_file->Sync();
    return error ? Fail(error) : true;
}

bool ApplyJournal::FolderMade(int index, const QString& path, const FileIdentity& identity) {
    if (!Flush())
        return false;
    int error = m_file->Append(JournalFolderRecord({index, path, {}, identity}));
    if (!error)
        error = m_file->Sync();
    return error ? Fail(error) : true;
}

bool ApplyJournal::Done(int index, const FileIdentity& identity, int caseTemporary) {
    m_pending.push_back({index, identity, caseTemporary});
    if (caseTemporary >= 0 || m_pending.size() >= m_batch)
        return Flush();
    return true;
}

bool ApplyJournal::ForeignLeft(int index, const FileIdentity& identity, int caseTemporary) {
    // Nothing on disk would tell it after a crash: written at once.
    m_pending.push_back({index, identity, caseTemporary, true});
    return Flush();
}

bool ApplyJournal::End(bool stopped) {
    if (!Flush())
        return false;
    int error = m_file->Append(JournalEndRecord(stopped));
    if (!error)
        error = m_file->Sync();
    m_file->Close();
    return error ? Fail(error) : true;
}
