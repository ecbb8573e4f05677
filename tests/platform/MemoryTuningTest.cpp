#include <gnu/libc-version.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Whether this machine gives large pages only on request and the C library
// can be told to ask: then the program restarts once, else never.
bool MachineAsksForLargePages() {
    QFile enabled(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    int major = 0, minor = 0;
    std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor);
    return enabled.open(QIODevice::ReadOnly) && enabled.readAll().contains("[madvise]") &&
           (major > 2 || (major == 2 && minor >= 35));
}

struct Started {
    int starts = 0;
    QList<QByteArray> lines;  // the arguments after the first, "tunables=...", "name=..."
};

Started RunProbe(const QByteArray* tunables, const QStringList& args) {
    QTemporaryDir dir;
    const QString startsFile = dir.filePath(QStringLiteral("starts"));
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    if (tunables)
        env.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(*tunables));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(MORVANTIX_RESTART_PROBE), QStringList{startsFile} + args);
    Started result;
    if (!probe.waitForFinished(30000)) {
        probe.kill();
        probe.waitForFinished();
        return result;  // a restart loop never finishes
    }
    result.lines = probe.readAllStandardOutput().split('\n');
    if (!result.lines.isEmpty() && result.lines.back().isEmpty())
        result.lines.removeLast();  // after the last line's end
    QFile starts(startsFile);
    if (starts.open(QIODevice::ReadOnly))
        result.starts = starts.readAll().count("start\n");
    return result;
}

TEST(LargePages, TheProgramRestartsAtMostOnceWithItsArgumentsAndTheUsersTunables) {
    const bool restarts = MachineAsksForLargePages();
    // Hangul with a space, an empty argument and an option come through as given.
    const QStringList args{QStringLiteral("가 나.txt"), QString(), QStringLiteral("--version")};
    struct Case {
        const char* given;  // nullptr: no tunables at all
        const char* expected;
        bool mayRestart;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1", true},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", true},
        // The user's own choice stands, large pages or not.
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given ? c.given : "(none)");
        const QByteArray given = c.given ? QByteArray(c.given) : QByteArray();
        const Started run = RunProbe(c.given ? &given : nullptr, args);
        const bool restarted = restarts && c.mayRestart;
        EXPECT_EQ(run.starts, restarted ? 2 : 1);
        ASSERT_EQ(run.lines.size(), args.size() + 2);
        for (int i = 0; i < args.size(); ++i)
            EXPECT_EQ(QString::fromUtf8(run.lines[i]), args[i]);
        const QByteArray expected =
            restarted ? QByteArray(c.expected) : (c.given ? given : QByteArray("(none)"));
        EXPECT_EQ(run.lines[args.size()], "tunables=" + expected);
        // Still known by its own name to ps and pkill, not as "exe".
        EXPECT_EQ(run.lines.back(), "name=restart_probe");
    }
}

}  // namespace
