// The rename engine over 100,000 files, with and without its write-ahead
// journal, against the bare renameat2 loop it is judged by.
//   morvantix_journal_bench [N]   (MORVANTIX_BENCH_DIR: where the files are made)
#include <fcntl.h>
#include <stdio.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "ApplyJournal.h"
#include "BenchMeasure.h"
#include "BenchTree.h"
#include "FileSystem.h"
#include "RenameEngine.h"

namespace {

void Report(const char* what, long n, double program, double floor) {
    std::printf("%-34s N=%-8ld program %8.3f s  floor %8.3f s  ratio %5.2fx\n", what, n, program,
                floor, program / floor);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 100000;
    // The files lie in /tmp unless MORVANTIX_BENCH_DIR says where.
    const char* where = std::getenv("MORVANTIX_BENCH_DIR");
    BenchTree tree(QString::fromLocal8Bit(where && *where ? where : "/tmp"), n, 1000);
    QTemporaryDir state;  // journals of the rounds, never the user's own
    const JournalStore store(state.path() + QStringLiteral("/morvantix"));

    std::vector<QByteArray> from, to;
    std::vector<RenameStep> there, back;
    for (const QString& f : tree.Files()) {
        from.push_back(QFile::encodeName(f));
        to.push_back(QFile::encodeName(f + "_r"));
        const FileIdentity id = SystemFileSystem().Stat(f)->Identity();
        there.push_back({f, f + "_r", id, false, -1});
        back.push_back({f + "_r", f, id, false, -1});
    }
    auto loop = [&](std::vector<QByteArray>& a, std::vector<QByteArray>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            ::renameat2(AT_FDCWD, a[i].constData(), AT_FDCWD, b[i].constData(), RENAME_NOREPLACE);
    };
    auto engine = [&](bool journaled, Overlap overlap = Overlap::WhenSlow) {
        std::vector<RenameStep> steps = there;
        ApplyJournal journal(store);
        RenameEngine e(SystemFileSystem(), nullptr, QString());
        e.SetOverlap(overlap);
        if (journaled)
            e.SetLog(&journal);
        const double t = Seconds([&] {
            const RenameRun run = e.Run(steps);
            if (run.done != n)
                std::printf("  (renamed %d of %d)\n", run.done, n);
        });
        loop(to, from);
        return t;
    };
    // Rounds alternate the floor and the two programs over the same files;
    // medians of five, as the machines they run on are shared and noisy.
    std::vector<double> floors, bare, journaled, oneThread, overlapped;
    for (int round = 0; round < 5; ++round) {
        floors.push_back(Seconds([&] { loop(from, to); }));
        loop(to, from);
        bare.push_back(engine(false));
        journaled.push_back(engine(true));
        oneThread.push_back(engine(true, Overlap::Never));
        overlapped.push_back(engine(true, Overlap::Always));
    }
    const double floor = Median(floors);
    Report("engine without journal (renameat2)", n, Median(bare), floor);
    Report("engine with journal (renameat2)", n, Median(journaled), floor);
    Report("journal alone (engine floor)", n, Median(journaled), Median(bare));
    // The folders' moves side by side, which the engine chooses only where
    // moves are slow, against one thread on this local disk.
    Report("folders side by side (1 thread fl.)", n, Median(overlapped), Median(oneThread));
    return 0;
}
