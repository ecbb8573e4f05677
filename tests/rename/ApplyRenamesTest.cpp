/*
 * These tests cover ApplyRenames, which renames the files behind the list rows on disk to the
 * names in the new-name column. Each RenamePlan makes a temporary folder of files with rows for
 * them, SetNames fills the new-name column, Apply runs the renames with prompts answered, and
 * Report returns the final message. An empty name or a same-folder duplicate, with case ignored,
 * stops the pass before any file changes. Failures by row (a target that exists, a name that
 * cannot be written) are reported and leave the other rows going on. Rows that succeed are
 * rewritten to their new paths, and a stop or a very long failure list is summed up in the report.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <cerrno>

#include "AddFiles.h"
#include "ApplyRenames.h"
#include "Columns.h"
#include "RenamePlan.h"
#include "TestDir.h"
#include "TestWorkspace.h"
#include "TransformCommands.h"
#include "ViewFlags.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}
// The report when every rename succeeds; kExists and kInvalid are the reasons that p.Line puts in
// a line for one failure.
const QString kDone = U("파일 이름을 변경하였습니다.");
const char* const kExists = "같은 이름이 이미 있음";
const char* const kInvalid = "쓸 수 없는 이름";

using Plan = RenamePlan;

TEST(ApplyRenames, AsksFirstAndCancelDoesNothing) {
    Plan p({"a.txt"});
    p.SetNames({"b.txt"});
    // Cancel on the first confirmation leaves nothing attempted and no file touched.
    p.prompts.messageAnswers = {IDCANCEL};
    EXPECT_FALSE(ApplyRenames(p.ws).attempted);
    EXPECT_EQ(p.prompts.messages.at(0).text, U("실제 파일 이름을 변경하시겠습니까?"));
    EXPECT_EQ(p.prompts.messages.at(0).buttons, Buttons::OkCancel);
    EXPECT_TRUE(p.dir.Exists("a.txt"));
}

TEST(ApplyRenames, RenamesAndRewritesTheRow) {
    Plan p({"a.txt", "keep.txt"});
    // The full-path column is turned on so that rewriting the row can be checked for that column
    // too.
    SetFlagBit(p.viewFlags, ColFullPath, 1);
    p.SetNames({"b.jpg", "keep.txt"});
    // Row 1 is selected before the pass and nothing is selected after it, so a pass clears the
    // selection.
    p.Select({1});
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(p.Report(), kDone);
    EXPECT_EQ(p.dir.Read("b.jpg"), "content of a.txt");
    EXPECT_FALSE(p.dir.Exists("a.txt"));
    EXPECT_EQ(p.list.GetItemText(0, ColCurrentName), "b.jpg");
    EXPECT_EQ(p.list.GetItemText(0, ColNewName), "b.jpg");
    EXPECT_EQ(p.list.GetItemText(0, ColFolder), p.dir.Path());
    EXPECT_EQ(p.list.GetItemText(0, ColFullPath), p.dir / "b.jpg");
    EXPECT_EQ(p.list.GetItemData(0)->path, p.dir / "b.jpg");
    EXPECT_NE(p.list.GetImage(0), p.list.GetImage(1));  // the icon follows the new extension
    EXPECT_TRUE(p.Selected().empty());

    // Nothing left to do: success again, nothing touched.
    const auto before = p.dir.Snapshot();
    // Once every name equals the current name, a second pass renames 0 files but still reports
    // success.
    EXPECT_EQ(p.Apply().renamed, 0);
    EXPECT_EQ(p.Report(), kDone);
    EXPECT_EQ(p.dir.Snapshot(), before);
}

TEST(ApplyRenames, EmptyNameStopsBeforeAnythingChanges) {
    Plan p({"a.txt", "b.txt", "c.txt"});
    p.SetNames({"x.txt", "", ""});
    const auto before = p.dir.Snapshot();
    p.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_FALSE(ApplyRenames(p.ws).attempted);
    EXPECT_EQ(p.Report(), U("이름이 지정되지 않은 경우가 있습니다."));
    // Of the two empty names, only the first (row 1) is selected and focused.
    EXPECT_EQ(p.Selected(), std::vector<int>({1}));
    EXPECT_EQ(p.list.GetFocused(), 1);
    EXPECT_EQ(p.dir.Snapshot(), before);
}

TEST(ApplyRenames, DuplicateTargetsIgnoringCaseStopEverything) {
    Plan p({"a.txt", "b.txt", "c.txt"});
    p.SetNames({"x.txt", "c.txt", "X.TXT"});
    const auto before = p.dir.Snapshot();
    p.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_FALSE(ApplyRenames(p.ws).attempted);
    // The report names the later of the two clashing paths, and both rows stay selected.
    EXPECT_EQ(p.Report(), U("중복되는 이름이 있습니다.\n") + p.dir / "X.TXT");
    EXPECT_EQ(p.Selected(), std::vector<int>({0, 2}));
    EXPECT_EQ(p.list.GetFocused(), 0);  // the earlier row holds the focus mark
    EXPECT_EQ(p.dir.Snapshot(), before);
}

// Only names in the same folder are compared, so two rows each named same.txt in different folders
// both get renamed.
TEST(ApplyRenames, SameNameInTwoFoldersPasses) {
    Plan p({"one/a.txt", "two/b.txt"});
    p.SetNames({"same.txt", "same.txt"});
    EXPECT_EQ(p.Apply().renamed, 2);
    EXPECT_TRUE(p.dir.Exists("one/same.txt") && p.dir.Exists("two/same.txt"));
}

// Each target is the other file, which still exists when its turn comes. Both renames fail with
// EEXIST, no temporary name is used, and the planned names stay in the column.
TEST(ApplyRenames, SwapFailsBothAndLosesNothing) {
    Plan p({"a.txt", "b.txt"});
    p.SetNames({"b.txt", "a.txt"});
    const auto before = p.dir.Snapshot();
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.renamed, 0);
    ASSERT_EQ(r.failures.size(), 2u);
    EXPECT_EQ(r.failures[0].error, EEXIST);
    EXPECT_EQ(p.Report(), p.Line("a.txt", "b.txt", kExists) + p.Line("b.txt", "a.txt", kExists));
    EXPECT_EQ(p.dir.Snapshot(), before);
    EXPECT_EQ(p.Column(ColNewName), QStringList({"b.txt", "a.txt"}));  // kept for a retry
}

// Rows run in order: a→b fails while b.txt still exists, then b→c succeeds. On the second pass
// b.txt is gone, so a→b goes through.
TEST(ApplyRenames, ChainFailsOnlyWhereTheTargetStillExists) {
    Plan p({"a.txt", "b.txt"});
    p.SetNames({"b.txt", "c.txt"});
    const ApplyReport r = p.Apply();
    EXPECT_EQ(p.Report(), p.Line("a.txt", "b.txt", kExists));
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(p.dir.Read("c.txt"), "content of b.txt");
    EXPECT_EQ(p.dir.Read("a.txt"), "content of a.txt");

    // Applying again retries exactly the failed row, which now succeeds.
    EXPECT_EQ(p.Apply().renamed, 1);
    EXPECT_EQ(p.Report(), kDone);
    EXPECT_EQ(p.dir.Read("b.txt"), "content of a.txt");
}

// The folder row is renamed first, box to crate. The file row below it is then found under crate,
// and its path and folder column are updated.
TEST(ApplyRenames, FilesFollowTheirFolderRenamedEarlierInThePass) {
    Plan p({"box/", "box/in.txt"}, /*addFolders=*/true);
    p.SetNames({"crate", "out.txt"});
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.renamed, 2);
    EXPECT_TRUE(r.failures.empty());
    EXPECT_EQ(p.dir.Read("crate/out.txt"), "content of box/in.txt");
    EXPECT_EQ(p.list.GetItemData(1)->path, p.dir / "crate/out.txt");
    EXPECT_EQ(p.list.GetItemText(1, ColFolder), p.dir / "crate");
}

