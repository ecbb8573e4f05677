#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "Columns.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "TextExchange.h"
#include "TextFormat.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct Names : TestWorkspace {
    Names(std::initializer_list<const char*> names) {
        for (const char* n : names)
            AddEntry(QStringLiteral("/old/") + U(n));
    }
};

TEST(ExportList, NamesAndPathsToTheClipboardEveryLineEndedByCrLf) {
    Names t{"a.txt", "b.txt", "c.txt"};
    t.SetNames({"x.txt", "", U("사진.jpg")});
    ExportList(t.ws, CopyNames);
    EXPECT_EQ(*t.clipboard.text, U("x.txt\r\n\r\n사진.jpg\r\n"));
    ExportList(t.ws, CopyPaths);
    EXPECT_EQ(*t.clipboard.text, "/old/a.txt\r\n/old/b.txt\r\n/old/c.txt\r\n");
}

TEST(ExportList, SavesTheFileFormat) {
    TestDir d;
    Names t{"a.txt", "b.txt", "c.txt"};
    t.prompts.saveAnswers = {d / "names.txt"};
    ExportList(t.ws, SaveNames);
    EXPECT_EQ(t.prompts.titles, QStringList({U("파일명 저장")}));
    const QByteArray bytes = d.Read("names.txt");
    EXPECT_EQ(bytes.size(), 44);
    EXPECT_EQ(bytes, EncodeTextFile("a.txt\r\nb.txt\r\nc.txt\r\n"));

    t.prompts.saveAnswers = {std::nullopt};
    ExportList(t.ws, SavePaths);
    EXPECT_EQ(t.prompts.titles.back(), U("경로명 저장"));
    EXPECT_FALSE(t.clipboard.text.has_value());
}

TEST(ExportList, AFailedSaveSaysSoAndKeepsTheOldFile) {
    TestDir d;
    d.File("ro/names.txt", "old list");
    ASSERT_EQ(::chmod(QFile::encodeName(d / "ro").constData(), 0555), 0);
    Names t{"a.txt"};
    t.prompts.saveAnswers = {d / "ro/names.txt"};
    ExportList(t.ws, SaveNames);
    ::chmod(QFile::encodeName(d / "ro").constData(), 0755);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_TRUE(t.prompts.messages[0].text.startsWith(U("파일을 저장하지 못했습니다.")));
    EXPECT_EQ(d.Read("ro/names.txt"), "old list");
}

TEST(ExportList, SavingWhereNoFileCanBeSaysSo) {
    TestDir d;
    Names t{"a.txt"};
    t.prompts.saveAnswers = {d / "no such folder/names.txt"};
    ExportList(t.ws, SaveNames);
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].text,
              U("파일을 저장하지 못했습니다.\n") + d / "no such folder/names.txt");
    EXPECT_TRUE(d.Snapshot().empty());
}

TEST(OnLoadNames, FillsRowsInOrderAndIgnoresExtraLines) {
    TestDir d;
    Names five{"1", "2", "3", "4", "5"};
    d.File("three.txt", EncodeTextFile("a\r\n\r\n  b  \nc\n"));
    five.prompts.openAnswers = {QStringList({d / "three.txt"})};
    OnLoadNames(five.ws);
    EXPECT_EQ(five.prompts.titles, QStringList({U("바꿀 파일 이름 불러오기")}));
    EXPECT_EQ(five.Column(ColNewName), QStringList({"a", "b", "c", "4", "5"}));

    Names three{"1", "2", "3"};
    d.File("five.txt", "v\nw\nx\ny\nz\n");
    three.prompts.openAnswers = {QStringList({d / "five.txt"})};
    OnLoadNames(three.ws);
    EXPECT_EQ(three.Column(ColNewName), QStringList({"v", "w", "x"}));
}

