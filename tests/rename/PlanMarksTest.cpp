#include <gtest/gtest.h>

#include <QMap>
#include <random>

#include "AsciiCase.h"
#include "Columns.h"
#include "FakeFolderNames.h"
#include "FileSystem.h"
#include "PlanMarks.h"
#include "QtPrinters.h"
#include "RowMarks.h"
#include "TestDir.h"
#include "TestWorkspace.h"

using namespace PlanMark;

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

using FakeDisk = FakeFolderNames;

// One row: planned folder and name, present path.
struct Row {
    QString folder, name, path;
};

struct Marked {
    std::vector<std::uint8_t> marks;
    PlanSummary summary;
    Problem problem(int row) const { return ProblemOf(marks[row]); }
};

Marked Mark(const std::vector<Row>& plan, FakeDisk& disk) {
    std::vector<PlanMarkRow> rows;
    for (const Row& r : plan)
        rows.push_back({&r.folder, &r.name, &r.path});
    Marked m;
    m.summary = MarkPlan(rows, disk, &m.marks);
    return m;
}

QString Syllables(int n) {
    return QString(n, QChar(0xD55C));  // 한, three bytes in UTF-8
}

struct PlanCase {
    const char* what;
    std::vector<Row> plan;
    std::vector<Problem> expected;
};

TEST(PlanMarks, ProblemsOfEachRow) {
    // The disk: /p holds a.txt, b.txt, c.txt, abc.txt and ABC.txt; /q holds x.txt.
    FakeDisk disk;
    disk.folders["/p"] = {"a.txt", "b.txt", "c.txt", "abc.txt", "ABC.txt"};
    disk.folders["/q"] = {"x.txt"};
    disk.folders["/long"] = {"a"};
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
        {"86 do not", {{"/p", Syllables(86), "/p/a.txt"}}, {NameTooLong}},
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
    for (const PlanCase& c : cases) {
        const Marked m = Mark(c.plan, disk);
        ASSERT_EQ(m.marks.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(m.problem(int(i)), c.expected[i]) << c.what << ", row " << i;
    }
}

TEST(PlanMarks, CountsChangesProblemsAndHints) {
    FakeDisk disk;
    disk.folders["/p"] = {"a.txt", "b.txt"};
    const QString nfd = QString::fromUtf16(u"\u1112\u1161\u11AB.txt");  // 한.txt, decomposed
    const Marked m = Mark({{"/p", "a.txt", "/p/a.txt"},
                           {"/p", "b.txt", "/p/c.txt"},
                           {"/p", nfd, "/p/d.txt"},
                           {"/p", U("한.txt"), "/p/" + nfd},
                           {"/p", "", "/p/e.txt"}},
                          disk);
    EXPECT_EQ(m.summary.rows, 5);
    EXPECT_EQ(m.summary.changes, 4);
    EXPECT_EQ(m.summary.problems, 2);
    EXPECT_EQ(m.summary.hints, 2);
    EXPECT_FALSE(m.marks[0] & kChanges);
    EXPECT_EQ(m.problem(1), TargetExists);
    // Decomposed Hangul is a hint, not a problem, in the planned or the present name.
    EXPECT_EQ(m.problem(2), None);
    EXPECT_TRUE(m.marks[2] & kDecomposed);
    EXPECT_TRUE(m.marks[3] & kDecomposed);
    EXPECT_FALSE(m.marks[4] & kDecomposed);
}

TEST(PlanMarks, ReasonsReadAsSentences) {
    EXPECT_TRUE(PlanMarkReason(0).isEmpty());
    EXPECT_TRUE(PlanMarkReason(kChanges).isEmpty());
    EXPECT_EQ(PlanMarkReason(TargetExists | kChanges),
              U("같은 이름의 파일이나 폴더가 이미 있습니다."));
    const QString both = PlanMarkReason(SameTarget | kDecomposed);
    EXPECT_TRUE(both.startsWith(U("다른 항목과 바꿀 이름이 같습니다."))) << both.toStdString();
    EXPECT_TRUE(both.contains(U("한글 자모 합치기"))) << both.toStdString();
}

TEST(DecomposedHangul, OnlyJamoThatCompose) {
    EXPECT_TRUE(HasDecomposedHangul(QString::fromUtf16(u"\u1100\u1161")));
    EXPECT_FALSE(HasDecomposedHangul(U("가나다")));
    EXPECT_FALSE(HasDecomposedHangul(QString::fromUtf16(u"Cafe\u0301")));  // decomposed, not Hangul
    EXPECT_FALSE(HasDecomposedHangul(QString::fromUtf16(u"\u1100")));      // a lone jamo stays one
    EXPECT_TRUE(HasDecomposedHangul(QString::fromUtf16(u"\xDCE9\u1100\u1161")));
}

// Counts the listings the disk is asked for.
class CountingFileSystem : public PosixFileSystem {
  public:
    QStringList listed;
    bool ListFolder(const QString& folder,
                    const std::function<void(const QString&, const FileStat&)>& visit) override {
        listed.push_back(folder);
        return PosixFileSystem::ListFolder(folder, visit);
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
    PlanSummary s = MarkRows(t.list, cache);
    EXPECT_EQ(s.problems, 1);
    EXPECT_EQ(ProblemOf(t.list.GetRowMark(0)), TargetExists);
    EXPECT_EQ(t.list.GetRowMark(1), kChanges);
    MarkRows(t.list, cache);
    EXPECT_EQ(fs.listed, QStringList({d / "one", d / "two"}));

    // A file that appears later is seen once the listings are dropped.
    d.File("two/c2.txt");
    MarkRows(t.list, cache);
    EXPECT_EQ(ProblemOf(t.list.GetRowMark(2)), None);
    cache.Clear();
    MarkRows(t.list, cache);
    EXPECT_EQ(ProblemOf(t.list.GetRowMark(2)), TargetExists);
    EXPECT_EQ(fs.listed.size(), 4);
}

TEST(RowMarks, ViewsGetColourAndTooltipThroughTheLook) {
    TestWorkspace t;
    t.AddEntry("/p/a.txt");
    t.AddEntry("/p/b.txt");
    t.list.SetMarkLook([](std::uint8_t mark, int role) -> QVariant {
        return role == Qt::ToolTipRole ? QVariant(PlanMarkReason(mark)) : QVariant(int(mark));
    });
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&t.list, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         changed.emplace_back(from.row(), to.row());
                     });
    t.list.SetRowMarks({0, EmptyName | kChanges});
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_FALSE(t.list.data(t.list.index(0, 1), Qt::ToolTipRole).isValid());
    EXPECT_EQ(t.list.data(t.list.index(1, 1), Qt::ToolTipRole).toString(),
              U("바꿀 이름이 비어 있습니다."));
    EXPECT_EQ(t.list.data(t.list.index(1, 0), Qt::BackgroundRole).toInt(), EmptyName | kChanges);
    t.list.SetRowMarks({0, EmptyName | kChanges});
    EXPECT_EQ(changed.size(), 1u);  // nothing new, nothing told
    t.list.DeleteAllItems();
    EXPECT_EQ(t.list.GetRowMark(1), 0);
}
}  // namespace

