#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "CommandLine.h"
#include "NativePath.h"

namespace {
QList<QByteArray> Args(std::initializer_list<const char*> args) {
    QList<QByteArray> list;
    for (const char* a : args)
        list.push_back(a);
    return list;
}

TEST(CommandLine, RelativePathsAreTakenFromTheWorkingFolder) {
    struct Case {
        const char* folder;
        const char* arg;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/photos", "a.jpg", "/home/u/photos/a.jpg"},
        {"/home/u/photos", "./b.jpg", "/home/u/photos/b.jpg"},
        {"/home/u/photos", "sub//c.jpg", "/home/u/photos/sub/c.jpg"},
        {"/home/u/photos", "../other/d.jpg", "/home/u/other/d.jpg"},
        {"/home/u/photos", "../../../../e", "/e"},
        {"/home/u/photos", "link/../f", "/home/u/photos/link/../f"},  // a link may lead elsewhere
        {"/home/u/photos", ".", "/home/u/photos"},
        {"/", "g.txt", "/g.txt"},
        {"/home/u", "/etc/absolute", "/etc/absolute"},
        {"", "lost.txt", ""},  // no working folder: left out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(ResolveAgainst(c.folder, c.arg), QByteArray(c.expected));
    }
}

TEST(CommandLine, OptionsPathsAndTheDoubleDash) {
    const QByteArray cwd = "/work";
    EXPECT_EQ(ParseCommandLine(Args({"a", "--help"}), cwd).action, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine(Args({"-h"}), cwd).action, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine(Args({"--version"}), cwd).action, CommandLine::Action::Version);

    const CommandLine run =
        ParseCommandLine(Args({"x.txt", "/abs", "", "--", "--help", "-h"}), cwd);
    EXPECT_EQ(run.action, CommandLine::Action::Run);
    EXPECT_EQ(run.paths, QStringList({"/work/x.txt", "/abs", "/work/--help", "/work/-h"}));
}

// Explorer's verb: "--explorer" first, then paths only, whatever they look
// like; anywhere else it is an ordinary argument, as before.
TEST(CommandLine, ExplorerFirstMakesTheRestPaths) {
    const QByteArray cwd = "/work";
    const CommandLine verb =
        ParseCommandLine(Args({"--explorer", "/a/사진.jpg", "--help", "file:///x", "b"}), cwd);
    EXPECT_TRUE(verb.fromExplorer);
    EXPECT_EQ(verb.action, CommandLine::Action::Run);
    EXPECT_EQ(verb.paths, QStringList({QString::fromUtf8("/a/사진.jpg"), "/work/--help",
                                       "/work/file:/x", "/work/b"}));

    const CommandLine later = ParseCommandLine(Args({"a", "--explorer"}), cwd);
    EXPECT_FALSE(later.fromExplorer);
    EXPECT_EQ(later.paths, QStringList({"/work/a", "/work/--explorer"}));
    const CommandLine quoted = ParseCommandLine(Args({"--", "--explorer", "c"}), cwd);
    EXPECT_FALSE(quoted.fromExplorer);
    EXPECT_EQ(quoted.paths, QStringList({"/work/--explorer", "/work/c"}));
}

// A name that is not UTF-8 keeps its bytes all the way into the path text.
TEST(CommandLine, NamesThatAreNotUtf8StayByteExact) {
    const QByteArray folder = "/home/u/\xbb\xe7\xc1\xf8";  // EUC-KR bytes
    const QByteArray name = "\xc0\xcc\xb8\xa7.jpg";
    const CommandLine run = ParseCommandLine({name}, folder);
    ASSERT_EQ(run.paths.size(), 1);
    EXPECT_TRUE(HasRawBytes(run.paths[0]));
    EXPECT_EQ(EncodeNativePath(run.paths[0]), folder + "/" + name);
}

// File managers' actions pass the selection as file URIs: each names the exact
// bytes of its path, whatever the name holds; the rest are not local files.
TEST(CommandLine, FileUrisNameTheirPathsByteForByte) {
    struct Case {
        const char* uri;
        QByteArray expected;  // the path's bytes; empty: left out
    };
    const Case cases[] = {
        {"file:///home/u/a%20b.jpg", "/home/u/a b.jpg"},
        {"file://localhost/home/u/x.txt", "/home/u/x.txt"},
        {"file:///home/u/line%0Abreak", "/home/u/line\nbreak"},
        {"file:///home/u/%22q%22%20'%24HOME'%60", "/home/u/\"q\" '$HOME'`"},
        {"file:///home/u/%EC%9D%B4%EB%A6%84", "/home/u/\xec\x9d\xb4\xeb\xa6\x84"},  // 이름
        {"file:///home/u/%C0%CC%B8%A7.jpg", "/home/u/\xc0\xcc\xb8\xa7.jpg"},        // CP949 bytes
        {"file:///home/u/-h", "/home/u/-h"},
        {"file:///home/u/nul%00.txt", ""},
        {"file://server/share/a.txt", ""},
        {"sftp://host/home/u/a.txt", ""},
        {"trash:///a.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const CommandLine run = ParseCommandLine({QByteArray(c.uri)}, "/work");
        ASSERT_EQ(run.paths.size(), c.expected.isEmpty() ? 0 : 1);
        if (!c.expected.isEmpty())
            EXPECT_EQ(EncodeNativePath(run.paths[0]), c.expected);
    }
    // All of a selection in one batch, in its order; after "--" a URI is a name.
    const CommandLine run = ParseCommandLine(
        Args({"file:///a/1", "/b/2", "file:///c/%203", "a:b", "--", "file:///d"}), "/work");
    EXPECT_EQ(run.paths, QStringList({"/a/1", "/b/2", "/c/ 3", "/work/a:b", "/work/file:/d"}));
}

// The program runs once, as started, whatever started it: by its own path,
// or through the system's loader with another program's path behind it.
TEST(CommandLine, TheProgramRunsOnceWithItsArgumentsAsGiven) {
    const QString program = QStringLiteral(MORVANTIX_PROGRAM);
    struct Start {
        QString command;
        QStringList arguments;
    };
    std::vector<Start> starts = {{program, {"--version"}}};
    const QString loader = QStringLiteral("/lib64/ld-linux-x86-64.so.2");
    if (QFile::exists(loader))
        starts.push_back({loader, {program, "--version", "/bin/echo", "hi"}});
    for (const Start& start : starts) {
        SCOPED_TRACE(start.command.toStdString());
        QProcess process;
        process.start(start.command, start.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(process.readAllStandardOutput(),
                  QByteArray("Morvantix 08.02.10 버전 (version 08.02.10)\n"));
    }
}
}  // namespace
