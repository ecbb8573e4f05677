// morvantix-cli --template: the fields of "정보로 이름 짓기" on real files.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "CliRun.h"
#include "MediaFixtures.h"
#include "StateHome.h"
#include "TestDir.h"
#include "VideoFixture.h"

namespace {

// Turns a UTF-8 literal, such as the Korean template fields, into a QString for the command line.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Back to UTF-8 bytes, since CliRun keeps the run's output as raw bytes.
QByteArray B(const QString& s) {
    return s.toUtf8();
}

class CliTemplate : public ::testing::Test {
  protected:
    // state holds the run's journals and data its presets, apart from dir's files, so one test's
    // undo or presets never reach another's.
    TestDir state, data, dir;
    // RunCli hands the child the test process's own environment, so what is set here is what the
    // built program sees.
    void SetUp() override {
        UseStateHome(state.Path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.Path()));
    }
};

TEST_F(CliTemplate, NameAndNumberRenamePlainFilesUnderApply) {
    dir.File("b.txt");
    dir.File("a.txt");
    dir.File("sub/c.dat");
    // Numbering follows sorted path order, not creation order: a.txt takes 5, b.txt 5+2=7 and
    // sub/c.dat 9, each padded to two digits.
    const CliRun run = RunCli({"--template", U("{이름}_{번호}"), "--start", "5", "--step", "2",
                               "--digits", "2", "--apply", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(dir.Exists("a_05.txt"));
    EXPECT_TRUE(dir.Exists("b_07.txt"));
    EXPECT_TRUE(dir.Exists("sub/c_09.dat"));
    EXPECT_EQ(dir.Snapshot().size(), 3u);

    // Per folder, with the dialog's three digits.
    const CliRun again = RunCli({"--template", U("{폴더}-{번호}"), "--per-folder", "--apply",
                                 dir / "sub", dir / "a_05.txt"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    // --per-folder starts again in each folder, with three digits by default: dir's own file and
    // sub's file each take 001, named by their own folder.
    EXPECT_TRUE(dir.Exists(QFileInfo(dir.Path()).fileName() + "-001.txt"));
    EXPECT_TRUE(dir.Exists("sub/sub-001.dat"));
}

TEST_F(CliTemplate, ATemplateErrorIsAUsageErrorNamingItAndRenamesNothing) {
    dir.File("a.txt");
    struct Case {
        QStringList args;
        const char* named;  // what the message must name
    };
    const Case cases[] = {
        {{"--template", U("{없는항목}_{번호}")}, "없는항목"},
        {{"--template", U("{이름")}, "{"},
        {{"--template", U("{제목:yyyy}")}, "제목"},
        {{"--template", U("{이름}"), "--shift", U("9시")}, "+9:00"},
        {{"--template", U("{이름}"), "--digits", "x"}, "자리수"},
        {{"--template", U("{이름}"), "--missing", "sometimes"}, "--missing"},
        {{"--template"}, "--template"},
    };
    const auto before = dir.Snapshot();
    for (const Case& c : cases) {
        QStringList args = c.args;
        args << "--apply" << dir.Path();
        // "--template" alone must reach the parser without a value; appending --apply would hand
        // it "--apply" as the template instead.
        if (c.args.size() == 1)
            args = c.args;
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = RunCli(args);
        // Status 2 is the usage error, and it comes before any file is read, so the output stays
        // empty.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(B(U(c.named)))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(dir.Snapshot(), before);
    // A run refused at parse time writes no journal, so the state folder stays empty.
    EXPECT_TRUE(QDir(state.Path()).isEmpty());  // no journal either
}

TEST_F(CliTemplate, PhotosTakeTheirDateTakenWithTheirPairsAndOthersKeepTheirNames) {
    WriteJpeg(dir / "IMG_0001.JPG", {U("2024:05:01 23:30:12"), U("Canon"), U("EOS R6")});
    dir.File("IMG_0001.xmp", "<x/>");
    WritePng(dir / "shot.png");  // no EXIF, like a screenshot
    const QString tmpl = U("{찍은날짜:yyyyMMdd_HHmmss}_{카메라}");

    // A file lacking the field alone: a hint, nothing to do, status 0.
    const CliRun alone = RunCli({"--template", tmpl, dir / "shot.png"});
    EXPECT_EQ(alone.status, 0) << alone.err.toStdString();
    EXPECT_TRUE(alone.out.isEmpty());
    EXPECT_TRUE(alone.err.contains(B(U("정보 없음")))) << alone.err.toStdString();

    // The taken time moved by an hour, across midnight; the pair follows.
    const CliRun run = RunCli({"--template", tmpl, "--shift", "+1:00", "--apply", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(dir.Exists(U("20240502_003012_EOS R6.JPG")));
    EXPECT_TRUE(dir.Exists(U("20240502_003012_EOS R6.xmp")));
    EXPECT_TRUE(dir.Exists("shot.png"));
    EXPECT_EQ(dir.Snapshot().size(), 3u);

    // With --missing modified a file without a date takes its modified time (local
    // time, as the window shows it); without pairs the sidecar has only its own.
    dir.SetModified("shot.png", 1600000000);
    dir.SetModified(U("20240502_003012_EOS R6.xmp"), 1500000000);
    // Formats in local time, as the program does, so the expected names hold in any time zone the
    // test runs in.
    const auto local = [](std::int64_t seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyyMMdd_HHmmss"));
    };
    // --no-pairs lets the sidecar take its own modified time (1500000000) rather than its photo's
    // date; the JPG keeps its EXIF date unshifted, since this run has no --shift.
    const CliRun missing = RunCli({"--template", U("{찍은날짜:yyyyMMdd_HHmmss}"), "--missing",
                                   "modified", "--no-pairs", dir.Path()});
    EXPECT_EQ(missing.status, 0) << missing.err.toStdString();
    EXPECT_TRUE(missing.out.contains(B(dir / (local(1600000000) + ".png\n"))))
        << missing.out.toStdString();
    EXPECT_TRUE(missing.out.contains(B(dir / (local(1500000000) + ".xmp\n"))));
    EXPECT_TRUE(missing.out.contains(B(dir / U("20240501_233012.JPG\n"))));
    EXPECT_FALSE(missing.err.contains(B(U("정보 없음"))));
}

// Three photos of one second and a fourth whose date-name is already taken.
TEST_F(CliTemplate, ABurstAndATakenNameAreNumberedUnlessToldNot) {
    for (const char* name : {"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg"})
        WriteJpeg(dir / name, {"2024:05:01 14:30:12", "Canon", "R6", 0});
    // The subseconds are a fraction of a second: "12" is 0.12 s, shown as 120, and "480" as 480;
    // IMG_3 has none and shows 000.
    WriteSubseconds(dir / "IMG_1.jpg", "12");
    WriteSubseconds(dir / "IMG_2.jpg", "480");
    WriteJpeg(dir / "IMG_4.jpg", {"2024:04:01 09:00:00", "Canon", "R6", 0});
    dir.File("20240401_090000.jpg", "named last month");
    const QStringList paths = {dir / "IMG_1.jpg", dir / "IMG_2.jpg", dir / "IMG_3.jpg",
                               dir / "IMG_4.jpg"};

    // --no-dedupe: the clashes are problems, nothing is renamed.
    const auto before = dir.Snapshot();
    const CliRun clash = RunCli(
        QStringList{"--template", U("{찍은날짜:yyyyMMdd_HHmmss}"), "--no-dedupe", "--apply"} +
        paths);
    // Status 3 is a plan with problem rows; with --no-dedupe even --apply moves nothing.
    EXPECT_EQ(clash.status, 3) << clash.err.toStdString();
    EXPECT_EQ(dir.Snapshot(), before);

    // Milliseconds tell the burst apart (000 where the file has none).
    const CliRun preview =
        RunCli(QStringList{"--template", U("{찍은날짜:yyyyMMdd_HHmmss_zzz}")} + paths);
    EXPECT_EQ(preview.status, 0) << preview.err.toStdString();
    for (const char* name : {"20240501_143012_120.jpg", "20240501_143012_480.jpg",
                             "20240501_143012_000.jpg", "20240401_090000_000.jpg"})
        EXPECT_TRUE(preview.out.contains(name)) << name << preview.out.toStdString();

    const CliRun run =
        RunCli(QStringList{"--template", U("{찍은날짜:yyyyMMdd_HHmmss}"), "--apply"} + paths);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The burst takes the bare name, then _1 and _2; IMG_4's date-name belongs to a file outside
    // the list, so it takes _1 and that file keeps its content.
    for (const char* name : {"20240501_143012.jpg", "20240501_143012_1.jpg",
                             "20240501_143012_2.jpg", "20240401_090000_1.jpg"})
        EXPECT_TRUE(dir.Exists(name)) << name;
    EXPECT_EQ(dir.Read("20240401_090000.jpg"), "named last month");
    EXPECT_EQ(dir.Snapshot().size(), 5u);
}

TEST_F(CliTemplate, DedupeAfterAReplaceLeavesNoClash) {
    dir.File("a-1.txt", "dash");
    dir.File("a_1.txt", "underscore");
    dir.File("b-2.txt", "b");
    // a-1.txt becomes a_1.txt, which a listed file already holds, so without --dedupe the run
    // refuses with status 3.
    const CliRun clash = RunCli({"--replace", "-", "_", "--apply", dir.Path()});
    EXPECT_EQ(clash.status, 3);
    const CliRun run = RunCli({"--replace", "-", "_", "--dedupe", "--apply", dir.Path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Only the renamed file gets the suffix; the file that already had the name keeps it.
    EXPECT_EQ(dir.Read("a_1_1.txt"), "dash");
    EXPECT_EQ(dir.Read("a_1.txt"), "underscore");
    EXPECT_EQ(dir.Read("b_2.txt"), "b");
}

// A photo, a raw pair and a sidecar pair of one second, and a numbered name
// already on disk: each pair takes one number, the first free for all its
// files, whether the template numbers them or --dedupe after it.
TEST_F(CliTemplate, PairsOfOneSecondTakeOneNumberTogether) {
    const PhotoTags second{"2024:05:01 14:30:12", "Canon", "R6", 0};
    WriteJpeg(dir / "A.JPG", second);
    dir.File("B.CR2", QByteArray("II*\0", 4) + QByteArray(32, '\x02'));
    WriteJpeg(dir / "B.JPG", second);
    WriteJpeg(dir / "C.JPG", second);
    dir.File("C.xmp", "<x/>");
    dir.File("20240501_143012_1.CR2", "not listed");
    const QStringList paths = {dir / "A.JPG", dir / "B.CR2", dir / "B.JPG", dir / "C.JPG",
                               dir / "C.xmp"};
    const QString tmpl = U("{찍은날짜:yyyyMMdd_HHmmss}");

    const CliRun shown = RunCli(QStringList{"--template", tmpl} + paths);
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    // The later of two opposite flags wins, and numbering clashes after the template gives the
    // same plan as the template numbering them itself.
    const CliRun afterwards =
        RunCli(QStringList{"--template", tmpl, "--no-dedupe", "--dedupe"} + paths);
    EXPECT_EQ(afterwards.status, 0) << afterwards.err.toStdString();
    EXPECT_EQ(afterwards.out, shown.out);

    const auto before = dir.Snapshot();
    const CliRun run = RunCli(QStringList{"--template", tmpl, "--apply"} + paths);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The CR2 already on disk takes _1 only for .CR2: C's pair (.JPG, .xmp) is free at _1, while
    // B's pair holds a CR2 and so moves on to _2, both files together.
    EXPECT_EQ(dir.Snapshot(), AfterMoves(before, {{"A.JPG", "20240501_143012.JPG"},
                                                  {"B.CR2", "20240501_143012_2.CR2"},
                                                  {"B.JPG", "20240501_143012_2.JPG"},
                                                  {"C.JPG", "20240501_143012_1.JPG"},
                                                  {"C.xmp", "20240501_143012_1.xmp"}}));
}

// --dedupe and a preset's "dedupe" step keep a pair (one folder, one stem now
// and planned) on one number when one of its files clashes.
TEST_F(CliTemplate, DedupeAndThePresetStepNumberAPairTogether) {
    // The preset does the same two steps as the command line, in order: replace, then dedupe.
    const QString preset =
        data.File("pairs.json",
                  "{\"version\": 1, \"steps\": [{\"command\": \"replace\", \"find\": \"-\", "
                  "\"replace-with\": \"_\"}, {\"command\": \"dedupe\"}]}");
    struct Case {
        const char* what;
        QStringList steps;
    };
    const Case cases[] = {
        {"--dedupe", {"--replace", "-", "_", "--dedupe"}},
        {"the preset's step", {"--preset", preset}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir photos;
        photos.File("x-1.CR2", "raw");
        photos.File("x-1.JPG", "jpeg");
        photos.File("x_1.JPG", "kept, and in the way");
        photos.File("y-2.JPG", "alone");
        const auto before = photos.Snapshot();
        const CliRun run =
            RunCli(c.steps + QStringList{"--apply", photos / "x-1.CR2", photos / "x-1.JPG",
                                         photos / "x_1.JPG", photos / "y-2.JPG"});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // x_1.JPG blocks only the raw pair's JPG, yet both its files take _1, so the CR2 and JPG
        // keep one stem; x_1.JPG itself has no dash and stays.
        EXPECT_EQ(photos.Snapshot(), AfterMoves(before, {{"x-1.CR2", "x_1_1.CR2"},
                                                         {"x-1.JPG", "x_1_1.JPG"},
                                                         {"y-2.JPG", "y_2.JPG"}}));
    }
}

TEST_F(CliTemplate, FoldersFromTheTemplateAreMadeAndUndoRemovesThem) {
    WriteJpeg(dir / "IMG_1.jpg", {"2024:05:01 14:30:12", "Canon", "R6", 0});
    WriteJpeg(dir / "IMG_2.jpg", {"2023:12:24 20:00:00", "Canon", "R6", 0});
    // A folder that was there before must outlive the undo, while the folders the run made must
    // not.
    dir.Folder("2023");  // there before
    const auto before = dir.Snapshot();
    const CliRun run =
        RunCli({"--template", U("{찍은날짜:yyyy}/{찍은날짜:MM}/{찍은날짜:yyyyMMdd_HHmmss}"),
                "--apply", dir / "IMG_1.jpg", dir / "IMG_2.jpg"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("2024/05/20240501_143012.jpg")) << run.out.toStdString();
    EXPECT_EQ(dir.Read("2024/05/20240501_143012.jpg"), before.at("IMG_1.jpg"));
    EXPECT_EQ(dir.Read("2023/12/20231224_200000.jpg"), before.at("IMG_2.jpg"));

    // Undo takes back the newest apply and removes the folders it made: all of 2024 and 2023/12,
    // but not 2023.
    const CliRun undo = RunCli({"undo"});
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_FALSE(dir.Exists("2024"));
    EXPECT_FALSE(dir.Exists("2023/12"));
    EXPECT_TRUE(QFileInfo(dir / "2023").isDir());

    // A folder part that is refused names its reason.
    const CliRun refused = RunCli({"--template", U("../{이름}"), dir.Path()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(B(U("'..'")))) << refused.err.toStdString();
}

#ifndef _WIN32  // the Windows programs are linked whole
// libavformat, with the hundred codec libraries it brings, is loaded by the
// first video read and by no other run; the loader's own record of the files
// it opened tells which.
TEST_F(CliTemplate, OnlyAVideoReadLoadsLibavformat) {
    WriteVideo(dir / "clip.mov", "2024-05-01T05:30:12.000000Z", 2);
    dir.File("a.txt");
    const QString log = dir / "loader";
    // LD_DEBUG=files makes the dynamic loader write each library it opens to files named
    // loader.<pid>; the variables are unset at once so later runs are not logged.
    const auto loaded = [&](const QStringList& args, CliRun* run) {
        qputenv("LD_DEBUG", "files");
        qputenv("LD_DEBUG_OUTPUT", QFile::encodeName(log));
        *run = RunCli(args);
        qunsetenv("LD_DEBUG");
        qunsetenv("LD_DEBUG_OUTPUT");
        QByteArray files;
        // Each record is read, then removed, so the next call sees only its own run's libraries.
        for (const QString& name : QDir(dir.Path()).entryList({"loader.*"})) {
            QFile record(dir / name);
            EXPECT_TRUE(record.open(QIODevice::ReadOnly));
            files += record.readAll();
            record.remove();
        }
        // Without Qt Core in the record the loader logged nothing, and the check for libavformat
        // would prove nothing.
        EXPECT_TRUE(files.contains("libQt6Core.so")) << "the loader recorded nothing";
        return files.contains("libavformat.so");
    };
    CliRun plain, video;
    // A plain replace on a text file must not load libavformat.
    EXPECT_FALSE(loaded({"--replace", "a", "b", "--apply", dir / "a.txt"}, &plain));
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_TRUE(dir.Exists("b.txt"));

    // Reading the taken date of a .mov does load it, and the template renames the clip by the
    // video's year and month.
    EXPECT_TRUE(
        loaded({"--template", U("{찍은날짜:yyyyMM}_{이름}"), "--apply", dir / "clip.mov"}, &video));
    EXPECT_EQ(video.status, 0) << video.err.toStdString();
    EXPECT_TRUE(dir.Exists("202405_clip.mov"));
}
#endif

}  // namespace
