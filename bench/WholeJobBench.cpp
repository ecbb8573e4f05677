#include "WholeJobBench.h"
#include "BenchMeasure.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AddFiles.h"
#include "ApplyRenames.h"
#include "BenchPrompts.h"
#include "FileSystem.h"
#include "IconCache.h"
#include "ListControl.h"
#include "TransformCommands.h"
#include "Workspace.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Job { Extension, Numbering };
enum class Tool { Floor, PerlRename, Mmv, Morvantix, Cli };

const char* ToolName(Tool tool) {
    switch (tool) {
        case Tool::Floor:
            return "floor: readdir + renameat2";
        case Tool::PerlRename:
            return "perl rename (find | rename -0)";
        case Tool::Mmv:
            return "mmv";
        case Tool::Morvantix:
            return "Morvantix: add, command, check, apply";
        case Tool::Cli:
            return "morvantix-cli --apply";
    }
    return "";
}

// Names as a camera and a user leave them: ASCII and Hangul, all .jpg.
std::string JobFileName(int i) {
    static const char* const kWords[] = {"사진", "IMG", "여름휴가", "photo", "문서", "DSC"};
    char number[16];
    std::snprintf(number, sizeof number, "%07d", i);
    return std::string(kWords[i % 6]) + '_' + number + ".jpg";
}

std::vector<std::string> ListNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    return names;
}

