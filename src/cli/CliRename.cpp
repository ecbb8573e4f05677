#include "CliRename.h"

#include <memory>
#include <vector>

#include "AddFiles.h"
#include "ApplyJournal.h"
#include "BatchOrder.h"
#include "CliArguments.h"
#include "CliOutput.h"
#include "CliPrompts.h"
#include "Columns.h"
#include "FailureReason.h"
#include "FileSystem.h"
#include "IconCache.h"
#include "ListControl.h"
#include "MediaReading.h"
#include "MessageName.h"
#include "NativePath.h"
#include "PathListLines.h"
#include "PathPieces.h"
#include "PlannedSteps.h"
#include "Progress.h"
#include "RenameEngine.h"
#include "RenameReport.h"
#include "RowMarks.h"
#include "StandardStreams.h"
#include "StepCommands.h"
#include "StepRunner.h"
#include "WorkingFolder.h"
#include "Workspace.h"

namespace {

class NoClipboard : public Clipboard {
  public:
    void SetText(const QString&) override {}
};

// The path from the root; "." and ".." are worked out where the paths are added.
QString Absolute(const QString& typed, const QString& cwd) {
    const QString path = PathInProgramForm(typed);
    return IsWholePath(path)              ? path
           : cwd.endsWith(kPathSeparator) ? cwd + path
                                          : cwd + kPathSeparator + path;
}

// Every path given made absolute. Whether each names something is found out
// once, where it is added.
QStringList AbsolutePaths(const CliArguments& args, const QString& cwd) {
    QStringList paths;
    for (const QString& path : args.paths)
        paths.push_back(Absolute(path, cwd));
    return paths;
}

// Every --from list opened through the one reader of path lists, which the
// window's "경로목록 불러오기" reads with too; false (after saying which) when
// one cannot be read.
bool OpenLists(const CliArguments& args, ProgressTicker& ticker,
               std::vector<std::unique_ptr<PathListLines>>& lists) {
    const auto records =
        args.nulSeparated ? PathListLines::Records::NulSeparated : PathListLines::Records::Lines;
    for (const QString& source : args.fromFiles) {
        auto lines = std::make_unique<PathListLines>();
        const bool opened =
            source == QLatin1String("-")
                ? lines->OpenStandardInput(QStringLiteral("표준 입력"), ticker, records)
                : lines->Open(source, ticker, records);
        if (!opened) {
            PrintError(lines->Problem().isEmpty() ? QStringLiteral("중단하였습니다.")
                                                  : lines->Problem());
            return false;
        }
        lists.push_back(std::move(lines));
    }
    return true;
}

// Whether anything done or told depends on the order of the rows before the
// plan is marked: the rows printed, or a step that weighs a row against the
// others (numbers, a template, clashing names).
bool RowOrderCounts(const CliArguments& args) {
    if (!StandardOutputDiscarded())
        return true;
    for (const PresetStep& step : args.steps) {
        const StepCommand* command = StepCommandNamed(step.command);
        if (!command || !command->rowByRow)
            return true;
    }
    return false;
}

bool PrintMessages(CliPrompts& prompts) {
    const QStringList messages = prompts.TakeMessages();
    for (const QString& text : messages)
        PrintError(text);
    return !messages.isEmpty();
}

QString TargetOf(const ListControl& list, int row) {
    return JoinPath(list.GetItemText(row, ColFolder), list.GetItemText(row, ColNewName));
}

// The plan as the window marks it; the number of rows with problems.
int PrintPlan(const ListControl& list, bool json, bool problemsOnly) {
    RowPrinter printer(json);
    int problems = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const std::uint8_t mark = list.GetRowMark(row);
        const bool problem = PlanMark::ProblemOf(mark) != PlanMark::None;
        problems += problem;
        if ((problem || (!problemsOnly && (mark & PlanMark::kChanges))))
            printer.Print({list.GetItemData(row)->path, TargetOf(list, row),
                           problem ? "problem" : "planned",
                           problem ? PlanMarkReason(mark) : QString()});
    }
    return problems;
}

// Moves the planned rows and says how each went; the program ends there.
[[noreturn]] void Apply(Workspace& ws, bool json) {
    ListControl& list = ws.list;
    std::vector<PlannedRow> plan;
    plan.reserve(list.GetItemCount());
    for (int i = 0; i < list.GetItemCount(); ++i)
        plan.push_back({list.GetItemText(i, ColFolder), list.GetItemText(i, ColNewName)});
    std::vector<RenameStep> steps;
    if (CheckAndMakeSteps(list, plan, &steps).kind != PlanProblem::None)
        ExitKeepingMemory(
            kPlanProblems);  // the marks found it first; kept as the engine's own check
    plan.clear();

    // Nothing moves before the whole plan is safely in the journal.
    JournalStore store;
    ApplyJournal journal(store);
    RenameEngine engine(ws.fs, ws.progress, QStringLiteral("파일 이름 변경 중..."));
    engine.SetLog(&journal);
    const RenameRun run = engine.Run(steps);
    if (run.journalFailed && run.done == 0 && run.failed == 0) {
        PrintError(QStringLiteral("변경 기록을 남길 수 없어 파일 이름을 변경하지 않았습니다.\n%1")
                       .arg(journal.Problem()));
        ExitKeepingMemory(kError);
    }
    {
        RowPrinter printer(json);
        auto unkept = run.unkeptAttributes.begin();
        const int shown = printer.Shown() ? int(run.results.size()) : 0;
        for (int i = 0; i < shown; ++i) {
            const StepResult& result = run.results[i];
            switch (result.outcome) {
                case StepOutcome::Done: {
                    QString note;
                    if (unkept != run.unkeptAttributes.end() && unkept->first == i)
                        note = UnkeptNote((unkept++)->second);
                    printer.Print({result.from, result.to, "renamed", note});
                    break;
                }
                case StepOutcome::Failed:
                    printer.Print({result.from, result.to, "failed", StepFailureText(result)});
                    break;
                case StepOutcome::NotAttempted:
                    printer.Print({result.from, result.to, "not-attempted",
                                   CliProgress::Interrupted() ? QStringLiteral("중단됨")
                                                              : QStringLiteral("멈춤")});
                    break;
                case StepOutcome::Unchanged:
                    break;
            }
        }
    }
    QString summary =
        QStringLiteral("파일 이름 %1개를 변경하였습니다.").arg(GroupedCount(run.done));
    if (run.failed > 0)
        summary += QStringLiteral(" %1개는 실패하였습니다.").arg(GroupedCount(run.failed));
    if (run.notAttempted > 0)
        summary += QStringLiteral(" %1개는 중단되어 바꾸지 않았습니다.")
                       .arg(GroupedCount(run.notAttempted));
    PrintError(summary);
    // The journal is ended and closed: nothing is left to write but the output.
    if (run.journalFailed) {
        PrintError(
            QStringLiteral("변경 기록에 쓸 수 없어 멈추었습니다.\n%1").arg(journal.Problem()));
        ExitKeepingMemory(kError);
    }
    ExitKeepingMemory(run.failed > 0 || run.notAttempted > 0 ? kSomeFailed : kDone);
}

}  // namespace

