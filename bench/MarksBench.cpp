// Problem marking and the tools-menu commands over a million rows, each
// printed with the pure work it is compared with and the target it is judged by.
//   morvantix_marks_bench [N] [marks|commands]
// The second argument runs one half alone, for a profiler.
#include <time.h>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "BenchMeasure.h"
#include "BenchPrompts.h"
#include "BenchTree.h"
#include "CheckPlan.h"
#include "Columns.h"
#include "EntryRows.h"
#include "FileSystem.h"
#include "IconCache.h"
#include "ListControl.h"
#include "ListEditing.h"
#include "MemoryFileSystem.h"
#include "NameOps.h"
#include "PathPieces.h"
#include "Prompts.h"
#include "RowMarks.h"
#include "ToolCommands.h"
#include "ToolOps.h"
#include "Workspace.h"

namespace {

// CLOCK_THREAD_CPUTIME_ID counts only the processor time of the calling thread.
double CpuNow() {
    timespec t;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Time on the processor: on a shared machine the wall clock also counts the
// time other processes had it.
double CpuSeconds(const std::function<void()>& work) {
    const double start = CpuNow();
    work();
    return CpuNow() - start;
}

// Wall and processor time of the best of three runs: the machine is shared.
struct Timing {
    // Starting at 1e9 lets the first run's figures replace these.
    double wall = 1e9, cpu = 1e9;
};
// Wall and processor minimums are taken separately, so the two best figures may come from
// different runs.
Timing Best(const std::function<void()>& work, int runs = 3) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        double cpu = 0;
        // The processor clock is read inside the wall-clock measurement, so both cover the same
        // call to work.
        const double wall = Seconds([&] { cpu = CpuSeconds(work); });
        best.wall = std::min(best.wall, wall);
        best.cpu = std::min(best.cpu, cpu);
    }
    return best;
}

// Judged on processor time against the target; the wall clock is shown beside it.
void Report(const char* what, int n, Timing program, Timing floor, double target) {
    // The ratio is processor time over processor time: 0.240 s against a floor of 0.080 s prints
    // 3.00x.
    std::printf(
        "%-34s N=%-8d program %8.3f s  floor %8.3f s  ratio %5.2fx  target %5.3f s %s  (wall "
        "%.3f s)\n",
        what, n, program.cpu, floor.cpu, program.cpu / floor.cpu, target,
        program.cpu <= target ? "ok" : "OVER TARGET", program.wall);
    std::fflush(stdout);
}

struct Rows {
    ListControl list;
    IconCache icons{list, [](const QString&, bool) { return QVariant(); }};
    BenchPrompts prompts;
    NoBenchClipboard clipboard;
    // Folder listings come from memory, and a move in this file system never renames anything.
    MemoryFileSystem fs;
    std::uint32_t flags = 0;
    Workspace ws{list, icons, prompts, fs, clipboard, flags, {}, {}, {}};

    // 1,000 files per folder, as the other benchmarks build them.
    explicit Rows(int n) {
        list.SetRedraw(false);
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<FileEntry>();
            const QString folder = QStringLiteral("/home/user/bench/") + BenchFolderName(i / 1000);
            const QString name = BenchFileName(i);
            e->path = folder + u'/' + name;
            // Each name is also listed in its folder, so the in-memory disk holds exactly the
            // rows' current names under the same folder strings as the paths.
            fs.folders[folder].push_back(name);
            InsertEntryRow(ws, std::move(e));
        }
        list.SetRedraw(true);
    }
    // Pairs each row's folder with its new name, the input CheckPlan takes.
    std::vector<PlannedRow> Plan() const {
        std::vector<PlannedRow> plan;
        plan.reserve(list.GetItemCount());
        for (int i = 0; i < list.GetItemCount(); ++i)
            plan.push_back({list.GetItemText(i, ColFolder), list.GetItemText(i, ColNewName)});
        return plan;
    }
    std::vector<QString> Names() const {
        std::vector<QString> names;
        names.reserve(list.GetItemCount());
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.push_back(list.GetItemText(i, ColNewName));
        return names;
    }
};

