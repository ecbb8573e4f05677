#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <QtEndian>
#include <future>

#include "ExplorerGatherer.h"
#include "ExplorerHandOff.h"
#include "ExplorerMessage.h"
#include "ListControl.h"
#include "MainDialog.h"
#include "NativePath.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include "TestDir.h"

// Explorer's verb starts one process for each item chosen; these tests play
// those processes against a real window listening on a real local socket.

namespace {
using namespace std::chrono_literals;

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// A server name and lock of this test alone: parallel runs never meet.
ExplorerMeeting FreshMeeting(const TestDir& dir) {
    const QString name =
        QStringLiteral("morvantix-test-") + QUuid::createUuid().toString(QUuid::Id128);
    return {name, dir / (name + QStringLiteral(".lock"))};
}

// Serves this thread's events (the window, its server) until `done` holds.
template <class Done>
bool ServeUntil(Done done) {
    const QDeadlineTimer deadline(60s);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

template <class T>
bool Ready(const std::future<T>& f) {
    return f.wait_for(0s) == std::future_status::ready;
}

// Another process of the selection: it blocks while it waits for the window,
// so it runs on a thread of its own.
std::future<ExplorerRole> StartAnotherProcess(const ExplorerMeeting& meeting,
                                              const QStringList& paths) {
    return std::async(std::launch::async, [=] { return JoinOrGather(meeting, paths); });
}

// A file named by raw bytes that are not UTF-8, removed at the end: Qt's
// own removal of the test's folder cannot name it.
struct RawNamedFile {
    QString path;
    RawNamedFile(const TestDir& dir, const QByteArray& name)
        : path(DecodeNativePath(EncodeNativePath(dir.Path()) + '/' + name)) {
        const int fd = ::open(EncodeNativePath(path).constData(), O_CREAT | O_WRONLY, 0644);
        EXPECT_GE(fd, 0);
        ::close(fd);
    }
    ~RawNamedFile() { ::unlink(EncodeNativePath(path).constData()); }
};

struct GatheringWindow {
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    MainDialog window{&prompts, &clipboard};
    ExplorerGatherer gatherer;
    QSignalSpy added{&gatherer, &ExplorerGatherer::BatchAdded};

    GatheringWindow(const QString& serverName, std::chrono::milliseconds quiet)
        : gatherer(window, quiet) {
        EXPECT_TRUE(gatherer.Listen(serverName));
        window.show();
    }
    QStringList Rows() {
        QStringList paths;
        for (int row = 0; row < window.List().GetItemCount(); ++row)
            paths.push_back(window.List().GetItemData(row)->path);
        paths.sort();
        return paths;
    }
    int FolderQuestions() const {
        return int(std::count_if(prompts.messages.begin(), prompts.messages.end(), [](auto& m) {
            return m.text.startsWith(U("경로를 직접 추가려면"));
        }));
    }
};

TEST(ExplorerMessage, PathsTravelUnitForUnit) {
    const QStringList cases[] = {
        {U("/사진/여행 2023.jpg")},
        {DecodeNativePath("/a/\xc0\xcc\xb8\xa7.jpg"), U("/b/한글\u1112\u1161\u11ab.txt"), "/"},
        {QStringLiteral("/") + QString(kMaxExplorerPathUnits - 1, u'x')},
    };
    for (const QStringList& paths : cases) {
        SCOPED_TRACE(paths.front().left(40).toStdString());
        const ExplorerMessage message = DecodeExplorerPaths(EncodeExplorerPaths(paths));
        ASSERT_EQ(message.state, ExplorerMessage::State::Whole);
        ASSERT_EQ(message.paths, paths);
        for (qsizetype i = 0; i < paths.size(); ++i)
            EXPECT_EQ(EncodeNativePath(message.paths[i]), EncodeNativePath(paths[i]));
    }
    // Every beginning of a message waits for the rest.
    const QByteArray whole = EncodeExplorerPaths({U("/가/나"), U("/다")});
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_EQ(DecodeExplorerPaths(whole.first(size)).state, ExplorerMessage::State::Incomplete)
            << size;
}

QByteArray Number(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// Byte strings no sender of ours writes, each refused whole.
std::vector<std::pair<const char*, QByteArray>> GarbledMessages() {
    const QByteArray good = EncodeExplorerPaths({U("/tmp/좋은.txt")});
    QString loneHigh = QStringLiteral("/tmp/x");
    loneHigh += QChar(0xD800);  // Linux gives a raw byte as U+DC80..U+DCFF only
    return {
        {"another protocol", "GET / HTTP/1.0\r\n\r\n"},
        {"no paths", QByteArray("MVX1") + Number(0)},
        {"a path of no units", QByteArray("MVX1") + Number(1) + Number(0)},
        {"a path longer than Windows takes", QByteArray("MVX1") + Number(1) + Number(40000)},
        {"more paths than fit", QByteArray("MVX1") + Number(0xFFFFFFFF)},
        {"a byte past the end", good + 'x'},
        {"a relative path", EncodeExplorerPaths({QStringLiteral("a.txt")})},
        {"a NUL inside", EncodeExplorerPaths({QStringLiteral("/tmp/a") + QChar(0) + "b"})},
        {"a lone surrogate no name gives", EncodeExplorerPaths({loneHigh})},
    };
}

TEST(ExplorerMessage, GarbledBytesAreRefused) {
    for (const auto& [what, bytes] : GarbledMessages()) {
        SCOPED_TRACE(what);
        const ExplorerMessage message = DecodeExplorerPaths(bytes);
        EXPECT_EQ(message.state, ExplorerMessage::State::Refused);
        EXPECT_TRUE(message.paths.isEmpty());
    }
}

// The first process takes the lock and opens the window; two more, started
// for the same selection, hand their items over and end. Everything lands in
// the window as one batch: one folder question, one addition.
TEST(ExplorerBatch, ASelectionsProcessesFillOneWindowInOneBatch) {
    TestDir dir;
    const ExplorerMeeting meeting = FreshMeeting(dir);
    const QString ownFile = dir.File(U("첫째/사진.jpg"));
    const QString ownFolder = dir.Folder(U("폴더 하나"));
    dir.File(U("폴더 하나/안.txt"));
    const QString otherFolder = dir.Folder(U("폴더 둘"));
    const RawNamedFile raw(dir, "\xc0\xcc\xb8\xa7.jpg");  // CP949 bytes
    const QString& rawName = raw.path;
    const QString decomposed = dir.File(U("\u1112\u1161\u11ab.txt"));

    const ExplorerRole first = JoinOrGather(meeting, {ownFile, ownFolder});
    ASSERT_TRUE(first.gathering);
    EXPECT_FALSE(first.handedOver);

    GatheringWindow w(meeting.serverName, 2s);
    w.prompts.messageAnswers = {IDYES};  // the folders themselves
    w.gatherer.Gather({ownFile, ownFolder});
    std::future<ExplorerRole> second = StartAnotherProcess(meeting, {otherFolder});
    std::future<ExplorerRole> third = StartAnotherProcess(meeting, {rawName, decomposed});
    ASSERT_TRUE(ServeUntil([&] { return Ready(second) && Ready(third); }));
    EXPECT_TRUE(second.get().handedOver);
    EXPECT_TRUE(third.get().handedOver);

    ASSERT_TRUE(ServeUntil([&] { return w.added.size() > 0; }));
    EXPECT_EQ(w.added.size(), 1);
    EXPECT_EQ(w.added.front().front().toInt(), 5);
    EXPECT_EQ(w.FolderQuestions(), 1);
    QStringList expected = {ownFile, ownFolder, otherFolder, rawName, decomposed};
    expected.sort();
    EXPECT_EQ(w.Rows(), expected);
    // The raw bytes and the decomposed jamo arrived as they are on disk.
    EXPECT_TRUE(w.Rows().contains(rawName));
    EXPECT_TRUE(HasRawBytes(rawName));
    EXPECT_EQ(EncodeNativePath(decomposed).right(13),
              QByteArray("\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab.txt"));
}

// Items that come later, once the batch is in, are the next batch of the same window.
TEST(ExplorerBatch, ALaterSelectionIsTheNextBatch) {
    TestDir dir;
    const ExplorerMeeting meeting = FreshMeeting(dir);
    GatheringWindow w(meeting.serverName, 50ms);
    w.prompts.messageAnswers = {IDNO, IDYES};
    dir.File(U("가/1.txt"));
    w.gatherer.Gather({dir / U("가")});
    ASSERT_TRUE(ServeUntil([&] { return w.added.size() == 1; }));

    std::future<HandOff> later = std::async(
        std::launch::async, [&] { return HandPathsTo(meeting.serverName, {dir.Folder(U("나"))}); });
    ASSERT_TRUE(ServeUntil([&] { return Ready(later) && w.added.size() == 2; }));
    EXPECT_EQ(later.get(), HandOff::Taken);
    EXPECT_EQ(w.FolderQuestions(), 2);
    EXPECT_EQ(w.Rows(), QStringList({dir / U("가/1.txt"), dir / U("나")}));
}

// Whatever else reaches the socket is answered "no" and changes nothing; a
// sender that never finishes holds nobody up; the window still takes a real
// sender's items afterwards.
TEST(ExplorerBatch, StrayAndGarbledMessagesAreRefusedWithoutHarm) {
    TestDir dir;
    const ExplorerMeeting meeting = FreshMeeting(dir);
    GatheringWindow w(meeting.serverName, 50ms);

    QLocalSocket unfinished;
    unfinished.connectToServer(meeting.serverName);
    ASSERT_TRUE(unfinished.waitForConnected(10000));
    unfinished.write(EncodeExplorerPaths({dir.File("half.txt")}).chopped(3));

    auto garbled = GarbledMessages();
    // More than any message may be: refused once the limit is passed.
    QByteArray flood = QByteArray("MVX1") + Number(200);
    for (int i = 0; i < 200; ++i)
        flood += Number(kMaxExplorerPathUnits) + QByteArray("/\0", 2) +
                 QByteArray(2 * (kMaxExplorerPathUnits - 1), 'x');
    garbled.push_back({"a flood", flood});
    for (const auto& [what, bytes] : garbled) {
        SCOPED_TRACE(what);
        QLocalSocket stray;
        stray.connectToServer(meeting.serverName);
        ASSERT_TRUE(stray.waitForConnected(10000));
        stray.write(bytes);
        ASSERT_TRUE(ServeUntil([&] {
            return stray.bytesAvailable() > 0 || stray.state() == QLocalSocket::UnconnectedState;
        }));
        const QByteArray answer = stray.bytesAvailable() > 0 ? stray.readAll() : QByteArray();
        if (QByteArrayView(what) == "a flood")
            EXPECT_NE(answer, QByteArray(1, kExplorerTaken));  // it may be cut off first
        else
            EXPECT_EQ(answer, QByteArray(1, kExplorerRefused));
    }
    EXPECT_EQ(w.window.List().GetItemCount(), 0);

    const QString real = dir.File(U("진짜.txt"));
    std::future<HandOff> sender =
        std::async(std::launch::async, [&] { return HandPathsTo(meeting.serverName, {real}); });
    ASSERT_TRUE(ServeUntil([&] { return Ready(sender) && w.added.size() == 1; }));
    EXPECT_EQ(sender.get(), HandOff::Taken);
    EXPECT_EQ(w.added.front().front().toInt(), 1);
    EXPECT_EQ(w.Rows(), QStringList({real}));
}

// A batch due while the window asks something waits until the dialog is gone:
// rows never change under a question.
TEST(ExplorerBatch, ABatchWaitsForTheWindowsDialog) {
    TestDir dir;
    const ExplorerMeeting meeting = FreshMeeting(dir);
    GatheringWindow w(meeting.serverName, 20ms);
    QSignalSpy held(&w.gatherer, &ExplorerGatherer::BatchHeld);
    QDialog dialog(&w.window);
    dialog.setModal(true);
    dialog.show();

    w.gatherer.Gather({dir.File("a.txt")});
    ASSERT_TRUE(held.wait(60000));
    EXPECT_EQ(w.window.List().GetItemCount(), 0);
    dialog.close();
    ASSERT_TRUE(ServeUntil([&] { return w.added.size() == 1; }));
    EXPECT_EQ(w.Rows(), QStringList({dir / "a.txt"}));
}

// With the lock taken and nobody listening (a window still opening, or one
// that never will), a process waits its time and then opens its own window.
TEST(ExplorerBatch, NoAnswerMeansAWindowOfItsOwn) {
    TestDir dir;
    const ExplorerMeeting meeting = FreshMeeting(dir);
    const ExplorerRole first = JoinOrGather(meeting, {dir.File("a.txt")});
    ASSERT_TRUE(first.gathering);
    const ExplorerRole second = JoinOrGather(meeting, {dir.File("b.txt")}, 200);
    EXPECT_FALSE(second.handedOver);
    EXPECT_FALSE(second.gathering);
}

}  // namespace
