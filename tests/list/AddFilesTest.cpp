#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <random>

#include "AddFiles.h"
#include "BatchOrder.h"
#include "Columns.h"
#include "CompareText.h"
#include "TestDir.h"
#include "TestWorkspace.h"

namespace {
const QString kQuestion =
    QString::fromUtf8("경로를 직접 추가려면 YES, 경로내 파일을 추가하려면 NO 선택.");

QStringList Paths(const TestWorkspace& t) {
    QStringList paths;
    for (int i = 0; i < t.list.GetItemCount(); ++i)
        paths.push_back(t.list.GetItemData(i)->path);
    return paths;
}

TEST(AddBatch, FilesOnlyNeverAskAndComeInFullPathOrder) {
    TestDir d;
    const QString b = d.File("b.txt"), c = d.File("C.txt"), a = d.File("a.txt");
    TestWorkspace t;
    AddBatch(t.ws, {c, b, a});
    EXPECT_TRUE(t.prompts.messages.empty());
    EXPECT_EQ(Paths(t), QStringList({a, b, c}));
    EXPECT_EQ(t.statusHistory.front(), QString::fromUtf8("처리중..."));
    EXPECT_EQ(t.counts.back(), 3);
}

TEST(AddBatch, OneQuestionPerBatchCaptionedWithTheFirstFolder) {
    TestDir d;
    const QString one = d.Folder("one"), two = d.Folder("two"), three = d.Folder("three");
    d.File("one/x.txt");
    d.File("two/deep/er/y.txt");
    d.File("three/.hidden");
    d.Folder("one/empty");
    TestWorkspace t;
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {one, two, three});
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].text, kQuestion);
    EXPECT_EQ(t.prompts.messages[0].caption, one);
    EXPECT_EQ(t.prompts.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(Paths(t),
              QStringList({d / "one/x.txt", d / "three/.hidden", d / "two/deep/er/y.txt"}));
    for (int i = 0; i < t.list.GetItemCount(); ++i)
        EXPECT_FALSE(t.list.GetItemData(i)->isFolder);

    // The next batch asks again.
    AddBatch(t.ws, {d.Folder("four")});
    EXPECT_EQ(t.prompts.messages.size(), 2u);
}

TEST(AddBatch, YesAddsFoldersThemselves) {
    TestDir d;
    const QString one = d.Folder("one.dir");
    d.File("one.dir/x.txt");
    TestWorkspace t;
    t.prompts.messageAnswers = {IDYES};
    AddBatch(t.ws, {one});
    ASSERT_EQ(t.list.GetItemCount(), 1);
    EXPECT_TRUE(t.list.GetItemData(0)->isFolder);
    EXPECT_EQ(t.list.GetItemText(0, ColCurrentName), "one.dir");
}

// Esc on the folder question: the user wants out, so nothing of the batch
// comes in, neither the files before the folder nor those after it.
TEST(AddBatch, CancellingTheFolderQuestionAddsNothing) {
    TestDir d;
    const QString before = d.File("a.txt"), folder = d.Folder("b"), after = d.File("c.txt");
    d.File("b/inside.txt");
    const QString second = d.Folder("d");
    TestWorkspace t;
    t.AddEntry(d / "listed.txt");
    t.prompts.messageAnswers = {IDCANCEL};
    AddBatch(t.ws, {before, folder, after, second});
    EXPECT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(Paths(t), QStringList({d / "listed.txt"}));
}

TEST(AddBatch, SkipsListedPathsInAnyCaseButNotRepeatsWithinTheBatch) {
    TestDir d;
    const QString a = d.File("a.txt"), b = d.File("B.txt");
    TestWorkspace t;
    AddBatch(t.ws, {a});
    QString upper = a;
    upper.replace("a.txt", "A.TXT");
    AddBatch(t.ws, {upper, b, b});
    EXPECT_EQ(Paths(t), QStringList({a, b, b}));

    // Files found inside a folder are added even when they are listed.
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d.Path()});
    EXPECT_EQ(t.list.GetItemCount(), 5);
}