TEST(OnLoadNames, ReadsUtf8AndCp949) {
    TestDir d;
    Names t{"1", "2"};
    d.File("utf8.txt", "\xef\xbb\xbf\xea\xb0\x80.txt\r\nb\r\n");
    t.prompts.openAnswers = {QStringList({d / "utf8.txt"})};
    OnLoadNames(t.ws);
    EXPECT_EQ(t.Column(ColNewName), QStringList({U("가.txt"), "b"}));
    d.File("ansi.txt", "\xb3\xaa.txt\r\n");
    t.prompts.openAnswers = {QStringList({d / "ansi.txt"})};
    OnLoadNames(t.ws);
    EXPECT_EQ(t.Column(ColNewName)[0], U("나.txt"));
}

TEST(OnLoadNames, RoundTripWithSave) {
    TestDir d;
    Names t{"a", "b"};
    t.SetNames({U("첫째.jpg"), " spaced "});
    t.prompts.saveAnswers = {d / "n.txt"};
    ExportList(t.ws, SaveNames);
    t.SetNames({"x", "y"});
    t.prompts.openAnswers = {QStringList({d / "n.txt"})};
    OnLoadNames(t.ws);
    EXPECT_EQ(t.Column(ColNewName), QStringList({U("첫째.jpg"), "spaced"}));
}

TEST(OnLoadPaths, AddsAsOneBatchAskingAboutFoldersAgain) {
    TestDir d;
    const QString a = d.File("a.txt"), b = d.File("b.txt");
    d.File("dir/inner.txt");
    TestWorkspace t;
    t.AddEntry(a);
    QString upper = a;
    upper.replace("a.txt", "A.TXT");
    d.File("list.txt",
           EncodeTextFile(QStringList({b, upper, b, d / "dir", d / "missing"}).join("\r\n")));
    t.prompts.openAnswers = {QStringList({d / "list.txt"})};
    t.prompts.messageAnswers = {IDNO};
    OnLoadPaths(t.ws);
    EXPECT_EQ(t.prompts.titles, QStringList({U("파일에서 경로목록 읽어 추가하기")}));
    ASSERT_EQ(t.prompts.messages.size(), 2u);  // the folder question, then what is missing
    EXPECT_EQ(t.prompts.messages[1].text, U("다음 항목은 추가하지 못했습니다.\n") + upper +
                                              U(" (찾을 수 없음)\n") + d / "missing" +
                                              U(" (찾을 수 없음)"));
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"a.txt", "b.txt", "b.txt", "inner.txt"}));
}

TEST(ReadTextFile, RefusesWhatCannotBeAList) {
    TestDir d;
    QString text = "untouched";
    EXPECT_EQ(ReadTextFile(d / "missing", &text), ReadResult::CannotOpen);
    EXPECT_EQ(ReadTextFile(d.Folder("dir"), &text), ReadResult::CannotOpen);
    ASSERT_EQ(::mkfifo(QFile::encodeName(d / "fifo").constData(), 0600), 0);
    EXPECT_EQ(ReadTextFile(d / "fifo", &text), ReadResult::CannotOpen);  // never blocks
    d.SizedFile("huge.txt", kMaxListFileBytes + 1);
    EXPECT_EQ(ReadTextFile(d / "huge.txt", &text), ReadResult::TooLarge);
    EXPECT_EQ(text, "untouched");
    d.File("one.txt", "a");
    EXPECT_EQ(ReadTextFile(d / "one.txt", &text), ReadResult::Read);
    EXPECT_EQ(text, "untouched");  // one byte gives no text
}

TEST(OnLoadNames, TooLargeFileGetsAMessage) {
    TestDir d;
    Names t{"a"};
    d.SizedFile("huge.txt", kMaxListFileBytes + 1);
    t.prompts.openAnswers = {QStringList({d / "huge.txt"})};
    OnLoadNames(t.ws);
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_TRUE(t.prompts.messages[0].text.startsWith(U("파일이 너무 커서 읽을 수 없습니다.")));
    EXPECT_EQ(t.Column(ColNewName), QStringList({"a"}));
}

