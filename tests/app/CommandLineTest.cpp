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

// A name that is not UTF-8 keeps its bytes all the way into the path text.
TEST(CommandLine, NamesThatAreNotUtf8StayByteExact) {
    const QByteArray folder = "/home/u/\xbb\xe7\xc1\xf8";  // EUC-KR bytes
    const QByteArray name = "\xc0\xcc\xb8\xa7.jpg";
    const CommandLine run = ParseCommandLine({name}, folder);
    ASSERT_EQ(run.paths.size(), 1);
    EXPECT_TRUE(HasRawBytes(run.paths[0]));
    EXPECT_EQ(EncodeNativePath(run.paths[0]), folder + "/" + name);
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