TEST(AddBatch, SkipsMissingAndRelativePathsSilently) {
    TestDir d;
    const QString a = d.File("a.txt");
    TestWorkspace t;
    AddBatch(t.ws, {d / "missing.txt", "a.txt", "", a + "/"});
    EXPECT_EQ(Paths(t), QStringList({a}));
    EXPECT_TRUE(t.prompts.messages.empty());
}

TEST(AddBatch, NothingAddedLeavesTheStatusEmpty) {
    TestDir d;
    TestWorkspace t;
    AddBatch(t.ws, {d / "missing"});
    EXPECT_EQ(t.statusHistory.back(), "");
    EXPECT_TRUE(t.counts.empty());
}

TEST(AddBatch, OrdersHangulMixedCaseAndEqualNames) {
    TestDir d;
    const QStringList made = {d.File(QString::fromUtf8("나/b.txt")),
                              d.File(QString::fromUtf8("가/b.txt")), d.File("Zeta/a.txt"),
                              d.File("alpha/A.txt")};
    TestWorkspace t;
    AddBatch(t.ws, made);
    EXPECT_EQ(Paths(t),
              QStringList({d / "alpha/A.txt", d / "Zeta/a.txt", d / QString::fromUtf8("가/b.txt"),
                           d / QString::fromUtf8("나/b.txt")}));
}

// A tree of names that sort in every awkward way: Hangul, ASCII in both
// cases, digits, hyphens, spaces, names equal but for case, a folder and its
// subfolder, "a" beside "a b". Returns the files in a shuffled order.
const QStringList kAwkwardFolders = {"a",  "a b", "a/b", "A-c", "가", QString::fromUtf8("가/나"),
                                     "10", "9",   "z"};

QStringList MakeAwkwardTree(TestDir& d, int files, unsigned seed,
                            const QStringList& folders = kAwkwardFolders) {
    std::mt19937 random(seed);
    const QStringList pieces = {"a",  "A",  "b", "B", "가", "각", "나", "1",
                                "02", "10", "-", " ", "_",  ".",  "x"};
    QStringList made;
    while (made.size() < files) {
        QString name;
        for (int k = 1 + int(random() % 4); k > 0; --k)
            name += pieces[random() % pieces.size()];
        if (name.trimmed() != name || name.startsWith(u'.'))
            continue;
        const QString path = d / (folders[random() % folders.size()] + u'/' + name);
        if (made.contains(path) || QFileInfo::exists(path))
            continue;
        made.push_back(d.File(path.mid(d.Path().size() + 1)));
    }
    std::shuffle(made.begin(), made.end(), random);
    return made;
}

// The order batches have always had: full paths by CompareText, the later
// arrival first among equal ones.
QStringList ReferenceOrder(QStringList arrived) {
    std::reverse(arrived.begin(), arrived.end());
    std::stable_sort(arrived.begin(), arrived.end(),
                     [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    return arrived;
}

TEST(AddBatch, OrderMatchesFullPathComparisonOnAnAwkwardTree) {
    // Why the keys are whole paths: the order of two folders does not decide
    // the order of their files.
    ASSERT_LT(CompareText("/a", "/a b"), 0);
    ASSERT_LT(CompareText("/a b/y", "/a/x"), 0);
    for (unsigned seed : {1u, 2u, 3u}) {
        TestDir d;
        const QStringList made = MakeAwkwardTree(d, 400, seed);
        TestWorkspace t;
        AddBatch(t.ws, made);  // files given one by one arrive in the order given
        ASSERT_EQ(Paths(t), ReferenceOrder(made)) << "seed " << seed;

        TestWorkspace walked;
        walked.prompts.messageAnswers = {IDNO};
        AddBatch(walked.ws, {d.Path()});
        QStringList got = Paths(walked), expected = made;
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](const QString& a, const QString& b) {
            return CompareText(a, b) < 0;
        }));
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

// Files of one folder are ordered by their names alone; the order must be
// the one their full paths give.
TEST(AddBatch, OneFoldersFilesComeInFullPathOrder) {
    for (const QString& folder : {QStringLiteral("A-b c"), QString::fromUtf8("가 나-다")}) {
        TestDir d;
        const QStringList made = MakeAwkwardTree(d, 3000, 7, {folder});
        TestWorkspace given;
        AddBatch(given.ws, made);
        EXPECT_EQ(Paths(given), ReferenceOrder(made)) << qPrintable(folder);

        TestWorkspace walked;
        walked.prompts.messageAnswers = {IDNO};
        AddBatch(walked.ws, {d / folder});
        // A listing arrives in the disk's own order, which decides among
        // equal paths; the order of the unequal ones is the full paths' own.
        QStringList got = Paths(walked), expected = made;
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](const QString& a, const QString& b) {
            return CompareText(a, b) < 0;
        })) << qPrintable(folder);
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

