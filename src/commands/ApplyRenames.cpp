#include "ApplyRenames.h"

#include "ApplyJournal.h"
#include "CheckPlan.h"
#include "Columns.h"
#include "EntryRows.h"
#include "FailureReason.h"
#include "ListControl.h"
#include "MessageName.h"
#include "PathPieces.h"
#include "PlannedSteps.h"
#include "Prompts.h"
#include "RenameEngine.h"
#include "RenameReport.h"
#include "RowMoves.h"
#include "Workspace.h"

namespace {

void FocusList(Workspace& ws) {
    if (ws.focusList)
        ws.focusList();
}

void MarkRow(ListControl& list, int row) {
    list.SetSelected(row, true);
    list.SetFocused(row, true);
}

// False (after saying so) when the plan has a row without a name or two rows
// with one target; else the step of every row.
bool CheckRows(Workspace& ws, std::vector<PlannedRow>& plan, std::vector<RenameStep>* steps) {
    ListControl& list = ws.list;
    const int n = list.GetItemCount();
    plan.reserve(n);
    for (int i = 0; i < n; ++i)
        plan.push_back({list.GetItemText(i, ColFolder), list.GetItemText(i, ColNewName)});
    const PlanProblem problem = CheckAndMakeSteps(list, plan, steps);
    if (problem.kind == PlanProblem::EmptyName) {
        ws.prompts.MessageBox(QStringLiteral("이름이 지정되지 않은 경우가 있습니다."), Buttons::Ok);
        FocusList(ws);
        MarkRow(list, problem.row);
        list.EnsureVisible(problem.row);
        return false;
    }
    if (problem.kind == PlanProblem::Duplicate) {
        const QString target = JoinPath(plan[problem.row].folder, plan[problem.row].name);
        ws.prompts.MessageBox(
            QStringLiteral("중복되는 이름이 있습니다.\n%1").arg(MessageName(target)), Buttons::Ok);
        FocusList(ws);
        MarkRow(list, problem.row);
        MarkRow(list, problem.earlier);
        list.EnsureVisible(problem.row);
        return false;
    }
    return true;
}

}  // namespace

ApplyReport ApplyRenames(Workspace& ws) {
    ApplyReport report;
    if (ws.prompts.MessageBox(QStringLiteral("실제 파일 이름을 변경하시겠습니까?"),
                              Buttons::OkCancel) != IDOK)
        return report;
    ListControl& list = ws.list;
    list.ClearSelection();
    std::vector<PlannedRow> plan;
    std::vector<RenameStep> steps;
    if (!CheckRows(ws, plan, &steps))
        return report;
    const int n = static_cast<int>(steps.size());
    plan.clear();

    // Nothing moves before the whole plan is safely in the journal.
    JournalStore store;
    ApplyJournal journal(store);
    RenameEngine engine(ws.fs, ws.progress, QStringLiteral("파일 이름 변경 중..."));
    engine.SetLog(&journal);
    report.attempted = true;
    list.SetRedraw(false);
    const RenameRun run = engine.Run(steps);
    WriteBackIntoRows(ws, steps, run);
    list.SetRedraw(true);

    if (run.journalFailed && run.done == 0 && run.failed == 0) {
        report.notAttempted = run.notAttempted;
        ws.prompts.MessageBox(
            QStringLiteral("변경 기록을 남길 수 없어 파일 이름을 변경하지 않았습니다.\n%1")
                .arg(journal.Problem()),
            Buttons::Ok);
        return report;
    }
    report.renamed = run.done;
    report.notAttempted = run.notAttempted;
    for (int i = 0; i < n; ++i)
        if (run.results[i].outcome == StepOutcome::Failed)
            report.failures.push_back(
                {i, run.results[i].from, run.results[i].to, run.results[i].error});
    const QString errors = FailureLines(run, QStringLiteral("변경"), false);
    ws.prompts.MessageBox(errors.isEmpty() ? QStringLiteral("파일 이름을 변경하였습니다.") : errors,
                          Buttons::Ok);
    return report;
}