void BenchMarks(int n) {
    Rows r(n);
    // One listing cache serves the first marking and every scene that follows.
    FolderListingCache cache(r.fs);
    const double first = Seconds([&] { MarkRows(r.list, cache); });
    std::printf("%-34s N=%-8d %.3f s\n", "first marking, nothing renamed", n, first);

    struct Scene {
        const char* name;
        std::function<void()> plan;
    };
    const Scene scenes[] = {
        {"re-mark, nothing renamed", [&] { RestoreNames(r.ws); }},
        {"re-mark, every row renamed",
         [&] {
             // The 'x' prefix gives every row a new name unlike any on disk, and the names stay
             // distinct from one another because the current names are.
             for (int i = 0; i < n; ++i)
                 r.list.SetItemText(i, ColNewName, u'x' + r.list.GetItemText(i, ColCurrentName));
         }},
        // Each row takes the next row's name: every target is on disk, and
        // whether it is freed in time depends on the order of the rows.
        {"re-mark, each row aims at the next",
         [&] {
             // The bound i + 1 < n stops before the last row, which keeps the name it was given by
             // the scene before, since the scenes are not reset between them.
             for (int i = 0; i + 1 < n; ++i)
                 r.list.SetItemText(i, ColNewName, r.list.GetItemText(i + 1, ColCurrentName));
         }},
    };
    for (const Scene& scene : scenes) {
        // The scene's renames run untimed, before marking.
        scene.plan();
        PlanSummary summary;
        // The summary is overwritten in each run, so the one printed is the last run's.
        const Timing program = Best([&] { summary = MarkRows(r.list, cache); });
        // The plan is read after marking so the floor checks the same folders and names.
        const std::vector<PlannedRow> plan = r.Plan();
        std::vector<QString> targets;
        const Timing floor = Best([&] { CheckPlan(plan, &targets); });
        // Marking is judged against 0.3 s of processor time.
        Report(scene.name, n, program, floor, 0.3);
        std::printf("%-34s (%d to rename, %d problems; floor: the apply's duplicate check)\n", "",
                    summary.changes, summary.problems);
    }
}

void BenchCommands(int n) {
    Rows r(n);
    struct Op {
        const char* name;
        std::function<void()> prepare;  // untimed
        std::function<void()> program;
        std::function<QString(const QString&)> floor;
        // Operations that give no target of their own are judged against half a second.
        double target = 0.5;
    };
    // Built once, outside the floor, so compiling the expression is not counted for each name.
    const QRegularExpression digits("(\\d+)");
    const Op ops[] = {
        {"regex replace (\\d+) -> n\\1", [] {},
         [&] {
             // The prompt answers are set inside the timed work, where the dialog would be
             // answered.
             r.prompts.value1 = "(\\d+)";
             r.prompts.value2 = "n\\1";
             r.prompts.option = 0;
             OnRegexReplace(r.ws);
         },
         [&](const QString& s) {
             // Only the stem is replaced and the extension is put back after it, so "a12.txt"
             // becomes "an12.txt".
             const NameParts p = SplitName(s, false);
             return QString(p.stem).replace(digits, "n\\1") + p.extension;
         },
         // One row after another through Qt, stoppable, each row's match checked.
         2.0},
        {"change case, all upper", [] {},
         [&] {
             r.prompts.option = 6;
             OnChangeCase(r.ws);
         },
         [](const QString& s) { return s.toUpper(); }},
        {"change case, title", [] {},
         [&] {
             r.prompts.option = 8;
             OnChangeCase(r.ws);
         },
         [](const QString& s) { return s.toLower(); }},
        {"compose NFC, names composed", [] {}, [&] { OnComposeNfc(r.ws); },
         [](const QString& s) { return s.normalized(QString::NormalizationForm_C); }},
        {"compose NFC, names decomposed",
         [&] {
             // Decomposing each new name first gives the command composition to do; this runs in
             // prepare, outside the timing.
             for (int i = 0; i < n; ++i)
                 r.list.SetItemText(
                     i, ColNewName,
                     r.list.GetItemText(i, ColNewName).normalized(QString::NormalizationForm_D));
         },
         [&] { OnComposeNfc(r.ws); },
         [](const QString& s) { return s.normalized(QString::NormalizationForm_C); }},
    };
    for (const Op& op : ops) {
        // Every operation starts from restored names, changed only by its own prepare.
        RestoreNames(r.ws);
        op.prepare();
        // Read after prepare, so the floor sees the decomposed names where that operation asks for
        // them.
        std::vector<QString> names = r.Names();
        // A single run: a second run would start from the first run's output, since nothing
        // restores the names between runs.
        const Timing program = Best(op.program, 1);
        const Timing floor = Best(
            [&] {
                for (QString& s : names)
                    s = op.floor(s);
            },
            1);
        Report(op.name, n, program, floor, op.target);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    // With no second argument both halves run; "marks" or "commands" picks one, and any other word
    // runs neither.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (only.isEmpty() || only == u"marks")
        BenchMarks(n);
    if (only.isEmpty() || only == u"commands")
        BenchCommands(n);
    return 0;
}
