// "겹치는 이름에 번호 붙이기": the numbering alone over a plan and a fake
// disk, and the command over the list and a real folder.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "AddFiles.h"
#include "Columns.h"
#include "FakeFolderNames.h"
#include "FolderNames.h"
#include "ListEditing.h"
#include "NameClashes.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "WindowsNames.h"

namespace {

using FakeDisk = FakeFolderNames;

// A row: present path and planned name in the present path's folder, or in `folder`.
struct Row {
    QString path, name, folder;
    bool isFolder = false;
    int pair = -1;
};

QStringList Numbered(const std::vector<Row>& plan, FakeDisk& disk,
                     std::vector<int>* changed = nullptr) {
    std::vector<ClashRow> rows;
    for (const Row& r : plan)
        rows.push_back({r.folder.isEmpty() ? r.path.left(r.path.lastIndexOf(u'/')) : r.folder,
                        r.name, &r.path, r.isFolder, r.pair});
    const std::vector<int> numbered = NumberClashingNames(rows, disk);
    if (changed)
        *changed = numbered;
    QStringList names;
    for (const ClashRow& r : rows)
        names << r.name;
    return names;
}

// A plan numbered against the names on disk, and the names it should end with.
struct NumberingCase {
    const char* what;
    std::vector<Row> plan;
    QStringList onDisk;  // names in /d besides the rows' own
    QStringList expected;
};

TEST(NumberClashingNames, NumbersClashesWithEarlierRowsAndTheDiskInListOrder) {
    const NumberingCase cases[] = {
        {"a burst of one second",
         {{"/d/a.jpg", "20240501_143012.jpg"},
          {"/d/b.jpg", "20240501_143012.jpg"},
          {"/d/c.jpg", "20240501_143012.jpg"}},
         {},
         {"20240501_143012.jpg", "20240501_143012_1.jpg", "20240501_143012_2.jpg"}},
        {"a name on disk, and its first number too",
         {{"/d/a.jpg", "x.jpg"}},
         {"x.jpg", "x_1.jpg"},
         {"x_2.jpg"}},
        {"an earlier row moves the holder away",
         {{"/d/x.jpg", "y.jpg"}, {"/d/a.jpg", "x.jpg"}},
         {},
         {"y.jpg", "x.jpg"}},
        {"a later row moving the holder away is too late",
         {{"/d/a.jpg", "x.jpg"}, {"/d/x.jpg", "y.jpg"}},
         {},
         {"x_1.jpg", "y.jpg"}},
        {"a row keeping its name clashes with no one",
         {{"/d/x.jpg", "x.jpg"}, {"/d/a.jpg", "a.jpg"}},
         {},
         {"x.jpg", "a.jpg"}},
        {"planned names differ in A-Z case only: as the marks, one target",
         {{"/d/a.jpg", "IMG.JPG"}, {"/d/b.jpg", "img.jpg"}},
         {},
         {"IMG.JPG", "img_1.jpg"}},
        {"the disk is compared exactly, as the marks compare it",
         {{"/d/a.jpg", "img.jpg"}},
         {"IMG.jpg"},
         {"img.jpg"}},
        {"a number another row plans is passed over",
         {{"/d/a.jpg", "x.jpg"}, {"/d/b.jpg", "x.jpg"}, {"/d/c.jpg", "x_1.jpg"}},
         {},
         {"x.jpg", "x_2.jpg", "x_1.jpg"}},
        {"the same name in two folders",
         {{"/d/a.jpg", "x.jpg"}, {"/e/b.jpg", "x.jpg"}},
         {},
         {"x.jpg", "x.jpg"}},
        {"a folder's name has no extension",
         {{"/d/v1", "Trip.2024", "", true}, {"/d/v2", "Trip.2024", "", true}},
         {},
         {"Trip.2024", "Trip.2024_1"}},
        {"Hangul and a stem with numbers",
         {{"/d/a.jpg", "사진_1.jpg"}, {"/d/b.jpg", "사진_1.jpg"}},
         {},
         {"사진_1.jpg", "사진_1_1.jpg"}},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisk disk;
        QStringList present = c.onDisk;
        for (const Row& r : c.plan)
            disk.folders[r.path.left(r.path.lastIndexOf(u'/'))]
                << r.path.mid(r.path.lastIndexOf(u'/') + 1);
        disk.folders["/d"] << present;
        EXPECT_EQ(Numbered(c.plan, disk), c.expected);
    }
}

// A raw photo, its JPEG and its sidecar move together: one number for all.
TEST(NumberClashingNames, APairTakesTheFirstNumberFreeForEachOfItsRows) {
    const NumberingCase cases[] = {
        {"one second: a photo, a raw pair, a sidecar pair",
         {{"/d/A.JPG", "T.JPG"},
          {"/d/B.CR2", "T.CR2", "", false, 1},
          {"/d/B.JPG", "T.JPG", "", false, 1},
          {"/d/C.JPG", "T.JPG", "", false, 3},
          {"/d/C.xmp", "T.xmp", "", false, 3}},
         {},
         {"T.JPG", "T_1.CR2", "T_1.JPG", "T_2.JPG", "T_2.xmp"}},
        {"a name on disk numbers the whole pair",
         {{"/d/B.CR2", "T.CR2", "", false, 0}, {"/d/B.JPG", "T.JPG", "", false, 0}},
         {"T.JPG"},
         {"T_1.CR2", "T_1.JPG"}},
        {"a number taken for one row of the pair is passed over; a row alone takes the lowest",
         {{"/d/A.JPG", "T.JPG"},
          {"/d/B.CR2", "T.CR2", "", false, 1},
          {"/d/B.JPG", "T.JPG", "", false, 1},
          {"/d/D.JPG", "T.JPG"}},
         {"T_1.CR2"},
         {"T.JPG", "T_2.CR2", "T_2.JPG", "T_1.JPG"}},
        {"a pair stands where its first row stands; A-Z case as the marks see it",
         {{"/d/B.CR2", "T.CR2", "", false, 0},
          {"/d/A.jpg", "t.jpg"},
          {"/d/B.JPG", "T.JPG", "", false, 0}},
         {},
         {"T.CR2", "t_1.jpg", "T.JPG"}},
        {"an earlier row moves the holder away: the pair keeps its name",
         {{"/d/T.JPG", "X.JPG"},
          {"/d/B.CR2", "T.CR2", "", false, 1},
          {"/d/B.JPG", "T.JPG", "", false, 1}},
         {},
         {"X.JPG", "T.CR2", "T.JPG"}},
        {"rows of a pair whose names differ in case only cannot share a number",
         {{"/d/B.jpg", "T.jpg", "", false, 0}, {"/d/B.JPG", "T.JPG", "", false, 0}},
         {},
         {"T.jpg", "T_1.JPG"}},
        {"a pair of three whose name ends in a number",
         {{"/d/E.CR2", "T_1000.CR2", "", false, 0},
          {"/d/E.JPG", "T_1000.JPG", "", false, 0},
          {"/d/E.xmp", "T_1000.xmp", "", false, 0}},
         {"T_1000.xmp", "T_1000_1.JPG"},
         {"T_1000_2.CR2", "T_1000_2.JPG", "T_1000_2.xmp"}},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisk disk;
        for (const Row& r : c.plan)
            disk.folders["/d"] << r.path.mid(r.path.lastIndexOf(u'/') + 1);
        disk.folders["/d"] << c.onDisk;
        EXPECT_EQ(Numbered(c.plan, disk), c.expected);
    }
}

// Many rows of one name: each still takes the lowest number free for it,
// whatever the others took before it.
TEST(NumberClashingNames, ABurstOfRowsAndPairsOfOneNameTakesEveryNumberOnce) {
    std::vector<Row> plan;
    for (int i = 0; i < 300; ++i) {
        const QString stem = QStringLiteral("/d/IMG_%1").arg(i);
        plan.push_back({stem + ".JPG", "T.JPG", "", false, i % 3 == 0 ? i : -1});
        if (i % 3 == 0)
            plan.push_back({stem + ".CR2", "T.CR2", "", false, i});
    }
    FakeDisk disk;
    disk.folders["/d"] = QStringList{"T_5.JPG", "T_7.CR2"};
    const QStringList names = Numbered(plan, disk);
    QSet<QString> jpegs, raws;
    for (size_t i = 0; i < plan.size(); ++i) {
        QSet<QString>& seen = names[i].endsWith(".CR2") ? raws : jpegs;
        EXPECT_FALSE(seen.contains(names[i])) << names[i].toStdString();
        seen.insert(names[i]);
        if (plan[i].pair >= 0 && names[i].endsWith(".CR2"))  // the pair's JPEG is just before
            EXPECT_EQ(names[i].chopped(4), names[i - 1].chopped(4));
    }
    // 300 JPEGs take T and T_1 .. T_300 but T_5, which is on disk.
    EXPECT_TRUE(jpegs.contains("T_300.JPG"));
    EXPECT_FALSE(jpegs.contains("T_5.JPG"));
    EXPECT_FALSE(jpegs.contains("T_301.JPG"));
    EXPECT_FALSE(raws.contains("T_7.CR2"));
}

// 겹치는 이름에 번호 붙이기 pairs rows as the template does: one folder and
// stem now, one folder and stem planned.
TEST(PairRowsMovingTogether, PairsFilesOfOneStemPlannedToOneStem) {
    struct Case {
        const char* what;
        Row a, b;
        bool paired;
    };
    const Case cases[] = {
        {"raw and JPEG planned alike", {"/d/B.CR2", "T.CR2"}, {"/d/B.JPG", "T.JPG"}, true},
        {"JPEG and sidecar kept as they are", {"/d/C.JPG", "C.JPG"}, {"/d/C.xmp", "C.xmp"}, true},
        {"planned to other stems", {"/d/B.CR2", "T.CR2"}, {"/d/B.JPG", "U.JPG"}, false},
        {"other stems now", {"/d/B.CR2", "T.CR2"}, {"/d/b.JPG", "T.JPG"}, false},
        {"other folders now", {"/d/B.CR2", "T.CR2", "/x"}, {"/e/B.JPG", "T.JPG", "/x"}, false},
        {"planned into other folders", {"/d/B.CR2", "T.CR2", "/x"}, {"/d/B.JPG", "T.JPG"}, false},
        {"a folder moves alone", {"/d/B", "T", "", true}, {"/d/B.JPG", "T.JPG"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ClashRow> rows;
        for (const Row* r : {&c.a, &c.b})
            rows.push_back(
                {r->folder.isEmpty() ? r->path.left(r->path.lastIndexOf(u'/')) : r->folder, r->name,
                 &r->path, r->isFolder});
        PairRowsMovingTogether(rows);
        EXPECT_EQ(rows[0].pair >= 0 && rows[0].pair == rows[1].pair, c.paired);
    }
}

// Under Windows' rules the numbering meets names as the marks then do:
// planned ones and the disk's alike, without regard to case.
TEST(NumberClashingNames, UnderWindowsRulesNumbersNamesThatDifferInCaseOnly) {
    const NumberingCase cases[] = {
        {"planned names differ in case beyond A-Z",
         {{"/d/a.jpg", "Ärger.jpg"}, {"/d/b.jpg", "äRGER.JPG"}},
         {},
         {"Ärger.jpg", "äRGER_1.JPG"}},
        {"a name on disk in another case, and its first number too",
         {{"/d/a.jpg", "img.jpg"}},
         {"IMG.JPG", "Img_1.jpg"},
         {"img_2.jpg"}},
        {"a change of case alone keeps its name",
         {{"/d/a.jpg", "A.JPG"}, {"/d/ä.jpg", "Ä.jpg"}},
         {},
         {"A.JPG", "Ä.jpg"}},
        {"an earlier row moves the holder away, spelt in another case",
         {{"/d/x.jpg", "y.jpg"}, {"/d/a.jpg", "X.JPG"}},
         {},
         {"y.jpg", "X.JPG"}},
        {"ß is not SS",
         {{"/d/a.jpg", "straße.jpg"}, {"/d/b.jpg", "STRASSE.jpg"}},
         {},
         {"straße.jpg", "STRASSE.jpg"}},
    };
    WindowsNames::RulesForTest windows(true);
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisk disk;
        for (const Row& r : c.plan)
            disk.folders[r.path.left(r.path.lastIndexOf(u'/'))]
                << r.path.mid(r.path.lastIndexOf(u'/') + 1);
        disk.folders["/d"] << c.onDisk;
        EXPECT_EQ(Numbered(c.plan, disk), c.expected);
    }
}

TEST(NumberClashingNames, ListsEachTargetFolderOnceAndTakesAMissingOneAsEmpty) {
    FakeDisk disk;
    disk.folders["/d"] = QStringList{"a.jpg", "b.jpg", "c.jpg", "x.jpg"};
    std::vector<int> changed;
    // Two rows go to a folder that does not exist yet: nothing there to clash with.
    const std::vector<Row> plan = {
        {"/d/a.jpg", "x.jpg"}, {"/d/b.jpg", "x.jpg", "/d/2024"}, {"/d/c.jpg", "x.jpg", "/d/2024"}};
    EXPECT_EQ(Numbered(plan, disk, &changed), QStringList({"x_1.jpg", "x.jpg", "x_1.jpg"}));
    EXPECT_EQ(changed, (std::vector<int>{0, 2}));
    EXPECT_LE(disk.listings["/d"], 2);  // rows of one folder come together
}

TEST(OnNumberClashes, NumbersPastRowsAndNamesOnDiskAndRestoreTakesItBack) {
    TestDir d;
    d.File("IMG_1.jpg");
    d.File("IMG_2.jpg");
    d.File("IMG_3.jpg");
    d.File("trip.jpg");  // not listed: a name already taken
    TestWorkspace t;
    AddBatch(t.ws, {d / "IMG_1.jpg", d / "IMG_2.jpg", d / "IMG_3.jpg"});
    t.SetNames({"trip.jpg", "trip.jpg", "IMG_1.jpg"});
    OnNumberClashes(t.ws);
    // The first row moves IMG_1.jpg away before the third row's turn, so the
    // third may take that name; trip.jpg on disk is passed over.
    EXPECT_EQ(t.Column(ColNewName), QStringList({"trip_1.jpg", "trip_2.jpg", "IMG_1.jpg"}));
    RestoreNames(t.ws);
    EXPECT_EQ(t.Column(ColNewName), QStringList({"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg"}));
}

}  // namespace