// OnUnifyFolder takes the queued folder as the target of every row, so one pass moves both files
// into sorted.
TEST(ApplyRenames, UnifiedFolderMovesEverythingThere) {
    Plan p({"one/a.txt", "two/b.txt"});
    const QString sorted = p.dir.Folder("sorted");
    p.prompts.folderAnswers = {sorted};
    OnUnifyFolder(p.ws);
    EXPECT_EQ(p.Apply().renamed, 2);
    EXPECT_EQ(p.dir.Read("sorted/a.txt"), "content of one/a.txt");
    EXPECT_EQ(p.Column(ColFolder), QStringList({sorted, sorted}));
}

TEST(ApplyRenames, NamesThatAreNotNamesFailAndTheRestGoesOn) {
    Plan p({"1.txt", "2.txt", "3.txt", "4.txt"});
    p.dir.Folder("sub");
    // A name with a slash, ".", or ".." is refused one row at a time. Only fine.txt is renamed,
    // and the report starts with the first refusal.
    p.SetNames({"sub/escape.txt", ".", "..", "fine.txt"});
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(r.failures.size(), 3u);
    EXPECT_FALSE(p.dir.Exists("sub/escape.txt"));
    EXPECT_TRUE(p.dir.Exists("1.txt") && p.dir.Exists("fine.txt"));
    EXPECT_TRUE(p.Report().startsWith(p.Line("1.txt", "sub/escape.txt", kInvalid)));
}

