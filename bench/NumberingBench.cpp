// Numbering clashing names when every row is planned to one name (a burst
// of one second, a template without fields): the numbering alone, through
// "겹치는 이름에 번호 붙이기" over the list, and through the template dialog's
// preview, with the longest stretch in which a window would not answer.
//   morvantix_numbering_bench [N]
#include <time.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchMeasure.h"
#include "BenchPrompts.h"
#include "Columns.h"
#include "EntryRows.h"
#include "FolderNames.h"
#include "IconCache.h"
#include "InfoNaming.h"
#include "ListControl.h"
#include "MemoryFileSystem.h"
#include "NameClashes.h"
#include "Progress.h"
#include "Workspace.h"

namespace {

const QString kFolder = QStringLiteral("/home/user/bench/photos");
constexpr double kTarget = 1.0;          // seconds for the numbering of N rows
constexpr double kLongestStretch = 0.1;  // seconds a window may go without answering

double CpuNow() {
    timespec t;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Processor time, judged against the target (the machine is shared), and the wall clock.
struct Timing {
    double wall = 0, cpu = 0;
};
Timing Measure(const std::function<void()>& work) {
    Timing t;
    const double start = CpuNow();
    t.wall = Seconds(work);
    t.cpu = CpuNow() - start;
    return t;
}

void Report(const char* what, int n, Timing t, const QString& check) {
    std::printf("%-40s N=%-8d %8.3f s  target %.1f s %s  (wall %.3f s)%s%s\n", what, n, t.cpu,
                kTarget, t.cpu <= kTarget ? "ok" : "OVER TARGET", t.wall,
                check.isEmpty() ? "" : "  ", qPrintable(check));
    std::fflush(stdout);
}

// Empty when every name differs from every other (A-Z folded, as the marks compare).
QString Unclashing(const std::vector<QString>& names) {
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString folded = name.toLower();
        if (seen.contains(folded))
            return QStringLiteral("CLASH LEFT: ") + name;
        seen.insert(folded);
    }
    return {};
}

// A progress display that answers at every chance it is given, and keeps
// the longest stretch between two of them, in processor time (judged: the
// machine is shared) and on the wall clock.
class StretchProgress : public Progress {
  public:
    bool Report(const QString&, std::int64_t, std::int64_t, bool) override {
        Lap();
        return true;
    }
    void Finish() override {}
    int IntervalMs() const override { return 0; }
    void Start() {
        m_longest = {};
        m_since.start();
        m_cpuSince = CpuNow();
    }
    void Lap() {
        const double cpu = CpuNow();
        m_longest.cpu = std::max(m_longest.cpu, cpu - m_cpuSince);
        m_longest.wall = std::max(m_longest.wall, m_since.restart() / 1e3);
        m_cpuSince = cpu;
    }
    Timing Longest() const { return m_longest; }

  private:
    QElapsedTimer m_since;
    double m_cpuSince = 0;
    Timing m_longest;
};

void ReportStretch(Timing longest) {
    std::printf("%-40s longest stretch without answering %.3f s  target %.1f s %s  (wall %.3f s)\n",
                "", longest.cpu, kLongestStretch,
                longest.cpu <= kLongestStretch ? "ok" : "OVER TARGET", longest.wall);
    std::fflush(stdout);
}

// The template dialog: its preview runs once, as after a keystroke, then OK or Cancel.
class TemplateBenchPrompts : public ScriptedBenchPrompts {
  public:
    StretchProgress* progress = nullptr;
    bool accept = false;
    Timing preview;
    Timing previewStretch;
    int RunTemplate(TemplateRequest& request) override {
        request.m_strTemplate = QStringLiteral("사진");  // no field: every row one name
        progress->Start();
        preview = Measure([&] { request.preview(request); });
        progress->Lap();
        previewStretch = progress->Longest();
        progress->Start();
        return accept ? IDOK : IDCANCEL;
    }
};

struct Rows {
    ListControl list;
    IconCache icons{list, [](const QString&, bool) { return QVariant(); }};
    TemplateBenchPrompts prompts;
    NoBenchClipboard clipboard;
    MemoryFileSystem fs;
    StretchProgress progress;
    std::uint32_t flags = 0;
    Workspace ws{list, icons, prompts, fs, clipboard, flags, {}, {}, {}};

    explicit Rows(int n) {
        ws.progress = &progress;
        prompts.progress = &progress;
        list.SetRedraw(false);
        QStringList& names = fs.folders[kFolder];
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<FileEntry>();
            const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0'));
            e->path = kFolder + u'/' + name;
            names.push_back(name);
            InsertEntryRow(ws, std::move(e));
        }
        list.SetRedraw(true);
    }
    std::vector<QString> Names() const {
        std::vector<QString> names;
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.push_back(list.GetItemText(i, ColNewName));
        return names;
    }
};

// Every row planned to one name; with `pairs`, two rows in three are a raw
// photo and its JPEG, numbered together among the photos alone.
void BenchNumberingAlone(int n, bool pairs) {
    MemoryFileSystem fs;
    std::vector<QString> paths(n);
    std::vector<ClashRow> rows(n);
    for (int i = 0; i < n; ++i) {
        const int shot = pairs ? i / 3 * 2 + (i % 3 == 2) : i;
        const bool raw = pairs && i % 3 == 0;
        const QString extension = raw ? QStringLiteral(".CR2") : QStringLiteral(".JPG");
        const QString name =
            QStringLiteral("IMG_%1").arg(shot, 6, 10, QLatin1Char('0')) + extension;
        fs.folders[kFolder].push_back(name);
        paths[i] = kFolder + u'/' + name;
        rows[i] = {kFolder, QStringLiteral("20240501_143012") + extension, &paths[i], false,
                   pairs && i % 3 < 2 ? i / 3 : -1};
    }
    FolderListingCache disk(fs);
    std::vector<int> numbered;
    const Timing t = Measure([&] { numbered = NumberClashingNames(rows, disk); });
    std::vector<QString> names;
    for (const ClashRow& row : rows)
        names.push_back(row.name);
    QString check = Unclashing(names);
    if (int(numbered.size()) != n - (pairs ? 2 : 1))
        check += QStringLiteral(" NUMBERED %1").arg(numbered.size());
    Report(pairs ? "numbering alone, one name, pairs" : "numbering alone, one name", n, t, check);
}

void BenchNumberClashesCommand(int n) {
    Rows r(n);
    r.list.SetRedraw(false);
    for (int i = 0; i < n; ++i)
        r.list.SetItemText(i, ColNewName, QStringLiteral("20240501_143012.JPG"));
    r.list.SetRedraw(true);
    r.progress.Start();
    const Timing t = Measure([&] { OnNumberClashes(r.ws); });
    r.progress.Lap();
    Report("겹치는 이름에 번호 붙이기, one name", n, t, Unclashing(r.Names()));
    ReportStretch(r.progress.Longest());
}

void BenchTemplate(int n) {
    Rows r(n);
    r.prompts.accept = true;
    r.progress.Start();
    const Timing all = Measure([&] { OnNameFromInfo(r.ws); });
    r.progress.Lap();
    Report("template preview, one name", n, r.prompts.preview, {});
    ReportStretch(r.prompts.previewStretch);
    const Timing accepted{all.wall - r.prompts.preview.wall, all.cpu - r.prompts.preview.cpu};
    Report("template accepted, one name", n, accepted, Unclashing(r.Names()));
    ReportStretch(r.progress.Longest());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100000;
    BenchNumberingAlone(n, false);
    BenchNumberingAlone(n, true);
    BenchNumberClashesCommand(n);
    BenchTemplate(n);
    return 0;
}