namespace {
// The marks worked out the plain way, pair by pair and path by path, to hold
// the hashed marking against.
std::vector<std::uint8_t> PlainMarks(const std::vector<Row>& plan, FakeDisk& disk) {
    const size_t n = plan.size();
    std::vector<std::uint8_t> marks(n, 0);
    auto problem = [&](size_t i) { return ProblemOf(marks[i]); };
    auto set = [&](size_t i, Problem p) { marks[i] = (marks[i] & ~kProblemBits) | p; };
    for (size_t i = 0; i < n; ++i) {
        const Row& r = plan[i];
        const QString presentName = r.path.mid(r.path.lastIndexOf('/') + 1);
        if (HasDecomposedHangul(r.name) || HasDecomposedHangul(presentName))
            marks[i] |= kDecomposed;
        if (r.path == r.folder + "/" + r.name)
            continue;
        marks[i] |= kChanges;
        if (r.name.isEmpty())
            set(i, EmptyName);
        else if (r.name == "." || r.name == ".." || r.name.contains('/') ||
                 r.name.contains(QChar(0)))
            set(i, BadName);
    }
    // Rows whose own name is sound aim somewhere; two aiming at one target both fail.
    std::vector<bool> aims(n);
    for (size_t i = 0; i < n; ++i)
        aims[i] = problem(i) == None;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (aims[i] && aims[j] &&
                FoldAsciiCase(plan[i].folder) == FoldAsciiCase(plan[j].folder) &&
                FoldAsciiCase(plan[i].name) == FoldAsciiCase(plan[j].name)) {
                set(i, SameTarget);
                set(j, SameTarget);
            }
    for (size_t i = 0; i < n; ++i) {
        if (!(marks[i] & kChanges) || problem(i) != None)
            continue;
        const auto listing = disk.folders.constFind(plan[i].folder);
        if (listing == disk.folders.constEnd() || !listing->contains(plan[i].name))
            continue;
        const QString target = plan[i].folder + "/" + plan[i].name;
        size_t holder = n;
        for (size_t h = 0; h < n && holder == n; ++h)
            if (plan[h].path == target)
                holder = h;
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
    FakeDisk disk;
    disk.folders["/p"] = {"a", "b", "A", "c.txt", QString::fromUtf16(u"\u1112\u1161")};
    disk.folders["/q"] = {"a", "B", "x"};
    disk.folders["/q/x"] = {"y"};
    const QStringList folders = {"/p", "/q", "/q/x", "/P", "/gone"};
    const QStringList names = {"a",     "A", "b", "B",   "c.txt",
                               "C.TXT", "",  ".", "x/y", QString::fromUtf16(u"\u1112\u1161"),
                               U("하")};
    std::mt19937 random(20240611);
    auto pick = [&](const QStringList& from) {
        return from[int(random() % unsigned(from.size()))];
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<Row> plan(1 + random() % 7);
        for (Row& r : plan) {
            r.folder = pick(folders);
            r.name = pick(names);
            // Mostly a path in the planned folder, so many rows stay or aim at a row.
            r.path = (random() % 4 ? r.folder : pick(folders)) + "/" + pick(names);
        }
        const Marked m = Mark(plan, disk);
        const std::vector<std::uint8_t> expected = PlainMarks(plan, disk);
        ASSERT_EQ(m.marks, expected) << "round " << round;
    }
}