// taken.txt is in no row, yet it is never replaced; the rename fails and both files keep their
// contents.
TEST(ApplyRenames, TargetOutsideTheListIsNeverOverwritten) {
    Plan p({"a.txt"});
    p.dir.File("taken.txt", "precious");
    p.SetNames({"taken.txt"});
    EXPECT_EQ(p.Apply().failures.size(), 1u);
    EXPECT_EQ(p.dir.Read("taken.txt"), "precious");
    EXPECT_EQ(p.dir.Read("a.txt"), "content of a.txt");
}

TEST(ApplyRenames, CaseOnlyChangeIsCarriedOut) {
    Plan p({"abc.txt"});
    p.SetNames({"ABC.txt"});
    EXPECT_EQ(p.Apply().renamed, 1);
    EXPECT_EQ(p.Report(), kDone);
    // Lists checks the exact spelling in the folder listing, so the old spelling must be gone and
    // the new one present.
    EXPECT_TRUE(p.dir.Lists("ABC.txt"));
    EXPECT_FALSE(p.dir.Lists("abc.txt"));
    EXPECT_EQ(p.list.GetItemText(0, ColCurrentName), "ABC.txt");
}

#ifndef _WIN32  // a disk that holds foo and FOO side by side
// Here the case-only target is a different file. The rename fails instead of replacing FOO, and
// both contents stay.
TEST(ApplyRenames, CaseOnlyChangeOntoAnotherFileFailsOnACaseSensitiveDisk) {
    Plan p({"foo"});
    p.dir.File("FOO", "other");
    p.SetNames({"FOO"});
    const ApplyReport r = p.Apply();
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(p.dir.Read("foo"), "content of foo");
    EXPECT_EQ(p.dir.Read("FOO"), "other");
}
#endif
}  // namespace

namespace {
TEST(ApplyRenames, StoppingKeepsWhatIsDoneAndReportsTheRest) {
    QStringList files;
    for (int i = 0; i < 600; ++i)
        files.push_back(QStringLiteral("%1.txt").arg(i, 3, 10, QChar('0')));
    Plan p(files);
    QStringList names;
    for (const QString& f : files)
        names.push_back("n" + f);
    p.SetNames(names);
    // 600 planned renames with a stop at the first progress report: 255 rows are done, and 600 -
    // 255 = 345 are named as not attempted.
    StoppingProgress progress(1);  // stop at the first report, after 255 rows
    p.ws.progress = &progress;
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.renamed, 255);
    EXPECT_EQ(r.notAttempted, 600 - 255);
    EXPECT_TRUE(p.dir.Exists("n000.txt"));
    EXPECT_TRUE(p.dir.Exists("599.txt"));
    EXPECT_EQ(p.Report(),
              QString::fromUtf8("중지하였으므로 나머지 345개는 변경하지 않았습니다.\n"));
    // Row 254 is the last one renamed and row 255 the first one left, which marks the edge of the
    // stop.
    EXPECT_EQ(p.list.GetItemText(254, ColCurrentName), "n254.txt");
    EXPECT_EQ(p.list.GetItemText(255, ColCurrentName), "255.txt");
}
}  // namespace

