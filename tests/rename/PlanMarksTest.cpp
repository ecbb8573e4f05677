/*
 * Checks how MarkPlan and MarkRows mark each planned rename with one byte: a problem code from
 * ProblemOf plus the kChanges and kDecomposed flags, and how PlanMarkReason turns those bytes into
 * Korean sentences. Plans run against a FakeFolderNames disk, and lists run against real folders
 * through a FolderListingCache with file systems that count or slow their listings. The marking
 * rules follow whichever WindowsNames::RulesForTest object was made last. The final two tests run
 * thousands of random plans and compare every byte with PlainMarks, a slow pair-by-pair reference,
 * under Linux rules and under Windows rules.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "AsciiCase.h"
#include "Columns.h"
#include "FakeFolderNames.h"
#include "FileSystem.h"
#include "FolderWorkers.h"
#include "PlanMarks.h"
#include "QtPrinters.h"
#include "RowMarks.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "WindowsNames.h"

using namespace PlanMark;

namespace {
// Builds the string from UTF-8 bytes, so literals holding Hangul or accented letters keep their
// characters.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

using FakeDisk = FakeFolderNames;

// One row: planned folder and name, present path.
struct Row {
    // A row changes only when path differs from folder + "/" + name compared exactly, so a change
    // of case alone still counts as a change.
    QString folder, name, path;
};

struct Marked {
    std::vector<std::uint8_t> marks;
    PlanSummary summary;
    // Reads only the problem code from the row's byte and ignores the flag bits.
    Problem problem(int row) const { return ProblemOf(marks[row]); }
};

// Each PlanMarkRow holds pointers into the caller's rows, so the plan must outlive the MarkPlan
// call. MarkPlan fills m.marks through the pointer and returns the counts.
Marked Mark(const std::vector<Row>& plan, FakeDisk& disk) {
    std::vector<PlanMarkRow> rows;
    for (const Row& r : plan)
        rows.push_back({&r.folder, &r.name, &r.path});
    Marked m;
    m.summary = MarkPlan(rows, disk, &m.marks);
    return m;
}

QString Syllables(int n) {
    // One UTF-16 unit but three UTF-8 bytes per syllable: 85 give 255 bytes, which fits, and 86
    // give 258, which does not.
    return QString(n, QChar(0xD55C));  // 한, three bytes in UTF-8
}

struct PlanCase {
    const char* what;
    std::vector<Row> plan;
    std::vector<Problem> expected;
};

TEST(PlanMarks, ProblemsOfEachRow) {
    // Lives for the whole test, so every case compares names the Linux way.
    const WindowsNames::RulesForTest linux(false);  // names as Linux compares them
    // The disk: /p holds a.txt, b.txt, c.txt, abc.txt and ABC.txt; /q holds x.txt.
    FakeDisk disk;
    // Both abc.txt and ABC.txt exist, so a change between those two spellings hits a real file.
    disk.folders["/p"] = {"a.txt", "b.txt", "c.txt", "abc.txt", "ABC.txt"};
    disk.folders["/q"] = {"x.txt"};
    disk.folders["/long"] = {"a"};
    // A 4001-character folder: the 100-character name fits on its own, but the full path passes
    // the system's limit.
    const QString longFolder = "/" + QString(4000, 'f');
    const PlanCase cases[] = {
        {"a plain rename", {{"/p", "new.txt", "/p/a.txt"}}, {None}},
        {"an unchanged row on disk", {{"/p", "a.txt", "/p/a.txt"}}, {None}},
        {"empty name", {{"/p", "", "/p/a.txt"}}, {EmptyName}},
        {"slash", {{"/p", "x/y", "/p/a.txt"}}, {BadName}},
        {"dot", {{"/p", ".", "/p/a.txt"}}, {BadName}},
        {"dot dot", {{"/p", "..", "/p/a.txt"}}, {BadName}},
        {"NUL", {{"/p", QString("x") + QChar(0) + "y", "/p/a.txt"}}, {BadName}},
        {"85 Hangul syllables fit 255 bytes", {{"/p", Syllables(85), "/p/a.txt"}}, {None}},
#ifdef _WIN32  // a name's limit is 255 UTF-16 units
        {"255 Hangul syllables fit", {{"/p", Syllables(255), "/p/a.txt"}}, {None}},
        {"256 do not", {{"/p", Syllables(256), "/p/a.txt"}}, {NameTooLong}},
#else  // 255 bytes
        {"86 do not", {{"/p", Syllables(86), "/p/a.txt"}}, {NameTooLong}},
#endif
        {"raw bytes count one each",
         {{"/p", QString(255, QChar(0xDCE9)), "/p/a.txt"}, {"/p", QString(256, 'r'), "/p/b.txt"}},
         {None, NameTooLong}},
        {"path past the system's limit",
         {{longFolder, QString(100, 'n'), "/long/a"}},
         {PathTooLong}},
        {"same target, case of A-Z ignored",
         {{"/p", "new.txt", "/p/a.txt"}, {"/p", "NEW.TXT", "/p/b.txt"}},
         {SameTarget, SameTarget}},
        {"same name in two folders",
         {{"/p", "n.txt", "/p/a.txt"}, {"/q", "n.txt", "/q/x.txt"}},
         {None, None}},
        {"aiming at a row that stays",
         {{"/p", "a.txt", "/p/a.txt"}, {"/p", "A.txt", "/p/b.txt"}},
         {SameTarget, SameTarget}},
        {"target taken by a file outside the plan", {{"/q", "x.txt", "/p/a.txt"}}, {TargetExists}},
        {"freed by an earlier row",
         {{"/p", "d.txt", "/p/b.txt"}, {"/p", "b.txt", "/p/a.txt"}},
         {None, None}},
        {"a chain in the wrong order: the later row frees it too late",
         {{"/p", "b.txt", "/p/a.txt"}, {"/p", "d.txt", "/p/b.txt"}},
         {TargetExists, None}},
        {"a swap fails both ways",
         {{"/p", "b.txt", "/p/a.txt"}, {"/p", "a.txt", "/p/b.txt"}},
         {TargetExists, TargetExists}},
        {"an earlier row that fails frees nothing",
         {{"/p", "", "/p/b.txt"}, {"/p", "b.txt", "/p/a.txt"}},
         {EmptyName, TargetExists}},
        {"a case-only change where only the old spelling exists",
         {{"/p", "B.txt", "/p/b.txt"}},
         {None}},
        {"a case-only change where both spellings exist",
         {{"/p", "ABC.txt", "/p/abc.txt"}},
         {TargetExists}},
        {"a folder that cannot be listed", {{"/gone", "x.txt", "/p/a.txt"}}, {None}},
    };
    // Every case is marked against the same disk. A size mismatch ends the test before expected
    // could be read past the end of marks.
    for (const PlanCase& c : cases) {
        const Marked m = Mark(c.plan, disk);
        ASSERT_EQ(m.marks.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(m.problem(int(i)), c.expected[i]) << c.what << ", row " << i;
    }
}

// A plan marked under Linux's rules and under Windows'.
struct TwoRulesCase {
    const char* what;
    std::vector<Row> plan;
    // The expected problems for each row, one list per rule set, in the same order as the plan.
    std::vector<Problem> linux, windows;
};

TEST(PlanMarks, WindowsRulesMarkTheNamesWindowsRefusesAndMeetCaseAsWindowsDoes) {
    FakeDisk disk;
    // ä.txt and Photo.JPG let Windows' case folding find names that sit on disk under another
    // spelling.
    disk.folders["/p"] = {"a.txt", "b.txt", U("ä.txt"), "Photo.JPG"};
    const TwoRulesCase cases[] = {
        {"a device name", {{"/p", "CON", "/p/a.txt"}}, {None}, {WindowsDevice}},
        {"a device name with an extension, any case",
         {{"/p", "con.txt", "/p/a.txt"}, {"/p", "Nul.tar.gz", "/p/b.txt"}},
         {None, None},
         {WindowsDevice, WindowsDevice}},
        {"COM1 is a device, COM0 and CONSOLE are names",
         {{"/p", "COM1.log", "/p/a.txt"},
          {"/p", "COM0", "/p/b.txt"},
          {"/p", "CONSOLE.txt", "/p/c"}},
         {None, None, None},
         {WindowsDevice, None, None}},
        {"a trailing dot or space",
         {{"/p", "a.", "/p/a.txt"}, {"/p", "b ", "/p/b.txt"}},
         {None, None},
         {WindowsTrailing, WindowsTrailing}},
        {"characters Windows refuses",
         {{"/p", "a<b", "/p/a.txt"}, {"/p", "tab\tname", "/p/b.txt"}, {"/p", "x:y", "/p/c"}},
         {None, None, None},
         {WindowsCharacter, WindowsCharacter, WindowsCharacter}},
        {"a slash stays the bad name it always was",
         {{"/p", "x/y", "/p/a.txt"}},
         {BadName},
         {BadName}},
        {"Korean names are names", {{"/p", U("한글 사진.jpg"), "/p/a.txt"}}, {None}, {None}},
        {"targets meet beyond A-Z",
         {{"/p", U("Ä.jpg"), "/p/a.txt"}, {"/p", U("ä.JPG"), "/p/b.txt"}},
         {None, None},
         {SameTarget, SameTarget}},
        {"ß is never SS, İ never i",
         {{"/p", U("ß"), "/p/a.txt"},
          {"/p", "SS", "/p/b.txt"},
          {"/p", U("İ"), "/p/c"},
          {"/p", "i", "/p/d"}},
         {None, None, None, None},
         {None, None, None, None}},
        {"a name on disk in another case is taken",
         {{"/p", "photo.jpg", "/p/a.txt"}, {"/p", U("Ä.TXT"), "/p/b.txt"}},
         {None, None},
         {TargetExists, TargetExists}},
        {"a change of case alone frees its own name",
         {{"/p", "A.TXT", "/p/a.txt"}, {"/p", U("Ä.txt"), U("/p/ä.txt")}},
         {None, None},
         {None, None}},
        {"an earlier row moving the name away in another case frees it",
         {{"/p", "d.txt", "/p/b.txt"}, {"/p", "B.TXT", "/p/a.txt"}},
         {None, None},
         {None, None}},
        {"folders a template makes are names too",
         {{"/p/aux", "x.jpg", "/p/a.txt"}, {"/p/2024./x", "y.jpg", "/p/b.txt"}},
         {None, None},
         {WindowsDevice, WindowsTrailing}},
        {"folders already there are not judged", {{"/con", "x.jpg", "/p/a.txt"}}, {None}, {None}},
    };
    for (const bool windows : {false, true}) {
        // The rules object lives for one pass only. The Linux pass runs first, then the Windows
        // pass.
        WindowsNames::RulesForTest rules(windows);
        for (const TwoRulesCase& c : cases) {
            const std::vector<Problem>& expected = windows ? c.windows : c.linux;
            const Marked m = Mark(c.plan, disk);
            ASSERT_EQ(m.marks.size(), expected.size()) << c.what;
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(m.problem(int(i)), expected[i])
                    << c.what << (windows ? ", Windows" : ", Linux") << ", row " << i;
        }
    }
}

TEST(PlanMarks, WindowsReasonsSayWhatWindowsRefuses) {
    WindowsNames::RulesForTest windows(true);
    // The Windows device reason lists the refused names. Adding kChanges to the byte does not
    // change the sentence.
    EXPECT_EQ(PlanMarkReason(WindowsDevice | kChanges), U("Windows에서 쓸 수 없는 이름입니다. "
                                                          "(CON, PRN, AUX, NUL, COM1~9, LPT1~9)"));
    EXPECT_TRUE(PlanMarkReason(WindowsTrailing).startsWith(U("이름 끝에 점")));
    EXPECT_TRUE(PlanMarkReason(WindowsCharacter).contains(U("< > : \" / \\ | ? *")));
    // Under Windows rules the SameTarget reason says case is ignored in general; under Linux rules
    // it says only English letters are folded.
    EXPECT_TRUE(PlanMarkReason(SameTarget).endsWith(U("(대소문자 구별 없음)")));
    // Made while the Windows object still lives, yet the next reason follows Linux, so the newest
    // rules object decides.
    WindowsNames::RulesForTest linux(false);
    EXPECT_TRUE(PlanMarkReason(SameTarget).endsWith(U("(영문 대소문자 구별 없음)")));
}

TEST(PlanMarks, CountsChangesProblemsAndHints) {
    FakeDisk disk;
    disk.folders["/p"] = {"a.txt", "b.txt"};
    // Three conjoining jamo that compose to one syllable; the marking keeps them apart from the
    // composed 한.txt.
    const QString nfd = QString::fromUtf16(u"\u1112\u1161\u11AB.txt");  // 한.txt, decomposed
    const Marked m = Mark({{"/p", "a.txt", "/p/a.txt"},
                           {"/p", "b.txt", "/p/c.txt"},
                           {"/p", nfd, "/p/d.txt"},
                           {"/p", U("한.txt"), "/p/" + nfd},
                           {"/p", "", "/p/e.txt"}},
                          disk);
    // Trace: row 0 stays, so 4 rows change. Row 1 aims at b.txt, which is on disk and held by no
    // row, so it gets TargetExists. Row 4 has an empty name. That gives 2 problems, and rows 2 and
    // 3 give 2 hints.
    EXPECT_EQ(m.summary.rows, 5);
    EXPECT_EQ(m.summary.changes, 4);
    EXPECT_EQ(m.summary.problems, 2);
    EXPECT_EQ(m.summary.hints, 2);
    // An unchanged row carries no kChanges bit, so it is left out of the changes count.
    EXPECT_FALSE(m.marks[0] & kChanges);
    EXPECT_EQ(m.problem(1), TargetExists);
    // Decomposed Hangul is a hint, not a problem, in the planned or the present name.
    EXPECT_EQ(m.problem(2), None);
    EXPECT_TRUE(m.marks[2] & kDecomposed);
    EXPECT_TRUE(m.marks[3] & kDecomposed);
    EXPECT_FALSE(m.marks[4] & kDecomposed);
}

TEST(PlanMarks, ReasonsReadAsSentences) {
    // No sentence comes from a byte with no problem and no hint, even when the row changes.
    EXPECT_TRUE(PlanMarkReason(0).isEmpty());
    EXPECT_TRUE(PlanMarkReason(kChanges).isEmpty());
    EXPECT_EQ(PlanMarkReason(TargetExists | kChanges),
              U("같은 이름의 파일이나 폴더가 이미 있습니다."));
    // A problem and a hint together give the problem's sentence first and the jamo hint after it.
    const QString both = PlanMarkReason(SameTarget | kDecomposed);
    EXPECT_TRUE(both.startsWith(U("다른 항목과 바꿀 이름이 같습니다."))) << both.toStdString();
    EXPECT_TRUE(both.contains(U("한글 자모 합치기"))) << both.toStdString();
}

TEST(DecomposedHangul, OnlyJamoThatCompose) {
    // True only for a leading jamo followed by a vowel jamo, the pair that can compose into a
    // syllable.
    EXPECT_TRUE(HasDecomposedHangul(QString::fromUtf16(u"\u1100\u1161")));
    EXPECT_FALSE(HasDecomposedHangul(U("가나다")));
    EXPECT_FALSE(HasDecomposedHangul(QString::fromUtf16(u"Cafe\u0301")));  // decomposed, not Hangul
    EXPECT_FALSE(HasDecomposedHangul(QString::fromUtf16(u"\u1100")));      // a lone jamo stays one
    // A lone surrogate before the jamo pair does not stop the pair from being found.
    EXPECT_TRUE(HasDecomposedHangul(QString::fromUtf16(u"\xDCE9\u1100\u1161")));
}

// Counts the listings the disk is asked for.
class CountingFileSystem : public PlatformFileSystem {
  public:
    // Every folder the disk is asked to list, in the order of the requests.
    QStringList listed;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override {
        listed.push_back(folder);
        return PlatformFileSystem::ListFolder(folder, visit);
    }
};

TEST(RowMarks, ReadsEachFolderOnceUntilCleared) {
    TestDir d;
    const QString a = d.File("one/a.txt"), b = d.File("one/b.txt"), c = d.File("two/c.txt");
    CountingFileSystem fs;
    TestWorkspace t(&fs);
    for (const QString& path : {a, b, c})
        t.AddEntry(path);
    t.SetNames({"b.txt", "new.txt", "c2.txt"});
    FolderListingCache cache(fs);
    // Row 0 aims at b.txt, whose own row comes later, so it gets TargetExists. Row 1's byte is
    // exactly kChanges: a change with no problem and no hint.
    PlanSummary s = MarkRows(t.list, cache);
    EXPECT_EQ(s.problems, 1);
    EXPECT_EQ(ProblemOf(t.list.GetRowMark(0)), TargetExists);
    EXPECT_EQ(t.list.GetRowMark(1), kChanges);
    MarkRows(t.list, cache);
    // The second MarkRows reused the cache, so each folder was listed only once across both calls.
    EXPECT_EQ(fs.listed, QStringList({d / "one", d / "two"}));

    // A file that appears later is seen once the listings are dropped.
    d.File("two/c2.txt");
    // The cached listing of two is stale and lacks c2.txt, so row 2 still reads as free.
    MarkRows(t.list, cache);
    EXPECT_EQ(ProblemOf(t.list.GetRowMark(2)), None);
    cache.Clear();
    MarkRows(t.list, cache);
    EXPECT_EQ(ProblemOf(t.list.GetRowMark(2)), TargetExists);
    // Clear made both folders listed again: one and two twice each, four listings in all.
    EXPECT_EQ(fs.listed.size(), 4);
}

// A share: each listing takes a round trip, and may come on any thread.
class SlowListings : public PlatformFileSystem {
  public:
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override {
        // Each listing takes a little longer than kSlowTrip, like a round trip to a share.
        std::this_thread::sleep_for(kSlowTrip + std::chrono::microseconds(100));
        {
            // Listings may run on several threads at once, so the lock guards both records.
            const std::lock_guard<std::mutex> hold(m_lock);
            listed.push_back(folder);
            threads.insert(std::this_thread::get_id());
        }
        return PlatformFileSystem::ListFolder(folder, visit);
    }
    QStringList listed;
    std::set<std::thread::id> threads;

  private:
    std::mutex m_lock;
};

TEST(RowMarks, OnAShareTheFoldersOfMovingRowsAreListedSideBySideEachOnce) {
    TestDir d;
    std::vector<QString> paths;
    for (const char* folder : {"f1", "f2", "f3", "f4", "still"})
        for (const char* name : {"a.jpg", "b.jpg"})
            paths.push_back(d.File(QStringLiteral("%1/%2").arg(folder, name)));
    // Row 4 is f3/a.jpg, the fifth path made. Its target a.png already exists, so it must get
    // TargetExists.
    d.File("f3/a.png");  // taken: f3/a.jpg cannot go there
    SlowListings fs;
    TestWorkspace t(&fs);
    QStringList names;
    for (const QString& path : paths) {
        t.AddEntry(path);
        const QString name = path.mid(path.lastIndexOf('/') + 1);
        // Rows in still keep their names. Every other row swaps .jpg for .png, because chopped(4)
        // drops ".jpg".
        names << (path.contains("/still/") ? name : name.chopped(4) + ".png");
    }
    t.SetNames(names);
    FolderListingCache cache(fs);
    const PlanSummary s = MarkRows(t.list, cache);
    // Eight rows change, and only the four folders holding those rows are listed. still is never
    // read.
    EXPECT_EQ(s.changes, 8);
    EXPECT_EQ(s.problems, 1);
    for (int r = 0; r < int(paths.size()); ++r)
        EXPECT_EQ(ProblemOf(t.list.GetRowMark(r)), r == 4 ? TargetExists : None) << r;
    // Sorted, because threads finish their listings in any order.
    fs.listed.sort();
    EXPECT_EQ(fs.listed, QStringList({d / "f1", d / "f2", d / "f3", d / "f4"}));
    // More than one thread id shows that the folders were listed side by side.
    EXPECT_GT(fs.threads.size(), 1u) << "the folders were listed one after another";
}

// The list marked over a real folder, as the Windows build marks it.
TEST(RowMarks, UnderWindowsRulesTheListSaysWhyWindowsRefusesARow) {
    TestDir d;
    const QString paths[] = {d.File("a.txt"), d.File("b.txt"), d.File("c.txt"),
                             d.File(U("사진.jpg"))};
    PlatformFileSystem fs;
    TestWorkspace t(&fs);
    for (const QString& path : paths)
        t.AddEntry(path);
    t.SetNames({"con.txt", "B.TXT", "A.txt", U("사진 12:30.jpg")});
    {
        WindowsNames::RulesForTest windows(true);
        FolderListingCache cache(fs);
        const PlanSummary s = MarkRows(t.list, cache);
        EXPECT_EQ(s.changes, 4);
        EXPECT_EQ(s.problems, 3);
        // a.txt becomes con.txt, a device name under Windows.
        EXPECT_EQ(ProblemOf(t.list.GetRowMark(0)), WindowsDevice);
        EXPECT_EQ(ProblemOf(t.list.GetRowMark(1)), None);  // its own name in another case
        // a.txt stays where it is: the row moving it away cannot move.
        EXPECT_EQ(ProblemOf(t.list.GetRowMark(2)), TargetExists);
        // The colon in 12:30 is a character Windows refuses.
        EXPECT_EQ(ProblemOf(t.list.GetRowMark(3)), WindowsCharacter);
        EXPECT_TRUE(PlanMarkReason(t.list.GetRowMark(0)).contains(U("Windows에서")));
        EXPECT_TRUE(PlanMarkReason(t.list.GetRowMark(3)).contains(U("문자")));
    }
#ifndef _WIN32
    // Linux takes every one of these names, and tells a.txt from A.txt.
    FolderListingCache cache(fs);
    const PlanSummary s = MarkRows(t.list, cache);
    EXPECT_EQ(s.problems, 0);
#endif
}

TEST(RowMarks, ViewsGetColourAndTooltipThroughTheLook) {
    TestWorkspace t;
    t.AddEntry("/p/a.txt");
    t.AddEntry("/p/b.txt");
    // Each cell's value comes from this look: the reason sentence for tooltips, and the mark
    // itself for every other role.
    t.list.SetMarkLook([](std::uint8_t mark, int role) -> QVariant {
        return role == Qt::ToolTipRole ? QVariant(PlanMarkReason(mark)) : QVariant(int(mark));
    });
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&t.list, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         changed.emplace_back(from.row(), to.row());
                     });
    // Only row 1's mark differs from before, so dataChanged covers row 1 alone.
    t.list.SetRowMarks({0, EmptyName | kChanges});
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}}));
    // An unmarked row gives no tooltip value at all, even though the look would return an empty
    // text.
    EXPECT_FALSE(t.list.data(t.list.index(0, 1), Qt::ToolTipRole).isValid());
    EXPECT_EQ(t.list.data(t.list.index(1, 1), Qt::ToolTipRole).toString(),
              U("바꿀 이름이 비어 있습니다."));
    EXPECT_EQ(t.list.data(t.list.index(1, 0), Qt::BackgroundRole).toInt(), EmptyName | kChanges);
    t.list.SetRowMarks({0, EmptyName | kChanges});
    EXPECT_EQ(changed.size(), 1u);  // nothing new, nothing told
    t.list.DeleteAllItems();
    // Once the rows are gone, asking for a row's mark gives 0.
    EXPECT_EQ(t.list.GetRowMark(1), 0);
}
}  // namespace

namespace {
// The marks worked out the plain way, pair by pair and path by path, to hold
// the hashed marking against.
Problem PlainWindowsProblem(QStringView name) {
    // Refusals not listed here map to no problem.
    switch (WindowsNames::RefusalOf(name)) {
        case WindowsNames::Refusal::DeviceName:
            return WindowsDevice;
        case WindowsNames::Refusal::TrailingDotOrSpace:
            return WindowsTrailing;
        case WindowsNames::Refusal::Character:
            return WindowsCharacter;
        default:
            return None;
    }
}

// A text upper-cased unit by unit with Windows' table.
QString WindowsUpper(const QString& text) {
    // The Upcase table maps one UTF-16 unit to one unit. So ß is never turned into SS, and a
    // name's length never changes.
    QString upper = text;
    for (QChar& c : upper)
        c = QChar(WindowsNames::Upcase(c.unicode()));
    return upper;
}

// The reference runs three passes in order: each row's own name, then pairs of rows that meet,
// then names already on disk. Each later pass skips rows that an earlier pass failed.
std::vector<std::uint8_t> PlainMarks(const std::vector<Row>& plan, FakeDisk& disk,
                                     bool windows = false) {
    const size_t n = plan.size();
    // Planned targets meet A-Z folded, or as Windows compares names; the disk
    // exactly, or as Windows does.
    const auto planKey = [&](const QString& text) {
        // Planned targets meet with A-Z folded under Linux rules, or through Windows' upcase table
        // under Windows rules.
        return windows ? WindowsUpper(text) : FoldAsciiCase(text);
    };
    // Under Linux rules the disk's names match exactly, so on disk a.txt and A.txt are two
    // different names.
    const auto diskKey = [&](const QString& text) { return windows ? WindowsUpper(text) : text; };
    std::vector<std::uint8_t> marks(n, 0);
    auto problem = [&](size_t i) { return ProblemOf(marks[i]); };
    // Replaces only the problem bits and keeps the kChanges and kDecomposed flags.
    auto set = [&](size_t i, Problem p) { marks[i] = (marks[i] & ~kProblemBits) | p; };
    for (size_t i = 0; i < n; ++i) {
        const Row& r = plan[i];
        const QString presentName = r.path.mid(r.path.lastIndexOf('/') + 1);
        // Checked before the unchanged test, so a row that stays can still carry the kDecomposed
        // hint.
        if (HasDecomposedHangul(r.name) || HasDecomposedHangul(presentName))
            marks[i] |= kDecomposed;
        if (r.path == r.folder + "/" + r.name)
            continue;
        marks[i] |= kChanges;
        // The first matching check wins: an empty name, then a bad name, then Windows' refusals.
        if (r.name.isEmpty())
            set(i, EmptyName);
        else if (r.name == "." || r.name == ".." || r.name.contains('/') ||
                 r.name.contains(QChar(0)))
            set(i, BadName);
        else if (windows) {
            Problem p = PlainWindowsProblem(r.name);
            const QString presentFolder = r.path.left(r.path.lastIndexOf('/'));
            // Only the folders the row would create below its present folder are judged. From
            // /p/b.txt to /p/2024./x the parts 2024. and x are checked, and 2024. gives
            // WindowsTrailing; /con from /p/a.txt is not below /p, so it is left alone.
            if (p == None && r.folder.startsWith(presentFolder + "/"))
                for (const QString& made : r.folder.mid(presentFolder.size() + 1).split('/'))
                    if (p == None)
                        p = PlainWindowsProblem(made);
            set(i, p);
        }
    }
    // Rows whose own name is sound aim somewhere; two aiming at one target both fail.
    std::vector<bool> aims(n);
    // Rows that stay also aim at their own name, so another row aiming there gets SameTarget.
    for (size_t i = 0; i < n; ++i)
        aims[i] = problem(i) == None;
    // Every pair is compared, so three rows aiming at one target all get SameTarget.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (aims[i] && aims[j] && planKey(plan[i].folder) == planKey(plan[j].folder) &&
                planKey(plan[i].name) == planKey(plan[j].name)) {
                set(i, SameTarget);
                set(j, SameTarget);
            }
    for (size_t i = 0; i < n; ++i) {
        if (!(marks[i] & kChanges) || problem(i) != None)
            continue;
        const auto listing = disk.folders.constFind(plan[i].folder);
        // A folder missing from the fake disk cannot be listed, so its target is never counted as
        // taken.
        if (listing == disk.folders.constEnd())
            continue;
        bool listed = false;
        for (const QString& name : *listing)
            listed |= diskKey(name) == diskKey(plan[i].name);
        const QString target = plan[i].folder + "/" + plan[i].name;
        // A target that is the row's own present path is a change of case alone, and it frees its
        // own name.
        if (!listed || diskKey(plan[i].path) == diskKey(target))  // or a change of case alone
            continue;
        // The first row whose present path is the target, or n when no row holds it.
        size_t holder = n;
        for (size_t h = 0; h < n && holder == n; ++h)
            if (diskKey(plan[h].path) == diskKey(target))
                holder = h;
        // Only an earlier, problem-free, changing row frees the name. Chain b→d then a→b passes;
        // the reverse order fails; a swap fails both ways. Earlier rows' TargetExists marks are
        // already set in this loop, so a row that failed frees nothing.
        const bool movedAway = holder < i && (marks[holder] & kChanges) && problem(holder) == None;
        if (!movedAway)
            set(i, TargetExists);
    }
    return marks;
}
}  // namespace

// Plans drawn from few names, so that case twins, chains, swaps, twice-listed
// paths and folders that cannot be listed meet often; every mark must be the
// plain way's.
TEST(PlanMarks, AgreesWithThePlainWayOnManyPlans) {
    const WindowsNames::RulesForTest linux(false);  // names as Linux compares them
    FakeDisk disk;
    // /p holds both a and A, and a decomposed jamo pair, so case twins and hints on disk show up
    // often.
    disk.folders["/p"] = {"a", "b", "A", "c.txt", QString::fromUtf16(u"\u1112\u1161")};
    disk.folders["/q"] = {"a", "B", "x"};
    disk.folders["/q/x"] = {"y"};
    // /P differs from /p only in case and cannot be listed; /gone does not exist.
    const QStringList folders = {"/p", "/q", "/q/x", "/P", "/gone"};
    const QStringList names = {"a",     "A", "b", "B",   "c.txt",
                               "C.TXT", "",  ".", "x/y", QString::fromUtf16(u"\u1112\u1161"),
                               U("하")};
    // A fixed seed, so a failing round comes back the same on every run.
    std::mt19937 random(20240611);
    auto pick = [&](const QStringList& from) {
        return from[int(random() % unsigned(from.size()))];
    };
    for (int round = 0; round < 3000; ++round) {
        // Each plan has one to seven rows.
        std::vector<Row> plan(1 + random() % 7);
        for (Row& r : plan) {
            r.folder = pick(folders);
            r.name = pick(names);
            // Mostly a path in the planned folder, so many rows stay or aim at a row.
            r.path = (random() % 4 ? r.folder : pick(folders)) + "/" + pick(names);
        }
        const Marked m = Mark(plan, disk);
        const std::vector<std::uint8_t> expected = PlainMarks(plan, disk);
        // Stops at the first round that differs and names it.
        ASSERT_EQ(m.marks, expected) << "round " << round;
    }
}

// The same under Windows' rules, from names that Windows refuses or folds.
TEST(PlanMarks, AgreesWithThePlainWayOnManyPlansUnderWindowsRules) {
    WindowsNames::RulesForTest windows(true);
    FakeDisk disk;
    // CON on disk, and ä and ß beside a and B, give Windows folding and device names something to
    // meet.
    disk.folders["/p"] = {"a", "B", U("\u00e4"), "c.txt", "CON"};
    disk.folders["/q"] = {"a", U("\u00df"), "x"};
    disk.folders["/q/x"] = {"y"};
    // /q/Nul, under a listed folder, makes rows create a device-named folder.
    const QStringList folders = {"/p", "/q", "/q/x", "/P", "/q/Nul", "/gone"};
    // ı and I, and ß and SS, must stay apart under Windows' unit-by-unit upcase table.
    const QStringList names = {"a",         "A",   "b",         "B",     U("\u00e4"), U("\u00c4"),
                               U("\u00df"), "SS",  "c.txt",     "C.TXT", "con",       "a.",
                               "a b",       "a?b", U("\u0131"), "I",     ""};
    std::mt19937 random(20250301);
    auto pick = [&](const QStringList& from) {
        return from[int(random() % unsigned(from.size()))];
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<Row> plan(1 + random() % 7);
        for (Row& r : plan) {
            r.folder = pick(folders);
            r.name = pick(names);
            r.path = (random() % 4 ? r.folder : pick(folders)) + "/" + pick(names);
        }
        const Marked m = Mark(plan, disk);
        // Compares every byte with the reference run under Windows rules.
        ASSERT_EQ(m.marks, PlainMarks(plan, disk, true)) << "round " << round;
    }
}
