// Benchmarks of Morvantix's own code against the floor each is judged by,
// measured in the same run so the ratio holds on a noisy machine.
//   morvantix_bench [all|jobs|jobs-ours|window|add|transforms|check|apply|sort|memory] [N]
#include <fcntl.h>
#include <ftw.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QCollator>
#include <QFile>
#include <QHashFunctions>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <unordered_set>

#include "AddFiles.h"
#include "ApplyRenames.h"
#include "AsciiCase.h"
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
#include "NameOps.h"
#include "PlanCheckBench.h"
#include "Prompts.h"
#include "ReportView.h"
#include "Sorting.h"
#include "TransformCommands.h"
#include "WholeJobBench.h"
#include "WindowBench.h"
#include "Workspace.h"

namespace {

// A ratio above 1 means the program took longer than its floor in the same run.
void Report(const char* what, long n, double program, double floor) {
    std::printf("%-34s N=%-8ld program %8.3f s  floor %8.3f s  ratio %5.2fx\n", what, n, program,
                floor, program / floor);
    std::fflush(stdout);
}

// Workspace is declared last because it is built from the members above it, which are constructed
// in declaration order.
struct Bench {
    ListControl list;
    // The icon loader returns an empty QVariant, so no icon work enters the timings.
    IconCache icons{list, [](const QString&, bool) { return QVariant(); }};
    BenchPrompts prompts;
    NoBenchClipboard clipboard;
    std::uint32_t flags = 0;
    Workspace ws{list, icons, prompts, SystemFileSystem(), clipboard, flags, {}, {}, {}};

    // Rows of fabricated entries: 1,000 files per folder.
    void Fill(int n) {
        // Redraw is off only for the batch of inserts and is turned back on once at the end.
        list.SetRedraw(false);
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<FileEntry>();
            e->path = QStringLiteral("/home/user/bench/") + BenchFolderName(i / 1000) + u'/' +
                      BenchFileName(i);
            // The sizes and times are synthetic; for i = 12345 the folder index is 12 and the size
            // is 12345 × 7919 mod 100000 = 60055.
            e->size = (i * 7919) % 100000;
            e->modified = std::int64_t(i % 5000) * 1000000000;
            InsertEntryRow(ws, std::move(e));
        }
        list.SetRedraw(true);
    }
};

// A report view showing the bench's rows, as the window has one.
struct ShownView {
    ReportView view;
    explicit ShownView(ListControl& list) {
        view.setModel(&list);
        view.resize(800, 600);
        view.show();
        // Lets the view lay out and show before any timing, so the measured work excludes first
        // display.
        QApplication::processEvents();
    }
};

// ---- 1. Adding a tree -------------------------------------------------------
std::vector<std::string>* g_walked;
// The floor's work per entry is one statx that does not follow links, then keeping the path;
// directories are walked but not recorded. The global carries the vector because an nftw callback
// gets no user data, and returning 0 keeps the walk going.
int WalkOne(const char* path, const struct stat*, int type, struct FTW*) {
    if (type == FTW_F || type == FTW_SL) {
        struct statx sx;
        ::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx);
        g_walked->emplace_back(path);
    }
    return 0;
}

void BenchAdd(int n) {
    BenchTree tree(QStringLiteral("/tmp"), n, 1000);
    const QByteArray root = QFile::encodeName(tree.Root());
    auto floor = [&] {
        std::vector<std::string> paths;
        g_walked = &paths;
        ::nftw(root.constData(), WalkOne, 64, FTW_PHYS);
        std::sort(paths.begin(), paths.end());
    };
    floor();  // warm the cache
    // Best of two rounds; the paint time reported is the one from the round with the fastest add.
    double floorTime = 1e9, programTime = 1e9, paintTime = 0;
    for (int round = 0; round < 2; ++round) {
        floorTime = std::min(floorTime, Seconds(floor));
        // A fresh Bench each round, so the list starts empty.
        Bench b;
        ShownView shown(b.list);
        const double t = Seconds([&] { AddBatch(b.ws, {tree.Root()}); });
        const double p = Seconds([&] { shown.view.repaint(); });
        if (b.list.GetItemCount() != n)
            std::printf("  (added %d rows, expected %d)\n", b.list.GetItemCount(), n);
        if (t < programTime) {
            programTime = t;
            paintTime = p;
        }
        ClearList(b.ws);
    }
    Report("add tree (walk+statx+sort floor)", n, programTime, floorTime);
    std::printf("%-34s first paint after adding: %.1f ms\n", "", paintTime * 1000);
}