namespace {
TEST(ApplyRenames, AVeryLongReportNamesTheFirstFailuresAndCountsTheRest) {
    QStringList files;
    for (int i = 0; i < 250; ++i)
        files.push_back(QStringLiteral("%1").arg(i, 3, 10, QChar('0')));
    Plan p(files);
    QStringList names;
    for (int i = 0; i < 250; ++i)
        names.push_back("x/" + files[i]);  // never a file name
    p.SetNames(names);
    const ApplyReport r = p.Apply();
    EXPECT_EQ(r.failures.size(), 250u);
    // The first 200 failures get a line each, and one closing line counts the other 250 - 200 =
    // 50. That makes 201 lines containing the failure text.
    EXPECT_EQ(p.Report().count(QString::fromUtf8("변경 실패")), 201);
    EXPECT_TRUE(p.Report().endsWith(QString::fromUtf8("... 외 50개 변경 실패.\n")));
    EXPECT_TRUE(p.Report().startsWith(p.Line("000", "x/000", kInvalid)));
}
}  // namespace

// A long plan's steps are made on two threads while it is checked: a
// duplicate far down still stops everything, and once mended every row's
// file gets exactly its own row's name.
TEST(ApplyRenames, ALongPlanStopsOnADuplicateFarDownAndElseRenamesEveryRowAsPlanned) {
    TestDir d;
    TestWorkspace t;
#ifdef _WIN32
    // Under Wine each move looks through the whole folder for the new name
    // in any case: a tenth of the rows is still far down.
    constexpr int kFiles = 2500;
#else
    // 25000 files on other systems; kFarDown is 1000 rows before the end.
    constexpr int kFiles = 25000;
#endif
    constexpr int kFarDown = kFiles - 1000;
    for (int i = 0; i < kFiles; ++i)
        d.File(QStringLiteral("many/f%1.txt").arg(i, 5, 10, QChar(u'0')), QByteArray::number(i));
    t.prompts.messageAnswers = {IDNO};
    AddBatch(t.ws, {d / "many"});
    ASSERT_EQ(t.list.GetItemCount(), kFiles);
    // Each new name swaps the leading 'f' for 'g', so f00012.txt becomes g00012.txt, and the names
    // are unique until one is copied.
    for (int r = 0; r < kFiles; ++r)
        t.list.SetItemText(r, ColNewName, u'g' + t.list.GetItemText(r, ColCurrentName).mid(1));

    const QString kept = t.list.GetItemText(kFarDown, ColNewName);
    // Copying row 100's new name to a row far down creates one duplicate. It must still be found
    // and stop the whole pass.
    t.list.SetItemText(kFarDown, ColNewName, t.list.GetItemText(100, ColNewName));
    const auto before = d.Snapshot();
    t.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_FALSE(ApplyRenames(t.ws).attempted);
    EXPECT_EQ(t.prompts.messages.back().text,
              U("중복되는 이름이 있습니다.\n") + d / "many/g00100.txt");
    EXPECT_EQ(t.Selected(), std::vector<int>({100, kFarDown}));
    EXPECT_EQ(d.Snapshot(), before);

    t.list.SetItemText(kFarDown, ColNewName, kept);
    t.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_EQ(ApplyRenames(t.ws).renamed, kFiles);
    int wrong = 0;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("g%1.txt").arg(i, 5, 10, QChar(u'0'));
        // Each file's content is its own index. A file with the right content under the right
        // name, with its row's name and path updated to match, shows that no row was mixed up with
        // another.
        wrong += d.Read(QStringLiteral("many/") + name) != QByteArray::number(i) ||
                 t.list.GetItemText(i, ColCurrentName) != name ||
                 t.list.GetItemData(i)->path != d / (QStringLiteral("many/") + name);
    }
    EXPECT_EQ(wrong, 0);
    // Exactly kFiles files remain, so the pass neither left stray files nor lost any.
    EXPECT_EQ(d.Snapshot().size(), static_cast<size_t>(kFiles));
}