// Rows added as listed and sorted afterwards stand where a sorted batch puts
// them; the rows listed before the batch stay first, as they were.
TEST(AddBatch, RowsAddedAsListedSortLaterIntoTheBatchOrder) {
    for (unsigned seed : {4u, 5u}) {
        TestDir d;
        const QStringList made = MakeAwkwardTree(d, 400, seed);
        const QStringList earlier = made.mid(0, 3), batch = made.mid(3);
        TestWorkspace sorted, listed;
        AddBatch(sorted.ws, earlier);
        AddBatch(listed.ws, earlier);
        AddBatch(sorted.ws, batch);
        AddBatch(listed.ws, batch, nullptr, AddedOrder::AsListed);
        EXPECT_EQ(Paths(listed), ReferenceOrder(earlier) + batch)
            << "seed " << seed;  // as they came
        SortRowsFrom(listed.list, int(earlier.size()), nullptr);
        EXPECT_EQ(Paths(listed), Paths(sorted)) << "seed " << seed;
        EXPECT_EQ(Paths(listed), ReferenceOrder(earlier) + ReferenceOrder(batch));
        for (int row = 0; row < listed.list.GetItemCount(); ++row)
            EXPECT_EQ(listed.list.GetItemText(row, ColFolder) + u'/' +
                          listed.list.GetItemText(row, ColCurrentName),
                      Paths(listed)[row]);  // each row's texts moved with its entry
    }
}

TEST(AddBatch, LargeBatchReportsWhileSortingWithoutAStopButton) {
    TestDir d;
    const QStringList made = MakeAwkwardTree(d, 3000, 4);
    TestWorkspace t;
    StoppingProgress progress(1000000);
    t.ws.progress = &progress;
    AddBatch(t.ws, made);
    EXPECT_EQ(Paths(t), ReferenceOrder(made));
    // The sort reports (keys first, then comparing), never with a stop button.
    int sortReports = 0;
    for (int i = 0; i < progress.texts.size(); ++i) {
        if (progress.texts[i] == QString::fromUtf8("정렬 중...") ||
            progress.texts[i].startsWith(QString::fromUtf8("정렬 준비중... "))) {
            ++sortReports;
            EXPECT_FALSE(progress.stoppable[i]);
        }
    }
    EXPECT_GE(sortReports, 1);
    EXPECT_EQ(progress.finished, 1);  // one progress display for the whole batch
}

TEST(AddBatch, TakesSizeAndTimesFromTheFileSystem) {
    TestDir d;
    const QString big = d.SizedFile("big.bin", 5368709120ULL);
    d.SetModified("big.bin", 1204880701);
    TestWorkspace t;
    AddBatch(t.ws, {big});
    ASSERT_EQ(t.list.GetItemCount(), 1);
    EXPECT_EQ(t.list.GetItemData(0)->size, 5368709120ULL);
    EXPECT_EQ(t.list.GetItemData(0)->modified, 1204880701LL * 1000000000);
}

TEST(AddBatch, SymbolicLinksAreEntriesAndNeverFollowed) {
    TestDir d;
    d.File("tree/a.txt");
    // A link back to its own tree would make a following walk run away.
    ASSERT_EQ(::symlink(QFile::encodeName(d / "tree").constData(),
                        QFile::encodeName(d / "tree/loop").constData()),
              0);
    TestWorkspace t;
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "tree"});
    EXPECT_EQ(Paths(t), QStringList({d / "tree/a.txt", d / "tree/loop"}));
    EXPECT_FALSE(t.list.GetItemData(1)->isFolder);
}