// ---- 2. Transforms ------------------------------------------------------------
void BenchTransforms(int n) {
    Bench b;
    b.Fill(n);
    std::vector<QString> names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names.push_back(b.list.GetItemText(i, ColNewName));
    // Rewrites the names in place, so each floor starts from the previous floor's output, just as
    // each command edits the list left by the one before.
    auto plain = [&](const std::function<QString(const QString&)>& f) {
        return Seconds([&] {
            for (QString& s : names)
                s = f(s);
        });
    };
    struct Op {
        const char* name;
        std::function<void()> program;
        std::function<QString(const QString&)> floor;
    };
    // Order matters: the ops run in sequence on the same rows, and restore comes last.
    const Op ops[] = {
        {"replace (photo -> 그림)",
         [&] {
             b.prompts.value1 = "photo";
             b.prompts.value2 = QString::fromUtf8("그림");
             OnReplaceText(b.ws);
         },
         [](const QString& s) { return ReplaceAll(s, "photo", QString::fromUtf8("그림")); }},
        {"append _x",
         [&] {
             b.prompts.value1 = "_x";
             OnAppendText(b.ws);
         },
         [](const QString& s) { return InsertBeforeExtension(s, "_x", false); }},
        {"delete range 2..4",
         [&] {
             b.prompts.value1 = "2";
             b.prompts.value2 = "4";
             b.prompts.option = 0;
             OnDeleteRange(b.ws);
         },
         [](const QString& s) {
             auto p = SplitName(s, false);
             return DeleteRange(p.stem, 2, 4, false) + p.extension;
         }},
        {"pad digits 9",
         [&] {
             b.prompts.value1 = "9";
             b.prompts.option = 0;
             OnPadDigits(b.ws);
         },
         [](const QString& s) {
             auto p = SplitName(s, false);
             return PadDigits(p.stem, 9, false) + p.extension;
         }},
        {"numbering per folder",
         [&] {
             b.prompts.value1 = "4";
             b.prompts.value2 = "1";
             b.prompts.option = 2;
             OnAddNumbers(b.ws);
         },
         [c = 0](const QString& s) mutable {
             auto p = SplitName(s, false);
             return p.stem + NumberText(c++ % 1000, 4) + p.extension;
         }},
        {"extension change",
         [&] {
             b.prompts.value1 = "bak";
             OnExtChange(b.ws);
         },
         [](const QString& s) { return ChangeExtension(s, ".bak", false); }},
        {"restore", [&] { RestoreNames(b.ws); }, [](const QString& s) { return s; }},
    };
    for (const Op& op : ops) {
        const double program = Seconds(op.program);
        const double floor = plain(op.floor);
        // The per-million figure is program × 1e9 / n; for example, 0.5 s at n = 1,000,000 gives
        // 500 ms.
        std::printf(
            "%-34s N=%-8d program %8.3f s  floor %8.3f s  ratio %5.2fx  (%.0f ms per million "
            "rows)\n",
            op.name, n, program, floor, program / floor, program * 1e3 * 1e6 / n);
    }
}

// Appending rows for entries already collected (no disk), as a batch does.
void BenchInsert(int n) {
    Bench b;
    // The view is shown first so each insert pays for a visible model.
    ShownView shown(b.list);
    const double t = Seconds([&] { b.Fill(n); });
    std::printf("%-34s N=%-8d %.3f s (%.2f us per row)\n", "InsertEntryRow into a shown list", n, t,
                t * 1e6 / n);
}

