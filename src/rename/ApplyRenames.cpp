#include "ApplyRenames.h"

#include <QHash>
#include <cerrno>

#include "CheckPlan.h"
#include "Columns.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "Format.h"
#include "ListControl.h"
#include "PathPieces.h"
#include "Progress.h"
#include "Prompts.h"
#include "ViewFlags.h"
#include "Workspace.h"

namespace {

// The report lists this many failures by name; a box of a hundred thousand
// lines could not be read, nor even shown in reasonable time.
constexpr size_t kShownFailures = 200;

// A name that is not one file name on this platform would move the entry
// somewhere else or name no file at all; such a row fails like any other.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(kPathSeparator) &&
           !name.contains(QChar(0));
}

// A change of letter case alone on a file system that ignores case: the
// target "exists" only because it is the source itself. That is so when no
// item in the folder bears the target name exactly; then go through a free
// temporary name. (Device and inode cannot tell: FUSE file systems give the
// two spellings different inode numbers.)
int MoveChangingCase(FileSystem& fs, const QString& from, const QString& to) {
    const QString folder = PathFolder(to), name = PathStem(to, true);
    bool taken = false;
    fs.ListFolder(folder.isEmpty() ? QStringLiteral("/") : folder,
                  [&](const QString& item, const FileStat&) { taken = taken || item == name; });
    if (taken)
        return EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary =
            JoinPath(folder, QStringLiteral(".morvantix-case-%1.tmp").arg(attempt));
        const int error = fs.MoveNoReplace(from, temporary);
        if (error == EEXIST)
            continue;
        if (error)
            return error;
        const int final = fs.MoveNoReplace(temporary, to);
        if (final)
            fs.MoveNoReplace(temporary, from);  // put it back under its own name
        return final;
    }
    return EEXIST;
}

int Move(FileSystem& fs, const QString& from, const QString& to, const FileIdentity& identity) {
    const int error = fs.MoveListed(from, to, identity);
    if (error == EEXIST && from != to && from.compare(to, Qt::CaseInsensitive) == 0 &&
        PathFolder(from) == PathFolder(to))
        return MoveChangingCase(fs, from, to);
    return error;
}

// Folders renamed in this pass, by their old path: the new path and when.
struct FolderMove {
    QString to;
    int order;
};

// Entries below a folder that this pass renamed still carry the folder's old
// path. Give them the path they have now, applying each folder move made
// after the entry's own last change, in the order they were made.
void RebaseBelowMovedFolders(Workspace& ws, const QHash<QString, FolderMove>& moves,
                             const std::vector<int>& changedAt) {
    ListControl& list = ws.list;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        FileEntry& entry = *list.GetItemData(row);
        QString path = entry.path;
        int after = changedAt[row];
        for (bool moved = true; moved;) {
            moved = false;
            for (qsizetype cut = path.lastIndexOf(kPathSeparator); cut > 0;
                 cut = path.lastIndexOf(kPathSeparator, cut - 1)) {
                auto it = moves.constFind(path.left(cut));
                if (it == moves.constEnd() || it->order <= after)
                    continue;
                path = it->to + path.mid(cut);
                after = it->order;
                moved = true;
                break;
            }
        }
        if (path == entry.path)
            continue;
        // The planned folder follows the entry unless another folder was planned.
        if (list.GetItemText(row, ColFolder) == PathFolder(entry.path))
            list.SetItemText(row, ColFolder, PathFolder(path));
        entry.path = path;
        if (TestFlagBit(ws.ViewFlags, ColFullPath))
            list.SetItemText(row, ColFullPath, path);
    }
}

void FocusList(Workspace& ws) {
    if (ws.focusList)
        ws.focusList();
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
    QHash<QString, FolderMove> folderMoves;
    std::vector<int> changedAt(n, 0);
    for (int i = 0; i < n; ++i) {
        // The user may stop between two renames; what is done stays done.
        if (!ticker.Tick(i, n, [&] {
                return QStringLiteral("파일 이름 변경 중... %1 / %2")
                    .arg(GroupedCount(i), GroupedCount(n));
            })) {
            report.notAttempted = n - i;
            break;
        }
        FileEntry& entry = *list.GetItemData(i);
        if (targets[i] == entry.path)
            continue;
        const int error = IsPlainName(plan[i].name)
                              ? Move(ws.fs, entry.path, targets[i], IdentityOf(entry))
                              : EINVAL;
        if (error) {
            if (report.failures.size() < kShownFailures)
                errors += QStringLiteral("%1 -> %2 변경 실패.\n").arg(entry.path, targets[i]);
            report.failures.push_back({i, entry.path, targets[i], error});
            continue;
        }
        if (entry.isFolder)
            folderMoves.insert(entry.path, {targets[i], report.renamed + 1});
        entry.path = targets[i];
        RefreshRenamedRow(ws, i, plan[i].folder, plan[i].name);
        changedAt[i] = ++report.renamed;
    }
    if (!folderMoves.isEmpty())
        RebaseBelowMovedFolders(ws, folderMoves, changedAt);
    list.SetRedraw(true);
    if (report.failures.size() > kShownFailures)
        errors += QStringLiteral("... 외 %1개 변경 실패.\n")
                      .arg(GroupedCount(report.failures.size() - kShownFailures));
    if (report.notAttempted > 0)
        errors += QStringLiteral("중지하였으므로 나머지 %1개는 변경하지 않았습니다.\n")
                      .arg(GroupedCount(report.notAttempted));
    ws.prompts.MessageBox(errors.isEmpty() ? QStringLiteral("파일 이름을 변경하였습니다.") : errors,
                          Buttons::Ok);
    return report;
}