// A long path list is read a line at a time under the progress box; the
// lines that name nothing are counted and the first of them named.
TEST(OnLoadPaths, ALongListIsReadUnderTheProgressBoxAndNamesWhatIsMissing) {
    TestDir d;
    const QString a = d.File("a.txt"), b = d.File("b.txt");
    constexpr int kMissing = 30000;
    QByteArray text = a.toUtf8() + "\n";
    for (int i = 0; i < kMissing; ++i)
        text += (d / QStringLiteral("missing%1\n").arg(i)).toUtf8();
    text += b.toUtf8() + "\r\n";
    d.File("list.txt", text);
    TestWorkspace t;
    StoppingProgress progress(1 << 30);
    t.ws.progress = &progress;
    t.prompts.openAnswers = {QStringList({d / "list.txt"})};
    OnLoadPaths(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"a.txt", "b.txt"}));
    EXPECT_GT(progress.texts.size(), 10u);
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    const QString report = t.prompts.messages[0].text;
    EXPECT_TRUE(report.startsWith(U("다음 항목은 추가하지 못했습니다.\n") + d / "missing0" +
                                  U(" (찾을 수 없음)\n")))
        << report.left(300).toStdString();
    EXPECT_TRUE(report.endsWith(U("... 외 29,980개"))) << report.right(100).toStdString();
}

TEST(OnLoadPaths, StoppedWhileReadingAddsNothing) {
    TestDir d;
    QByteArray text = d.File("a.txt").toUtf8() + "\n";
    for (int i = 0; i < 20000; ++i)
        text += (d / QStringLiteral("missing%1\n").arg(i)).toUtf8();
    d.File("list.txt", text);
    TestWorkspace t;
    StoppingProgress progress(2);
    t.ws.progress = &progress;
    t.prompts.openAnswers = {QStringList({d / "list.txt"})};
    OnLoadPaths(t.ws);
    EXPECT_EQ(progress.texts.size(), 2u);
    EXPECT_EQ(t.list.GetItemCount(), 0);
    EXPECT_TRUE(t.prompts.messages.empty());
}

