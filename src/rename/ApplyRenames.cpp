#include "ApplyRenames.h"

#include <cerrno>

#include "CheckPlan.h"
#include "Columns.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Format.h"
#include "Prompts.h"
#include "Workspace.h"

namespace {

// A name that is not one file name on this platform would move the entry
// somewhere else or name no file at all; such a row fails like any other.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(kPathSeparator) &&
           !name.contains(QChar(0));
}

// A change of letter case alone on a file system that ignores case: the target
// "exists" because it is the source itself. Go through a free temporary name.
int MoveChangingCase(FileSystem& fs, const QString& from, const QString& to) {
    const std::optional<FileStat> source = fs.Stat(from), target = fs.Stat(to);
    if (!source || !target || source->device != target->device || source->inode != target->inode)
        return EEXIST;
    const QString folder = PathFolder(from);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary =
            JoinPath(folder, QStringLiteral(".morvantix-case-%1.tmp").arg(attempt));
        const int error = fs.MoveNoReplace(from, temporary);
        if (error == EEXIST) continue;
        if (error) return error;
        const int final = fs.MoveNoReplace(temporary, to);
        if (final) fs.MoveNoReplace(temporary, from);  // put it back under its own name
        return final;
    }
    return EEXIST;
}

int Move(FileSystem& fs, const QString& from, const QString& to) {
    const int error = fs.MoveNoReplace(from, to);
    if (error == EEXIST && from.compare(to, Qt::CaseInsensitive) == 0)
        return MoveChangingCase(fs, from, to);
    return error;
}

void FocusList(Workspace& ws) {
    if (ws.focusList) ws.focusList();
}

void MarkRow(ListControl& list, int row) {
    list.SetSelected(row, true);
    list.SetFocused(row, true);
}

}  // namespace

ApplyReport ApplyRenames(Workspace& ws) {
    ApplyReport report;
    if (ws.prompts.MessageBox(QStringLiteral("실제 파일 이름을 변경하시겠습니까?"),
                              Buttons::OkCancel) != IDOK)
        return report;
    ListControl& list = ws.list;
    list.ClearSelection();

    const int n = list.GetItemCount();
    std::vector<PlannedRow> plan;
    plan.reserve(n);
    for (int i = 0; i < n; ++i)
        plan.push_back({list.GetItemText(i, ColFolder), list.GetItemText(i, ColNewName)});
    std::vector<QString> targets;
    const PlanProblem problem = CheckPlan(plan, &targets);
    if (problem.kind == PlanProblem::EmptyName) {
        ws.prompts.MessageBox(QStringLiteral("이름이 지정되지 않은 경우가 있습니다."), Buttons::Ok);
        FocusList(ws);
        MarkRow(list, problem.row);
        list.EnsureVisible(problem.row);
        return report;
    }
    if (problem.kind == PlanProblem::Duplicate) {
        const QString target = JoinPath(plan[problem.row].folder, plan[problem.row].name);
        ws.prompts.MessageBox(QStringLiteral("중복되는 이름이 있습니다.\n%1").arg(target),
                              Buttons::Ok);
        FocusList(ws);
        MarkRow(list, problem.row);
        MarkRow(list, problem.earlier);
        list.EnsureVisible(problem.row);
        return report;
    }

    report.attempted = true;
    QString errors;
    list.SetRedraw(false);
    ProgressTicker ticker(ws.progress);
    for (int i = 0; i < n; ++i) {
        // The user may stop between two renames; what is done stays done.
        if (!ticker.Tick(i, n, [&] {
                return QStringLiteral("파일 이름 변경 중... %1 / %2").arg(GroupedCount(i), GroupedCount(n));
            })) {
            report.notAttempted = n - i;
            break;
        }
        FileEntry& entry = *list.GetItemData(i);
        if (targets[i] == entry.path) continue;
        const int error =
            IsPlainName(plan[i].name) ? Move(ws.fs, entry.path, targets[i]) : EINVAL;
        if (error) {
            errors += QStringLiteral("%1 -> %2 변경 실패.\n").arg(entry.path, targets[i]);
            report.failures.push_back({i, entry.path, targets[i], error});
            continue;
        }
        entry.path = targets[i];
        RefreshRenamedRow(ws, i, plan[i].folder, plan[i].name);
        ++report.renamed;
    }
    list.SetRedraw(true);
    if (report.notAttempted > 0)
        errors += QStringLiteral("중지하였으므로 나머지 %1개는 변경하지 않았습니다.\n")
                      .arg(GroupedCount(report.notAttempted));
    ws.prompts.MessageBox(errors.isEmpty() ? QStringLiteral("파일 이름을 변경하였습니다.") : errors,
                          Buttons::Ok);
    return report;
}