TEST(OnAddFiles, CancelChangesNothing) {
    TestWorkspace t;
    t.prompts.openAnswers = {std::nullopt};
    OnAddFiles(t.ws);
    EXPECT_EQ(t.prompts.titles, QStringList({QString::fromUtf8("이름 붙일 파일 불러오기")}));
    EXPECT_TRUE(t.statusHistory.empty());
    EXPECT_EQ(t.list.GetItemCount(), 0);
}

TEST(OnAddFiles, AddsEveryPickedFile) {
    TestDir d;
    TestWorkspace t;
    t.prompts.openAnswers = {QStringList({d.File("2.txt"), d.File("1.txt")})};
    OnAddFiles(t.ws);
    EXPECT_EQ(t.Column(ColCurrentName), QStringList({"1.txt", "2.txt"}));
}
}  // namespace

namespace {
TEST(AddBatch, StoppingDiscardsWhatWasCollected) {
    TestDir d;
    for (int i = 0; i < 2000; ++i)
        d.File(QStringLiteral("many/%1.txt").arg(i));
    TestWorkspace t;
    t.AddEntry(d / "before.txt");
    StoppingProgress progress(2);
    t.ws.progress = &progress;
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "many"});
    EXPECT_EQ(t.list.GetItemCount(), 1);  // as it was
    ASSERT_EQ(progress.texts.size(), 2u);
    EXPECT_TRUE(progress.texts[0].startsWith(QString::fromUtf8("처리중... ")));
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(t.statusHistory.back(), "");
}

TEST(AddBatch, ProgressShowsTheCountAndTheBatchCompletes) {
    TestDir d;
    for (int i = 0; i < 1500; ++i)
        d.File(QStringLiteral("many/%1.txt").arg(i));
    TestWorkspace t;
    StoppingProgress progress(1000000);
    t.ws.progress = &progress;
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "many"});
    EXPECT_EQ(t.list.GetItemCount(), 1500);
    EXPECT_FALSE(progress.texts.isEmpty());
    EXPECT_EQ(t.counts, std::vector<int>({1500}));  // the count, once
}
}  // namespace

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {
TEST(AddBatch, SpecialFilesAreEntriesAndNeverOpened) {
    TestDir d;
    d.Folder("dir");
    ASSERT_EQ(::mkfifo(QFile::encodeName(d / "dir/pipe").constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(d / "dir/socket");
    ASSERT_LT(socketPath.size(), static_cast<qsizetype>(sizeof address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    TestWorkspace t;
    t.prompts.messageAnswers = {IDNO};
    // A FIFO opened for reading would wait for a writer for ever; it never is.
    AddBatch(t.ws, {d / "dir", d / "dir/pipe", "/dev/null"});
    ::close(sock);
    EXPECT_EQ(Paths(t),
              QStringList({"/dev/null", d / "dir/pipe", d / "dir/pipe", d / "dir/socket"}));
}

// A path ending in "." or ".." (with separators after it or not) is the
// folder it names, wherever the path comes from.
TEST(AddBatch, DotsAtTheEndMeanTheFolderTheyName) {
    TestDir d;
    d.File("album/a.txt");
    d.File("album/sub/b.txt");
    for (const QString& given : {d / "album/.", d / "album/./", d / "album/.//", d / "album/sub/..",
                                 d / "album/sub/../"}) {
        SCOPED_TRACE(given.toStdString());
        TestWorkspace t;
        t.prompts.messageAnswers = {IDYES};  // the folders themselves
        AddBatch(t.ws, {given});
        ASSERT_EQ(t.list.GetItemCount(), 1);
        EXPECT_EQ(t.list.GetItemData(0)->path, d / "album");
        EXPECT_TRUE(t.list.GetItemData(0)->isFolder);
    }
}

}  // namespace