// The window's door of path lists: the same hostile lists the command line
// is tried with, through "경로목록 불러오기".
TEST(OnLoadPaths, BlankLinesAndCrLfAddOnlyTheListedAndWhatIsNoListIsNamedInKorean) {
    TestDir d;
    const QString a = d.File("work/a.txt"), b = d.File("work/b.txt");
    d.File("work/keep/c.txt");
    struct Case {
        const char* what;
        QByteArray list;
        QStringList rows;
        const char* said;  // the one message, or empty for none
    };
    const QByteArray A = a.toUtf8(), B = b.toUtf8();
    const Case cases[] = {
        {"Windows lines, empty last line", A + "\r\n" + B + "\r\n\r\n", {"a.txt", "b.txt"}, ""},
        {"blank lines of CR, blanks and tabs", "\r\n \r\n\t\r\n" + A + "\r\n\r\n", {"a.txt"}, ""},
        {"UTF-16 with blank lines",
         EncodeTextFile(a + "\r\n\r\n" + b + "\r\n\r\n"),
         {"a.txt", "b.txt"},
         ""},
        {"a zero byte past the first piece read ends the text",
         A + "\n" + QByteArray(70000, ' ') + "\n" + B + "\n" + QByteArray(1, '\0') + "\n" +
             (d / "work/keep/c.txt").toUtf8() + "\n",
         {"a.txt", "b.txt"},
         ""},
        {"a dot and a relative name name nothing here",
         A + "\r\n.\r\na.txt\r\n",
         {"a.txt"},
         "다음 항목은 추가하지 못했습니다.\n. (찾을 수 없음)\na.txt (찾을 수 없음)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.File("list.txt", c.list);
        TestWorkspace t;
        t.prompts.openAnswers = {QStringList({d / "list.txt"})};
        OnLoadPaths(t.ws);
        EXPECT_EQ(t.Column(ColCurrentName), c.rows);
        if (*c.said) {
            ASSERT_EQ(t.prompts.messages.size(), 1u);
            EXPECT_EQ(t.prompts.messages[0].text, U(c.said));
        } else {
            EXPECT_TRUE(t.prompts.messages.empty());
        }
    }

    ASSERT_EQ(::mkfifo(QFile::encodeName(d / "fifo").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", d / "zero.txt"));
    d.SizedFile("huge.txt", kMaxListFileBytes + 1);
    const struct {
        QString path;
        const char* reason;
    } refused[] = {{d / "fifo", "일반 파일이 아님"},
                   {d / "zero.txt", "일반 파일이 아님"},
                   {d / "work", "파일이 아니라 폴더임"},
                   {d / "missing.txt", "찾을 수 없음"},
                   {d / "huge.txt", "파일이 너무 큼"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        for (const bool names : {false, true}) {
            TestWorkspace t;
            t.prompts.openAnswers = {QStringList({r.path})};
            names ? OnLoadNames(t.ws) : OnLoadPaths(t.ws);
            EXPECT_EQ(t.list.GetItemCount(), 0);
            ASSERT_EQ(t.prompts.messages.size(), 1u);
            const QString text = t.prompts.messages[0].text;
            // "바꿀이름 불러오기" keeps its own words for a file too large.
            if (!(names && r.path.endsWith("huge.txt")))
                EXPECT_TRUE(text.contains(U(r.reason))) << text.toStdString();
            EXPECT_TRUE(text.contains(r.path)) << text.toStdString();
        }
    }
}

// The window's doors for a file the kernel makes up: /proc/kmsg says it is
// regular and empty, and a read of it waits for the kernel's next message.
// A list reached by way of /proc (a descriptor's link) is a real file, and
// reads.
TEST(OnLoadPaths, FilesTheKernelMakesUpAreRefusedAndRealFilesByWayOfProcRead) {
    const int kmsg = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (kmsg < 0)
        GTEST_SKIP() << "/proc/kmsg cannot be opened here (needs root with CAP_SYSLOG): "
                     << std::strerror(errno);
    ::close(kmsg);
    for (const bool names : {false, true}) {
        SCOPED_TRACE(names ? "바꿀이름 불러오기" : "경로목록 불러오기");
        TestWorkspace t;
        t.prompts.openAnswers = {QStringList({"/proc/kmsg"})};
        names ? OnLoadNames(t.ws) : OnLoadPaths(t.ws);
        EXPECT_EQ(t.list.GetItemCount(), 0);
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        const QString text = t.prompts.messages[0].text;
        EXPECT_TRUE(text.contains(U("커널이 만들어 내는 파일임"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("/proc/kmsg"))) << text.toStdString();
    }

    TestDir d;
    const QString a = d.File("work/a.txt");
    QFile list(d.File("list.txt", a.toUtf8() + "\r\n"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    TestWorkspace t;
    t.prompts.openAnswers = {QStringList({QStringLiteral("/proc/self/fd/%1").arg(list.handle())})};
    OnLoadPaths(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"a.txt"}));
    EXPECT_TRUE(t.prompts.messages.empty());
}

// A list of nothing but blank lines keeps the progress box answering (and
// its Stop heard) all the way, as a list of names does.
TEST(OnLoadPaths, BlankLinesGoByUnderTheProgressBoxToo) {
    TestDir d;
    const QString a = d.File("a.txt");
    constexpr int kBlank = 300000;
    d.File("list.txt", QByteArray(" \r\n").repeated(kBlank) + a.toUtf8() + "\r\n");
    TestWorkspace t;
    StoppingProgress progress(1 << 30);
    t.ws.progress = &progress;
    t.prompts.openAnswers = {QStringList({d / "list.txt"})};
    OnLoadPaths(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"a.txt"}));
    EXPECT_GT(progress.texts.size(), std::size_t{kBlank / 256 / 2});
    EXPECT_TRUE(t.prompts.messages.empty());  // a blank line is no path gone missing

    StoppingProgress stopping(3);
    TestWorkspace stopped;
    stopped.ws.progress = &stopping;
    stopped.prompts.openAnswers = {QStringList({d / "list.txt"})};
    OnLoadPaths(stopped.ws);
    EXPECT_EQ(stopping.texts.size(), 3u);
    EXPECT_EQ(stopped.list.GetItemCount(), 0);
}

}  // namespace