int RunRename(const CliArguments& args) {
    FileSystem& fs = SystemFileSystem();
    const QString cwd = WorkingFolder();
    // A working folder removed meanwhile has no path: a relative path would
    // be read from the root, naming what nobody meant.
    if (cwd.isEmpty())
        for (const QString& path : args.paths)
            if (!IsWholePath(PathInProgramForm(path))) {
                PrintError(QStringLiteral("작업 폴더를 알 수 없어 상대 경로를 쓸 수 없습니다: %1")
                               .arg(MessageName(path)));
                return kError;
            }
    const QStringList paths = AbsolutePaths(args, cwd);

    ListControl list;
    IconCache icons{list, nullptr};  // rows nobody sees
    CliPrompts prompts(args.folders);
    NoClipboard clipboard;
    std::uint32_t viewFlags = 0;
    Workspace ws{list, icons, prompts, fs, clipboard, viewFlags, {}, {}, {}};
    CliProgress progress;
    ws.progress = &progress;
    ws.takenTimes = ReadTakenTimes;  // as the window has it
    // The marks come moments after the adding: a folder listed whole there
    // is not listed again. What changes meanwhile, the apply finds on disk
    // (it never overwrites).
    FolderListingCache disk(fs);
    ws.keptListings = &disk;

    // Rows that nobody sees, named each by itself, are ordered only if their
    // marks turn out to depend on it: a large batch sorts by a collation key
    // per path.
    const AddedOrder order = RowOrderCounts(args) ? AddedOrder::Sorted : AddedOrder::AsListed;
    std::vector<qsizetype> missing;
    if (args.fromFiles.isEmpty()) {
        AddBatch(ws, paths, &missing, order);
    } else {
        std::vector<std::unique_ptr<PathListLines>> lists;
        {
            ProgressTicker ticker(ws.progress);
            if (!OpenLists(args, ticker, lists))
                return kError;
        }
        std::size_t at = 0;
        const auto nextLine = [&](QString* line) {
            for (; at < lists.size(); ++at)
                if (lists[at]->Next(line))
                    return true;
            return false;
        };
        AddPathLines(ws, nextLine, {args.nulSeparated, cwd}, paths, &missing, order);
    }
    if (!missing.empty()) {
        PrintError(
            QStringLiteral("찾을 수 없습니다: %1").arg(MessageName(args.paths[missing.front()])));
        return kError;
    }
    if (PrintMessages(prompts))
        return kError;  // something could not be added: the list is not what was asked
    // A step that ended in a message was refused; a closing count is only told.
    if (RunSteps(ws, args.steps) < args.steps.size()) {
        PrintMessages(prompts);
        return kUsage;
    }
    PrintMessages(prompts);
    PlanSummary summary = MarkRows(list, disk);
    if (order == AddedOrder::AsListed && (summary.targetsTaken > 0 || summary.problems > 0)) {
        // A target freed by an earlier row, or rows that clash (the later
        // one fails): which row wins depends on the order, so the rows take
        // the window's order and are marked again (from the same listings).
        SortRowsFrom(list, 0, ws.progress);
        summary = MarkRows(list, disk);
    }
    // A pass stopped half-way leaves a plan nobody asked for: nothing of it runs.
    if (CliProgress::Interrupted()) {
        PrintError(QStringLiteral("중단하였습니다. 아무것도 바꾸지 않았습니다."));
        return kError;
    }
    // A hint, as in the window's status line: these rows do not stop the apply.
    if (summary.lackingInfo > 0)
        PrintError(QStringLiteral("정보 없음: 파일에 템플릿의 항목이 없는 행이 %1개 있습니다.")
                       .arg(GroupedCount(summary.lackingInfo)));
    if (!args.apply) {
        PrintPlan(list, args.json, false);
        ExitKeepingMemory(summary.problems > 0 ? kPlanProblems : kDone);
    }
    if (summary.problems > 0) {
        PrintPlan(list, args.json, true);
        PrintError(QStringLiteral("문제가 있는 행이 %1개 있어 아무것도 바꾸지 않았습니다.")
                       .arg(GroupedCount(summary.problems)));
        return kPlanProblems;
    }
    if (summary.changes == 0) {
        PrintError(QStringLiteral("바꿀 이름이 없습니다."));
        return kDone;
    }
    Apply(ws, args.json);
}
