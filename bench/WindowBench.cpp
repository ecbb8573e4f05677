#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "BenchMeasure.h"
#include "BenchPrompts.h"
#include "BenchTree.h"
#include "Columns.h"
#include "ListControl.h"
#include "MainDialog.h"
#include "TextExchange.h"
#include "ToolCommands.h"
#include "WindowBench.h"

namespace {

double ThreadCpuSeconds() {
    timespec t;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Bytes the allocator has handed out and not had back.
double HeapInUse() {
    const struct mallinfo2 m = ::mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

}  // namespace

void BenchWindowAdd(const char* self, int files) {
    BenchTree tree(QStringLiteral("/tmp"), files, 1000);
    std::fflush(stdout);
    const QByteArray root = QFile::encodeName(tree.Root());
    const std::string count = std::to_string(files);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(self, self, "window-add", root.constData(), count.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

void RunWindowAdd(const QString& root, int files) {
    ScriptedBenchPrompts prompts;  // NO: the files of the folder, not the folder
    NoBenchClipboard clipboard;
    MainDialog window{&prompts, &clipboard};
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    const long residentBefore = ResidentBytes();
    const double heapBefore = HeapInUse();

    // A timer that wants to run every 10 ms: the gaps between its runs are the
    // stretches in which the window handled no events at all.
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QString longestEndedAt, longestStartedAt, lastText;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 gap = sinceLast.restart();
        const QString text = window.Status()->text();
        if (gap > longest) {
            longest = gap;
            longestStartedAt = lastText;
            longestEndedAt = text;
        }
        lastText = text;
    });
    QElapsedTimer total;
    total.start();
    sinceLast.start();
    probe.start();
    window.DropPaths({root});
    // The rows shown and painted: the event loop runs until the probe has
    // gone its rounds undisturbed.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::processEvents();
    }
    probe.stop();
    const double seconds = total.elapsed() / 1000.0;

    const int rows = window.List().GetItemCount();
    double pathBytes = 0;
    for (int i = 0; i < rows; ++i)
        pathBytes += 2.0 * window.List().GetItemData(i)->path.size();
    const double residentPerRow = double(ResidentBytes() - residentBefore) / std::max(rows, 1);
    const double heapPerRow = (HeapInUse() - heapBefore) / std::max(rows, 1);
    const double pathPerRow = pathBytes / std::max(rows, 1);
    std::printf(
        "%-34s N=%-8d %.1f s; longest stretch without handling events %lld ms "
        "(target <= 100 ms: %s), from \"%s\" to \"%s\"%s\n",
        "add through the window", files, seconds, static_cast<long long>(longest),
        longest <= 100 ? "met" : "NOT met", qPrintable(longestStartedAt),
        qPrintable(longestEndedAt), rows == files ? "" : "  (rows missing)");
    std::printf(
        "%-34s N=%-8d %4.0f bytes per row beyond the path text (%.0f resident per row, "
        "path text %.0f; heap in use %.0f beyond it) (target <= 300: %s)\n",
        "memory after adding, real view", rows, residentPerRow - pathPerRow, residentPerRow,
        pathPerRow, heapPerRow - pathPerRow,
        residentPerRow - pathPerRow <= 300 ? "met" : "NOT met");
    std::fflush(stdout);

    // The regular-expression replace over the same rows, through the window
    // and its progress box, watched by the same probe.
    prompts.inputs.push_back({QStringLiteral("(\\d+)"), QStringLiteral("n\\1"), 0});
    longest = 0;
    longestStartedAt = longestEndedAt = lastText = QString();
    total.restart();
    sinceLast.restart();
    probe.start();
    OnRegexReplace(window.Ws());
    QApplication::processEvents();
    probe.stop();
    const double regexSeconds = total.elapsed() / 1000.0;
    const bool replaced =
        rows > 0 && window.List().GetItemText(rows - 1, ColNewName).contains(QStringLiteral("_n"));
    std::printf(
        "%-34s N=%-8d %.1f s (target <= 2 s: %s); longest stretch without handling events "
        "%lld ms (target <= 100 ms: %s)%s\n",
        "regex replace through the window", rows, regexSeconds,
        regexSeconds <= 2.0 ? "met" : "NOT met", static_cast<long long>(longest),
        longest <= 100 ? "met" : "NOT met", replaced ? "" : "  (names not replaced)");
    std::fflush(stdout);
}

namespace {

class ListPrompts : public ScriptedBenchPrompts {
  public:
    QString list;
    QStringList said;
    int MessageBox(const QString& text, Buttons buttons, const QString& path) override {
        said.push_back(text);
        return ScriptedBenchPrompts::MessageBox(text, buttons, path);
    }
    std::optional<QStringList> OpenFiles(const QString&, const QString&, bool) override {
        return QStringList{list};
    }
};

}  // namespace

void BenchWindowPathList(int lines) {
    const struct {
        const char* what;
        QByteArray line;
    } kinds[] = {{"names that are not there", "a\r\n"}, {"blank lines", " \r\n"}};
    for (const auto& kind : kinds) {
        const QString path = QStringLiteral("/tmp/morvantix-bench-list-%1.txt").arg(::getpid());
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return;
            const QByteArray block = kind.line.repeated(100000);
            for (int written = 0; written < lines; written += 100000)
                file.write(written + 100000 <= lines ? block : kind.line.repeated(lines - written));
        }
        const double mib = double(QFileInfo(path).size()) / (1 << 20);
        ListPrompts prompts;
        prompts.list = path;
        NoBenchClipboard clipboard;
        MainDialog window{&prompts, &clipboard};
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();

        // The longest stretch between two runs of a 10 ms timer, in the main
        // thread's processor time (judged: the machine is shared, and a busy
        // one stretches every wall-clock gap) and on the wall clock.
        QElapsedTimer sinceLast;
        double cpuSince = ThreadCpuSeconds(), longestCpu = 0;
        qint64 longestWall = 0;
        QString longestStartedAt, longestEndedAt, lastText;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const double cpu = ThreadCpuSeconds();
            const QString text = window.Status()->text();
            longestWall = std::max(longestWall, sinceLast.restart());
            if (cpu - cpuSince > longestCpu) {
                longestCpu = cpu - cpuSince;
                longestStartedAt = lastText;
                longestEndedAt = text;
            }
            cpuSince = cpu;
            lastText = text;
        });
        QElapsedTimer total;
        total.start();
        sinceLast.start();
        probe.start();
        OnLoadPaths(window.Ws());
        QApplication::processEvents();
        probe.stop();
        const double seconds = total.elapsed() / 1000.0;
        QFile::remove(path);
        std::printf(
            "%-34s N=%-8d %.1f MiB of %s, %.1f s; longest stretch without handling events "
            "%.0f ms of processor time (target <= 100 ms: %s; wall %lld ms), from \"%s\" to "
            "\"%s\"; %lld message(s)\n",
            "path list through the window", lines, mib, kind.what, seconds, longestCpu * 1000,
            longestCpu <= 0.1 ? "met" : "NOT met", static_cast<long long>(longestWall),
            qPrintable(longestStartedAt), qPrintable(longestEndedAt),
            static_cast<long long>(prompts.said.size()));
        std::fflush(stdout);
    }
}
