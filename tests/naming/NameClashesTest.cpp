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

namespace {

using FakeDisk = FakeFolderNames;

// A row: present path and planned name in the present path's folder, or in `folder`.
struct Row {
    QString path, name, folder;
    bool isFolder = false;
};

QStringList Numbered(const std::vector<Row>& plan, FakeDisk& disk,
                     std::vector<int>* changed = nullptr) {
    std::vector<ClashRow> rows;
    for (const Row& r : plan)
        rows.push_back({r.folder.isEmpty() ? r.path.left(r.path.lastIndexOf(u'/')) : r.folder,
                        r.name, &r.path, r.isFolder});
    const std::vector<int> numbered = NumberClashingNames(rows, disk);
    if (changed)
        *changed = numbered;
    QStringList names;
    for (const ClashRow& r : rows)
        names << r.name;
    return names;
}

TEST(NumberClashingNames, NumbersClashesWithEarlierRowsAndTheDiskInListOrder) {
    struct Case {
        const char* what;
        std::vector<Row> plan;
        QStringList onDisk;  // names in /d besides the rows' own
        QStringList expected;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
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