// Editing many selected rows: one pass each.
void BenchEditing(int n) {
    Bench b;
    b.Fill(n);
    QItemSelection block;
    // Covers n/10 rows from a quarter of the way down; for n = 1,000,000 that is rows 250,000 to
    // 349,999 across all columns.
    block.select(b.list.index(n / 4, 0),
                 b.list.index(n / 4 + n / 10 - 1, ListControl::kColumns - 1));
    b.list.selectionModel()->select(block, QItemSelectionModel::Select);
    const double up = Seconds([&] { MoveSelectedUp(b.ws); });
    const double down = Seconds([&] { MoveSelectedDown(b.ws); });
    std::printf("%-34s N=%-8d %d selected: up %.3f s, down %.3f s\n", "move a block of rows", n,
                n / 10, up, down);
    // A thousand stretches, as shift- and ctrl-clicks make them.
    QItemSelection scattered;
    // For n = 1,000,000 the stretches are 500 rows at every other 500-row step, giving 1,000
    // stretches and half the rows.
    const int stretch = n / 2000;
    for (int i = 0; i + stretch <= n; i += 2 * stretch)
        scattered.select(b.list.index(i, 0),
                         b.list.index(i + stretch - 1, ListControl::kColumns - 1));
    b.list.selectionModel()->select(scattered, QItemSelectionModel::ClearAndSelect);
    const double removed = Seconds([&] { DeleteSelectedRows(b.ws); });
    std::printf("%-34s N=%-8d %d rows in 1,000 stretches: %.3f s\n", "delete selected rows", n,
                n / 2, removed);
}

// ---- 3. Plan check ------------------------------------------------------------
void BenchCheck(int n) {
    Bench b;
    b.Fill(n);
    std::vector<PlannedRow> plan;
    plan.reserve(n);
    std::vector<QString> joined;
    for (int i = 0; i < n; ++i) {
        // Each row's folder and new name feed both the program's plan and the floor's joined key.
        plan.push_back({b.list.GetItemText(i, ColFolder), b.list.GetItemText(i, ColNewName)});
        joined.push_back(plan.back().folder + u'/' + plan.back().name);
    }
    // Adapts qHash to the hasher interface std::unordered_set expects.
    struct H {
        size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };
    // The floor is a case-folded hash set of folder/name keys, the bare duplicate test that
    // CheckPlan is compared with.
    const double floor = Seconds([&] {
        std::unordered_set<QString, H> set;
        set.reserve(n);
        for (const QString& s : joined)
            set.insert(FoldAsciiCase(s));
    });
    std::vector<QString> targets;
    PlanProblem problem;
    const double program = Seconds([&] { problem = CheckPlan(plan, &targets); });
    if (problem.kind != PlanProblem::None)
        std::printf("  (unexpected problem in plan)\n");
    Report("plan check (hash set floor)", n, program, floor);
}

// ---- 4. Apply ----------------------------------------------------------------
void BenchApply(int n) {
    BenchTree tree(QStringLiteral("/tmp"), n, 1000);
    // Floor: a bare no-replace rename loop, there and back.
    std::vector<QByteArray> from, to;
    for (const QString& f : tree.Files()) {
        from.push_back(QFile::encodeName(f));
        to.push_back(QFile::encodeName(f + "_r"));
    }
    // Errors from renameat2 are ignored; RENAME_NOREPLACE matches the refusal to overwrite in the
    // floor.
    auto loop = [&](std::vector<QByteArray>& a, std::vector<QByteArray>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            ::renameat2(AT_FDCWD, a[i].constData(), AT_FDCWD, b[i].constData(), RENAME_NOREPLACE);
    };
    // Rounds alternate the floor and the program over the same files; medians.
    std::vector<double> floors, programs;
    for (int round = 0; round < 3; ++round) {
        floors.push_back(Seconds([&] { loop(from, to); }));
        // Puts the files back so the program's round starts from the original names.
        loop(to, from);
        Bench b;
        AddBatch(b.ws, {tree.Root()});
        for (int i = 0; i < b.list.GetItemCount(); ++i)
            b.list.SetItemText(i, ColNewName, b.list.GetItemText(i, ColNewName) + "_r");
        ApplyReport report;
        programs.push_back(Seconds([&] { report = ApplyRenames(b.ws); }));
        if (report.renamed != n)
            std::printf("  (renamed %d of %d)\n", report.renamed, n);
        // Restores the names so the next round renames the same files again.
        loop(to, from);
    }
    std::sort(floors.begin(), floors.end());
    std::sort(programs.begin(), programs.end());
    // With three rounds, the middle element after sorting is the median.
    const double floor = floors[1], program = programs[1];
    Report("apply renames (renameat2 loop)", n, program, floor);
}