// A folder made fresh for one run and removed after it; the disk is synced
// both times so that one run's writeback does not land in the next one's time.
class JobFolder {
  public:
    JobFolder(const std::string& path, const std::vector<std::string>& names) : m_path(path) {
        ::mkdir(m_path.c_str(), 0755);
        const int dir = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (const std::string& name : names) {
            const int fd = ::openat(dir, name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        ::syncfs(dir);
        ::close(dir);
    }
    ~JobFolder() {
        const int dir = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (const std::string& name : ListNames(m_path))
            ::unlinkat(dir, name.c_str(), 0);
        ::syncfs(dir);
        ::close(dir);
        ::rmdir(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

// Every file renamed as the job says, and nothing else on disk: the names
// found are exactly the expected ones (numbers: each of 1..N once).
bool Verify(const std::string& folder, Job job, const std::vector<std::string>& sortedOriginals) {
    std::vector<std::string> found = ListNames(folder);
    if (found.size() != sortedOriginals.size())
        return false;
    std::vector<std::string> before;
    std::vector<int> numbers;
    before.reserve(found.size());
    for (const std::string& name : found) {
        if (job == Job::Extension) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0)
                return false;
            before.push_back(name.substr(0, name.size() - 4) + ".jpg");
        } else {
            if (name.size() < 8 || name[6] != '_' ||
                !std::all_of(name.begin(), name.begin() + 6,
                             [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            numbers.push_back(std::stoi(name.substr(0, 6)));
            before.push_back(name.substr(7));
        }
    }
    std::sort(before.begin(), before.end());
    if (before != sortedOriginals)
        return false;
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] != static_cast<int>(i) + 1)
            return false;
    return true;
}

// Runs a command in `folder`; false when it did not exit with 0. `quiet`:
// its standard output goes nowhere (a line for each of 100,000 renames).
bool RunCommand(const std::vector<std::string>& args, const std::string& folder,
                bool quiet = false) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where Morvantix's last run spent its time: adding, the command, check and apply.
struct Phases {
    double add = 0, command = 0, apply = 0;
};
Phases g_lastPhases;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The whole job through Morvantix's own code, as a user does it in the window:
// add the folder (its files, not the folder itself), run the command with its
// answers, then check and apply.
bool RunMorvantix(const std::string& folder, Job job, int files) {
    ListControl list;
    IconCache icons{list, [](const QString&, bool) { return QVariant(); }};
    ScriptedBenchPrompts prompts;
    NoBenchClipboard clipboard;
    std::uint32_t flags = 0;
    Workspace ws{list, icons, prompts, SystemFileSystem(), clipboard, flags, {}, {}, {}};
    auto start = Clock::now();
    AddBatch(ws, {QFile::decodeName(folder.c_str())});
    g_lastPhases.add = SecondsSince(start);
    start = Clock::now();
    if (job == Job::Extension) {
        prompts.inputs = {{QStringLiteral("png"), {}, 0}};
        OnExtChange(ws);
    } else {
        // %06d_name: "_" before every name, then six-digit numbers in front from 1.
        prompts.inputs = {{QStringLiteral("_"), {}, 0},
                          {QStringLiteral("6"), QStringLiteral("1"), 1}};
        OnPrependText(ws);
        OnAddNumbers(ws);
    }
    g_lastPhases.command = SecondsSince(start);
    start = Clock::now();
    const bool renamed = ApplyRenames(ws).renamed == files;
    g_lastPhases.apply = SecondsSince(start);
    return renamed;
}

bool RunTool(Tool tool, Job job, const std::string& folder, int files) {
    const bool numbering = job == Job::Numbering;
    switch (tool) {
        case Tool::Floor: {
            const QByteArray floor =
                QFile::encodeName(QCoreApplication::applicationDirPath() + "/floor-rename");
            return RunCommand({floor.toStdString(), numbering ? "number" : "ext", folder}, folder);
        }
        case Tool::PerlRename: {
            // Far more names than one command line holds: they come on stdin.
            const std::string expression =
                numbering ? "'$_ = sprintf(\"%06d_%s\", ++$main::n, $_)'" : "'s/\\.jpg\\z/.png/'";
            const std::string filter = numbering ? "" : " -name '*.jpg'";
            return RunCommand({"/bin/sh", "-c",
                               "find . -mindepth 1 -maxdepth 1 -type f" + filter +
                                   " -printf '%P\\0' | rename -0 " + expression},
                              folder);
        }
        case Tool::Mmv:
            return RunCommand({"mmv", "*.jpg", "#1.png"}, folder);
        case Tool::Morvantix:
            return RunMorvantix(folder, job, files);
        case Tool::Cli: {
            // The same job typed on the command line: the folder's files, in full-path order.
            const std::string cli = MORVANTIX_CLI;
            if (numbering)
                return RunCommand(
                    {cli, "--prepend", "_", "--number", "1", "1", "6", "--before", "--apply", "."},
                    folder, true);
            return RunCommand({cli, "--ext", "png", "--apply", "."}, folder, true);
        }
    }
    return false;
}

// Where the folders are made: MORVANTIX_BENCH_DIR, else memory (/dev/shm),
// so that the figures are the programs' own work and not the shared disk's
// writeback, which on a busy machine varies threefold from run to run.
std::string JobsBase() {
    const char* chosen = std::getenv("MORVANTIX_BENCH_DIR");
    if (chosen && *chosen)
        return chosen;
    struct stat st;
    return ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
}

void RunJob(Job job, int files, int rounds, const std::vector<Tool>& tools) {
    std::vector<std::string> names;
    names.reserve(files);
    for (int i = 0; i < files; ++i)
        names.push_back(JobFileName(i));
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());

    const std::string where = JobsBase();
    const std::string base = where + "/morvantix-jobs-" + std::to_string(::getpid());
    ::mkdir(base.c_str(), 0755);
    std::vector<std::vector<double>> times(tools.size());
    std::vector<int> failures(tools.size(), 0);
    std::vector<std::pair<double, Phases>> ourRuns;
    for (int round = 0; round < rounds; ++round) {
        // Alternating, and each round starting with another tool, so that a
        // slow stretch of the machine falls on every tool alike.
        for (size_t k = 0; k < tools.size(); ++k) {
            const size_t t = (k + round) % tools.size();
            JobFolder folder(base + "/round" + std::to_string(round) + "-" + std::to_string(t),
                             names);
            const auto start = Clock::now();
            const bool ran = RunTool(tools[t], job, folder.Path(), files);
            times[t].push_back(std::chrono::duration<double>(Clock::now() - start).count());
            if (tools[t] == Tool::Morvantix)
                ourRuns.push_back({times[t].back(), g_lastPhases});
            if (!ran || !Verify(folder.Path(), job, sorted))
                ++failures[t];
        }
    }
    ::rmdir(base.c_str());

    std::printf("whole job: %s, %d files in one folder under %s, fresh folder per run, %s\n",
                job == Job::Extension ? "every .jpg -> .png" : "numbering %06d_name", files,
                where.c_str(),
                rounds > 1 ? (std::to_string(rounds) + " rounds, medians").c_str() : "one round");
    const double floor = Median(times[0]);
    double bestPeer = 1e300;
    bool peers = false;
    for (size_t t = 0; t < tools.size(); ++t)
        if (tools[t] == Tool::PerlRename || tools[t] == Tool::Mmv) {
            bestPeer = std::min(bestPeer, Median(times[t]));
            peers = true;
        }
    for (size_t t = 0; t < tools.size(); ++t) {
        const double median = Median(times[t]);
        const auto [lo, hi] = std::minmax_element(times[t].begin(), times[t].end());
        std::printf("  %-40s %8.3f s  %5.2fx floor  (runs %.3f..%.3f s)%s\n", ToolName(tools[t]),
                    median, median / floor, *lo, *hi, failures[t] ? "  RENAMES WRONG ON DISK" : "");
    }
    std::sort(ourRuns.begin(), ourRuns.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const Phases& phases = ourRuns[ourRuns.size() / 2].second;
    std::printf("  %-40s add %.3f s, command %.3f s, check and apply %.3f s\n",
                "Morvantix's median run:", phases.add, phases.command, phases.apply);
    for (size_t t = 0; t < tools.size(); ++t) {
        if (tools[t] != Tool::Morvantix && tools[t] != Tool::Cli)
            continue;
        const double ours = Median(times[t]);
        std::printf("  target: %s <= 1.15x floor (%.2fx: %s), ahead of every peer (%s)\n",
                    tools[t] == Tool::Cli ? "morvantix-cli" : "Morvantix", ours / floor,
                    ours / floor <= 1.15 ? "met" : "NOT met",
                    !peers            ? "no peers run"
                    : ours < bestPeer ? "met"
                                      : "NOT met");
    }
    std::fflush(stdout);
}

}  // namespace

void BenchWholeJobs(int files, int rounds, bool large, bool withPeers) {
    if (!withPeers) {
        RunJob(Job::Extension, files, rounds, {Tool::Floor, Tool::Morvantix, Tool::Cli});
        RunJob(Job::Numbering, files, rounds, {Tool::Floor, Tool::Morvantix, Tool::Cli});
        return;
    }
    if (large) {
        RunJob(Job::Extension, files, 1,
               {Tool::Floor, Tool::PerlRename, Tool::Mmv, Tool::Morvantix, Tool::Cli});
        return;
    }
    RunJob(Job::Extension, files, rounds,
           {Tool::Floor, Tool::PerlRename, Tool::Mmv, Tool::Morvantix, Tool::Cli});
    RunJob(Job::Numbering, files, rounds,
           {Tool::Floor, Tool::PerlRename, Tool::Morvantix, Tool::Cli});
}
