#include "UndoApply.h"

#include <QDateTime>
#include <cerrno>

#include "JournalFormat.h"
#include "JournalStore.h"
#include "ListControl.h"
#include "MadeFolders.h"
#include "MessageName.h"
#include "Progress.h"
#include "Prompts.h"
#include "RegularFile.h"
#include "RenameEngine.h"
#include "RenameReport.h"
#include "RowMoves.h"
#include "UndoPlan.h"
#include "Workspace.h"

namespace {

void ReportUnreadable(Workspace& ws, const QString& path, const QString& problem) {
    ws.prompts.MessageBox(
        QStringLiteral(
            "변경 기록을 읽을 수 없어 되돌리지 않았습니다. 아무것도 바꾸지 않았습니다.\n%1\n%2")
            .arg(MessageName(path), problem),
        Buttons::Ok);
    JournalStore::SetAside(path);
}

// A journal's place that holds what cannot be a journal (a link, a file far
// too large): said once, then set aside. One gone meanwhile is no matter.
bool Unusable(int openError) {
    return openError != 0 && openError != ENOENT && openError != EWOULDBLOCK;
}

UndoReport RunUndo(Workspace& ws, JournalFile& file, const Journal& j, UndoPlan& plan) {
    UndoReport report;
    report.attempted = true;
    UndoJournal log(file, j, plan);
    RenameEngine engine(ws.fs, ws.progress, QStringLiteral("원래 이름으로 되돌리는 중..."));
    engine.SetLog(&log);
    ws.list.SetRedraw(false);
    const RenameRun run = engine.Run(plan.steps);
    const bool rowsLeft = log.Settle(run);
    if (!run.journalFailed)
        RemoveMadeFolders(ws.fs, j);
    MoveHistory moves;
    for (size_t k = 0; k < run.results.size(); ++k)
        if (run.results[k].outcome == StepOutcome::Done)
            moves.Record(run.results[k].from, run.results[k].to, static_cast<int>(k));
    FollowMovesInRows(ws, moves);
    ws.list.SetRedraw(true);

    report.undone = run.done + static_cast<int>(plan.recognizedReverted.size());
    report.failed = run.failed;
    report.notAttempted = run.notAttempted;
    if (run.journalFailed && run.done == 0 && run.failed == 0) {
        ws.prompts.MessageBox(QStringLiteral("변경 기록에 쓸 수 없어 되돌리지 않았습니다.\n%1")
                                  .arg(MessageName(file.Path())),
                              Buttons::Ok);
        return report;
    }
    QString text = QStringLiteral("파일 이름 %1개를 원래대로 되돌렸습니다.\n")
                       .arg(GroupedCount(report.undone));
    text += FailureLines(run, QStringLiteral("되돌리기"), true);
    if (rowsLeft)
        text += QStringLiteral("되돌리지 못한 항목은 다음에 다시 되돌릴 수 있습니다.");
    ws.prompts.MessageBox(text.trimmed(), Buttons::Ok);
    return report;
}

}  // namespace

UndoReport UndoLastApply(Workspace& ws, const QString& journalFolder) {
    const JournalStore store(journalFolder);
    for (const QString& path : store.Journals()) {
        JournalFile file;
        const int error = file.Open(path);
        if (error == EWOULDBLOCK) {
            // Another window is writing or recovering it: an older apply
            // would find its items moved on since.
            ws.prompts.MessageBox(
                QStringLiteral("마지막 변경을 다른 창에서 사용하고 있어 되돌리지 않았습니다. "
                               "아무것도 바꾸지 않았습니다.\n%1")
                    .arg(MessageName(path)),
                Buttons::Ok);
            return {};
        }
        if (Unusable(error)) {
            ReportUnreadable(ws, path, ReadProblem(error));
            return {};
        }
        if (error)
            continue;  // gone meanwhile
        const Journal j = ReadJournal(file.ReadAll());
        if (!j.problem.isEmpty()) {
            file.Close();
            ReportUnreadable(ws, path, j.problem);
            return {};
        }
        if (j.undoEnded)
            continue;
        UndoPlan plan = PlanUndo(j, ws.fs);
        if (plan.steps.empty()) {
            CloseJournal(file, j, plan);  // nothing (left) to take back here
            RemoveMadeFolders(ws.fs, j);
            continue;
        }
        const QString when = QDateTime::fromMSecsSinceEpoch(j.createdMs)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (ws.prompts.MessageBox(
                QStringLiteral("%1에 변경한 파일 이름 %2개를 원래대로 되돌리시겠습니까?")
                    .arg(when, GroupedCount(plan.steps.size())),
                Buttons::OkCancel) != IDOK)
            return {};
        return RunUndo(ws, file, j, plan);
    }
    ws.prompts.MessageBox(QStringLiteral("되돌릴 변경이 없습니다."), Buttons::Ok);
    return {};
}

void RecoverUnfinishedApplies(Workspace& ws, const QString& journalFolder) {
    const JournalStore store(journalFolder);
    for (const QString& path : store.Journals()) {
        JournalFile file;
        if (const int error = file.Open(path); error != 0) {
            if (Unusable(error))
                ReportUnreadable(ws, path, ReadProblem(error));
            continue;
        }
        const Journal j = ReadJournal(file.ReadAll());
        if (!j.problem.isEmpty()) {
            file.Close();
            ReportUnreadable(ws, path, j.problem);
            continue;
        }
        const bool applyCut = !j.ended, undoCut = j.undoBegan && !j.undoEnded;
        if (!applyCut && !undoCut)
            continue;
        UndoPlan plan = PlanUndo(j, ws.fs);
        if (plan.steps.empty()) {
            CloseJournal(file, j, plan);  // nothing was changed: nothing to ask
            RemoveMadeFolders(ws.fs, j);  // nor any folder made for it left behind
            continue;
        }
        const QString question =
            applyCut ? QStringLiteral(
                           "지난번 파일 이름 변경이 끝나지 않은 채 멈추었습니다 (%1개 "
                           "변경됨).\n변경된 이름을 원래대로 되돌리시겠습니까?\n\n"
                           "예: 원래대로 되돌립니다.\n아니요: 지금 상태로 둡니다.")
                           .arg(GroupedCount(plan.steps.size()))
                     : QStringLiteral(
                           "지난번 되돌리기가 끝나지 않은 채 멈추었습니다 (%1개 "
                           "남음).\n나머지도 원래대로 되돌리시겠습니까?\n\n"
                           "예: 원래대로 되돌립니다.\n아니요: 지금 상태로 둡니다.")
                           .arg(GroupedCount(plan.steps.size()));
        if (ws.prompts.MessageBox(question, Buttons::YesNo) == IDYES)
            RunUndo(ws, file, j, plan);
        else
            CloseJournal(file, j, plan);
    }
}