// ---- 5. Sort -----------------------------------------------------------------
void BenchSort(int n) {
    Bench b;
    b.Fill(n);
    std::vector<QString> texts;
    // Paths are collected in reverse row order, so the floor sorts work that is not already in
    // order.
    for (int i = n - 1; i >= 0; --i)
        texts.push_back(b.list.GetItemData(i)->path);
    // Keys are built once with a fixed English locale, ignoring case, and then only indices are
    // sorted.
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const double floor = Seconds([&] {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (const QString& t : texts)
            keys.push_back(collator.sortKey(t));
        std::vector<int> index(n);
        std::iota(index.begin(), index.end(), 0);
        std::sort(index.begin(), index.end(),
                  [&](int a, int c) { return keys[a].compare(keys[c]) < 0; });
    });
    SortRows(b.ws, SortParamsForOption(3));  // descending, so the next sort has work to do
    const double byPath = Seconds([&] { SortRows(b.ws, SortParamsForOption(2)); });
    // Both sorts are judged against the same full-path key floor.
    Report("sort by full path (keys+index)", n, byPath, floor);
    const double byName = Seconds([&] { SortRows(b.ws, SortParamsForOption(1)); });
    Report("sort by name (keys+index)", n, byName, floor);
}

// ---- 6. Memory -----------------------------------------------------------------
void BenchMemory(int n) {
    // Measures the growth in resident memory over Fill alone, divided by the rows.
    const long before = ResidentBytes();
    Bench b;
    b.Fill(n);
    const long after = ResidentBytes();
    double pathBytes = 0;
    for (int i = 0; i < n; ++i)
        pathBytes += 2.0 * b.list.GetItemData(i)->path.size();
    const double perRow = double(after - before) / n;
    // For example, 300 bytes per row with 60-character paths prints 120 for the path and 180
    // beyond it.
    std::printf(
        "%-34s N=%-8d %6.0f bytes per row; path text alone %4.0f; beyond the path %4.0f bytes\n",
        "memory holding rows", n, perRow, pathBytes / n, perRow - pathBytes / n);
}

// Memory is measured in a fresh process: one that has already worked hard
// reuses freed memory and would show too little.
void InFreshProcess(const char* self, const char* what, int n) {
    // Flushes first so output already printed is not left in a buffer the fork would copy.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    // The child replaces itself with this same program asked for "memory N"; _exit(127) covers a
    // failed execl without running the copied process's exit handlers.
    if (pid == 0) {
        const std::string count = std::to_string(n);
        ::execl(self, self, what, count.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Uses the offscreen platform unless the caller chose one, so the views work without a
    // display.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString what = argc > 1 ? argv[1] : "all";
    // For "window-add", argv[2] is a path rather than a count, so n stays 0 there.
    const int n = argc > 2 && what != "window-add" ? std::atoi(argv[2]) : 0;
    // With no count given, each benchmark uses its own default size.
    auto pick = [&](int fallback) { return n > 0 ? n : fallback; };
    if (what == "all" || what == "jobs") {
        BenchWholeJobs(pick(100000), 3, false);
        // The extra million-row pass runs only when no count was given.
        if (n == 0)
            BenchWholeJobs(1000000, 1, true);
    }
    if (what == "jobs-ours")
        BenchWholeJobs(pick(100000), 3, false, false);
    // Reads argv[2] and argv[3] without checking argc, relying on the command line built for the
    // child process.
    if (what == "window-add")  // the fresh process of BenchWindowAdd
        RunWindowAdd(QFile::decodeName(argv[2]), std::atoi(argv[3]));
    if (what == "all" || what == "window")
        BenchWindowAdd(argv[0], pick(1000000));
    if (what == "all" || what == "pathlist")
        BenchWindowPathList(pick(7000000));
    if (what == "all" || what == "add") {
        BenchAdd(pick(100000));
        if (n == 0)
            BenchAdd(1000000);
    }
    if (what == "all" || what == "transforms")
        BenchTransforms(pick(1000000));
    if (what == "all" || what == "insert")
        BenchInsert(pick(100000));
    if (what == "all" || what == "editing")
        BenchEditing(pick(1000000));
    if (what == "all" || what == "check") {
        BenchCheck(pick(1000000));
        BenchPlanCheck(pick(1000000));
    }
    if (what == "all" || what == "apply")
        BenchApply(pick(100000));
    if (what == "all" || what == "sort")
        BenchSort(pick(1000000));
    // Runs only when named explicitly; "all" reaches it through a fresh process below.
    if (what == "memory")
        BenchMemory(pick(1000000));
    if (what == "all")
        InFreshProcess(argv[0], "memory", pick(1000000));
    return 0;
}
