// Renames on a share, where every trip to the disk is slow: the slow-share
// file system built beside this program (1 ms a request, SLOW_SHARE_US to
// change it) is mounted over a folder in /tmp, and each tool renames the same
// files through it, side by side in one run, against the floor.
//   morvantix_share_bench [rounds]       (3 rounds unless told; medians)
// Needs /dev/fuse and the right to mount (root, or fusermount3); otherwise it
// says so and measures nothing.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchMeasure.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Here() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return ".";
    self[n] = 0;
    std::string path(self);
    return path.substr(0, path.rfind('/'));
}

// Runs a command in `folder`, its output dropped; its exit status.
int Run(const std::vector<std::string>& args, const std::string& folder) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Names as a camera and a user leave them: ASCII and Hangul, all .jpg.
std::string FileName(int i) {
    static const char* const kWords[] = {"사진", "IMG", "여름휴가", "photo", "문서", "DSC"};
    char number[16];
    std::snprintf(number, sizeof number, "%05d", i);
    return std::string(kWords[i % 6]) + '_' + number + ".jpg";
}

// The slow share, mounted for the life of this object.
class Share {
  public:
    explicit Share(const std::string& base) : m_back(base + "/back"), m_mount(base + "/mnt") {
        ::mkdir(m_back.c_str(), 0755);
        ::mkdir(m_mount.c_str(), 0755);
        struct statfs before;
        ::statfs(m_mount.c_str(), &before);
        const std::string server = Here() + "/slow-share";
        m_server = ::fork();
        if (m_server == 0) {
            // Many requests served at once, as a server does for its clients.
            ::execl(server.c_str(), server.c_str(), m_back.c_str(), m_mount.c_str(), "-f",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Mounted once the folder is another file system's root.
        for (int i = 0; i < 500; ++i) {
            struct statfs now;
            if (::statfs(m_mount.c_str(), &now) == 0 && now.f_type != before.f_type) {
                m_mounted = true;
                return;
            }
            int status = 0;
            if (::waitpid(m_server, &status, WNOHANG) == m_server) {
                m_server = -1;
                return;
            }
            ::usleep(10000);
        }
    }
    ~Share() {
        if (m_mounted)
            Run({"fusermount3", "-u", m_mount}, "/");
        if (m_server > 0)
            ::waitpid(m_server, nullptr, 0);
        ::rmdir(m_mount.c_str());
        ::rmdir(m_back.c_str());
    }
    bool Mounted() const { return m_mounted; }
    const std::string& Back() const { return m_back; }
    const std::string& Mount() const { return m_mount; }

  private:
    std::string m_back, m_mount;
    pid_t m_server = -1;
    bool m_mounted = false;
};

enum class Tool { Floor, Perl, Mmv, Cli };

const char* ToolName(Tool tool) {
    switch (tool) {
        case Tool::Floor:
            return "floor: readdir + renameat2, in turn";
        case Tool::Perl:
            return "perl rename (find | rename -0)";
        case Tool::Mmv:
            return "mmv";
        case Tool::Cli:
            return "morvantix-cli --apply";
    }
    return "";
}

// One job: `folders` folders of `perFolder` files each (one folder: the
// files lie in the job's folder itself), every .jpg to .png.
struct Job {
    int folders;
    int perFolder;
    std::vector<std::string> Subfolders() const {
        std::vector<std::string> names;
        for (int f = 0; folders > 1 && f < folders; ++f) {
            char name[16];
            std::snprintf(name, sizeof name, "f%02d", f);
            names.push_back(name);
        }
        if (names.empty())
            names.push_back(".");
        return names;
    }
};

std::vector<std::string> Command(Tool tool, const Job& job) {
    const bool nested = job.folders > 1;
    std::vector<std::string> args;
    switch (tool) {
        case Tool::Floor:
            args = {Here() + "/floor-rename", "ext"};
            break;
        case Tool::Perl:
            return {"/bin/sh", "-c",
                    std::string("find . -mindepth ") +
                        (nested ? "2 -maxdepth 2" : "1 -maxdepth 1") +
                        " -type f -name '*.jpg' -printf '%P\\0' | rename -0 's/\\.jpg\\z/.png/'"};
        case Tool::Mmv:
            return nested ? std::vector<std::string>{"mmv", "*/*.jpg", "#1/#2.png"}
                          : std::vector<std::string>{"mmv", "*.jpg", "#1.png"};
        case Tool::Cli:
            args = {MORVANTIX_CLI, "--ext", "png", "--apply"};
            break;
    }
    for (const std::string& folder : job.Subfolders())
        args.push_back(folder);
    return args;
}

struct Figures {
    std::vector<double> times;
    int wrong = 0;
};

// Every tool in turn on a fresh copy of the job's files, each round
// starting with another tool; the files are made and checked on the folder
// under the share, where no trip is slow.
std::vector<Figures> Measure(const Share& share, const Job& job, const std::vector<Tool>& tools,
                             int rounds) {
    std::vector<Figures> figures(tools.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < tools.size(); ++k) {
            const size_t t = (k + round) % tools.size();
            const std::string name = "job" + std::to_string(round) + "-" + std::to_string(t);
            const std::string back = share.Back() + "/" + name;
            ::mkdir(back.c_str(), 0755);
            for (const std::string& sub : job.Subfolders()) {
                const std::string folder = back + "/" + sub;
                ::mkdir(folder.c_str(), 0755);
                for (int i = 0; i < job.perFolder; ++i) {
                    const int fd = ::open((folder + "/" + FileName(i)).c_str(),
                                          O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
            const auto start = Clock::now();
            const int status = Run(Command(tools[t], job), share.Mount() + "/" + name);
            figures[t].times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            bool right = status == 0;
            for (const std::string& sub : job.Subfolders()) {
                const std::string folder = back + "/" + sub;
                const std::vector<std::string> names = Names(folder);
                right = right && int(names.size()) == job.perFolder;
                for (const std::string& n : names) {
                    right = right && n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0;
                    ::unlink((folder + "/" + n).c_str());
                }
                if (sub != ".")
                    ::rmdir(folder.c_str());
            }
            ::rmdir(back.c_str());
            figures[t].wrong += !right;
        }
    }
    return figures;
}

// Prints each tool's median against the floor's; returns our median.
double Print(const char* title, const std::vector<Tool>& tools, const std::vector<Figures>& f,
             double* floor, double* bestPeer) {
    std::printf("%s\n", title);
    *floor = Median(f[0].times);
    *bestPeer = 1e300;
    double ours = 0;
    for (size_t t = 0; t < tools.size(); ++t) {
        const double median = Median(f[t].times);
        const auto [lo, hi] = std::minmax_element(f[t].times.begin(), f[t].times.end());
        std::printf("  %-40s %7.3f s  %5.2fx floor  (runs %.3f..%.3f s)%s\n", ToolName(tools[t]),
                    median, median / *floor, *lo, *hi, f[t].wrong ? "  RENAMES WRONG" : "");
        if (tools[t] == Tool::Perl || tools[t] == Tool::Mmv)
            *bestPeer = std::min(*bestPeer, median);
        if (tools[t] == Tool::Cli)
            ours = median;
    }
    return ours;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 3;
    char base[] = "/tmp/morvantix-share-XXXXXX";
    if (!::mkdtemp(base)) {
        std::perror("mkdtemp");
        return 1;
    }
    int status = 0;
    {
        Share share(base);
        if (!share.Mounted()) {
            std::printf(
                "share benchmarks skipped: slow-share could not be mounted "
                "(needs /dev/fuse and fuse3)\n");
        } else {
            const char* wait = std::getenv("SLOW_SHARE_US");
            const std::string trip = wait && *wait ? std::string(wait) + " us" : "1 ms";
            const std::vector<Tool> tools = {Tool::Floor, Tool::Perl, Tool::Mmv, Tool::Cli};
            double floor = 0, peer = 0;

            const Job one{1, 1000};
            const std::string title1 = "share, " + trip + " a trip: 1,000 files in one folder, " +
                                       "every .jpg -> .png, " + std::to_string(rounds) +
                                       " rounds, medians";
            double ours =
                Print(title1.c_str(), tools, Measure(share, one, tools, rounds), &floor, &peer);
            std::printf(
                "  target: morvantix-cli <= 1.15x floor (%.2fx: %s), ahead of perl and "
                "mmv (%s)\n",
                ours / floor, ours / floor <= 1.15 ? "met" : "NOT met",
                ours < peer ? "met" : "NOT met");

            const Job spread{16, 64};
            const std::string title2 = "share, " + trip + " a trip: 1,024 files in 16 folders, " +
                                       "every .jpg -> .png, " + std::to_string(rounds) +
                                       " rounds, medians";
            ours =
                Print(title2.c_str(), tools, Measure(share, spread, tools, rounds), &floor, &peer);
            std::printf(
                "  target: morvantix-cli >= 5x faster than the floor (%.1fx: %s), "
                "ahead of perl and mmv (%.1fx: %s)\n",
                floor / ours, floor / ours >= 5 ? "met" : "NOT met", peer / ours,
                ours < peer ? "met" : "NOT met");
        }
    }
    ::rmdir(base);
    return status;
}
