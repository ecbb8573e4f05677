// "정보로 이름 짓기" over real files: reading, the dialog's answers, pairs,
// the hint flags, the cache and stopping.
#include <gtest/gtest.h>

#include <QFile>

#include "AddFiles.h"
#include "Columns.h"
#include "InfoNaming.h"
#include "MediaCache.h"
#include "MediaFixtures.h"
#include "MediaReading.h"
#include "Sorting.h"
#include "TestDir.h"
#include "TestWorkspace.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Two cameras, a raw+JPEG pair (the raw unreadable), a screenshot, a text file.
struct TripFolder {
    TestDir d;
    TestWorkspace t;
    TripFolder() {
        WriteJpeg(d / "DSC_0500.JPG", {"2024:05:01 15:00:00", "NIKON", "Z6", 0});
        WriteJpeg(d / "IMG_0001.JPG", {"2024:05:01 14:30:12", "Canon", "EOS R6", 0});
        d.File("IMG_0001.CR2", QByteArray("II*\0", 4) + QByteArray(64, '\x01'));
        WriteJpeg(d / "IMG_0002.JPG", {"2024:05:01 16:45:00", "Canon", "EOS R6", 0});
        WritePng(d / "Screenshot.png");
        d.File("notes.txt", "x");
        AddBatch(t.ws, {d / "DSC_0500.JPG", d / "IMG_0001.CR2", d / "IMG_0001.JPG",
                        d / "IMG_0002.JPG", d / "Screenshot.png", d / "notes.txt"});
        t.ws.takenTimes = ReadTakenTimes;
    }
    std::vector<bool> Lacking() {
        std::vector<bool> flags;
        for (int i = 0; i < t.list.GetItemCount(); ++i)
            flags.push_back(t.list.GetItemData(i)->lacksInfo);
        return flags;
    }
};

TEST(OnNameFromInfo, NamesByDateTakenInShotOrderWithPairsAndHints) {
    TripFolder f;
    // By date taken; the raw file has none of its own and goes with its JPEG.
    SortRows(f.t.ws, SortParamsForOption(10));
    EXPECT_EQ(f.t.Column(ColCurrentName),
              QStringList({"IMG_0001.CR2", "IMG_0001.JPG", "DSC_0500.JPG", "IMG_0002.JPG",
                           "notes.txt", "Screenshot.png"}));
    f.t.prompts.AnswerTemplate(U("{번호}_{찍은날짜:yyyyMMdd_HHmmss}"),
                               [](TemplateRequest& r) { r.m_strDigits = "2"; });
    OnNameFromInfo(f.t.ws);
    EXPECT_EQ(
        f.t.Column(ColNewName),
        QStringList({"01_20240501_143012.CR2", "01_20240501_143012.JPG", "02_20240501_150000.JPG",
                     "03_20240501_164500.JPG", "notes.txt", "Screenshot.png"}));
    EXPECT_EQ(f.Lacking(), (std::vector<bool>{false, false, false, false, true, true}));
    // The dialog's preview showed the same, and the count of rows lacking.
    ASSERT_EQ(f.t.prompts.previews.size(), 1u);
    EXPECT_EQ(f.t.prompts.previews[0].lackingRows, 2);
    EXPECT_TRUE(f.t.prompts.previews[0].error.isEmpty());
    EXPECT_EQ(f.t.prompts.previews[0].names[2], U("DSC_0500.JPG  →  02_20240501_150000.JPG"));

    // A second template reads nothing again.
    const int parsed = SharedMediaCache().Parsed();
    f.t.prompts.AnswerTemplate(U("{카메라} {찍은날짜:HHmm}"), [](TemplateRequest& r) {
        r.m_bPairs = false;
        r.m_nMissing = 2;  // leave it empty
        r.m_strShift = "-1:00";
    });
    OnNameFromInfo(f.t.ws);
    EXPECT_EQ(SharedMediaCache().Parsed(), parsed);
    // Names build on the planned names: the extension is the planned one.
    EXPECT_EQ(f.t.Column(ColNewName), QStringList({" .CR2", "EOS R6 1330.JPG", "Z6 1400.JPG",
                                                   "EOS R6 1545.JPG", " .txt", " .png"}));
}

TEST(OnNameFromInfo, BadAnswersCancelAndStopChangeNothing) {
    TripFolder f;
    const QStringList before = f.t.Column(ColNewName);
    f.t.prompts.AnswerTemplate(U("{날짜}"));
    OnNameFromInfo(f.t.ws);
    ASSERT_EQ(f.t.prompts.messages.size(), 1u);
    EXPECT_TRUE(f.t.prompts.messages[0].text.contains(U("{날짜}")));
    EXPECT_FALSE(f.t.prompts.previews[0].error.isEmpty());

    f.t.prompts.AnswerTemplate(U("{찍은날짜}"), [](TemplateRequest& r) { r.m_strShift = "9시"; });
    OnNameFromInfo(f.t.ws);
    ASSERT_EQ(f.t.prompts.messages.size(), 2u);
    EXPECT_TRUE(f.t.prompts.messages[1].text.contains(U("+9:00")));

    f.t.prompts.templateAnswers.push_back([](TemplateRequest&) { return IDCANCEL; });
    OnNameFromInfo(f.t.ws);
    EXPECT_EQ(f.t.Column(ColNewName), before);
    EXPECT_EQ(f.Lacking(), std::vector<bool>(6, false));

    // Stopped while reading (the files are read once the template asks for
    // them): the preview says so, nothing changes, no message.
    SharedMediaCache().Clear();
    StoppingProgress stopping(1);
    f.t.ws.progress = &stopping;
    f.t.prompts.AnswerTemplate(U("{찍은날짜}"));
    OnNameFromInfo(f.t.ws);
    EXPECT_TRUE(f.t.prompts.templateAnswers.empty());
    EXPECT_FALSE(stopping.texts.isEmpty());
    EXPECT_TRUE(stopping.stoppable.back());
    EXPECT_EQ(f.t.prompts.previews.back().error, U("파일 정보 읽기를 멈추었습니다."));
    EXPECT_EQ(f.t.prompts.messages.size(), 2u);
    EXPECT_EQ(f.t.Column(ColNewName), before);
}

TEST(OnNameFromInfo, SongsBecomeArtistDashTitle) {
    TestDir d;
    WriteMp3(d / "track01.mp3", {U("아이유"), U("밤편지"), U("팔레트"), {}, 1, 2017});
    WriteFlac(d / "track02.flac", {U("AC/DC"), U("Thunderstruck"), {}, {}, 2, 1990});
    WriteMp3(d / "untagged.mp3", {});
    TestWorkspace t;
    AddBatch(t.ws, {d / "track01.mp3", d / "track02.flac", d / "untagged.mp3"});
    t.prompts.AnswerTemplate(U("{아티스트} - {제목} ({길이})"));
    OnNameFromInfo(t.ws);
    EXPECT_EQ(t.Column(ColNewName),
              QStringList({U("아이유 - 밤편지 (0분02초).mp3"),
                           U("AC／DC - Thunderstruck (0분03초).flac"), U("untagged.mp3")}));
    EXPECT_TRUE(t.list.GetItemData(2)->lacksInfo);
}
// A burst: three photos of one second, a fourth whose name is already taken
// on disk by a photo not in the list.
struct BurstFolder {
    TestDir d;
    TestWorkspace t;
    BurstFolder() {
        const char* names[] = {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg",
                               "old.jpg"};
        const char* subseconds[] = {"12", "48", "9", "", ""};
        for (int i = 0; i < 5; ++i) {
            WriteJpeg(d / names[i],
                      {i < 3 ? "2024:05:01 14:30:12" : "2024:04:01 09:00:00", "Canon", "R6", 0});
            WriteSubseconds(d / names[i], QString::fromLatin1(subseconds[i]));
        }
        // old.jpg was named by date last month: IMG_0004's name is taken.
        QFile::rename(d / "old.jpg", d / "20240401_090000.jpg");
        AddBatch(t.ws,
                 {d / "IMG_0001.jpg", d / "IMG_0002.jpg", d / "IMG_0003.jpg", d / "IMG_0004.jpg"});
    }
};

TEST(OnNameFromInfo, ClashesGetNumbersByDefaultAndThePreviewMarksThemWhenOff) {
    BurstFolder f;
    f.t.prompts.AnswerTemplate(U("{찍은날짜:yyyyMMdd_HHmmss}"));
    OnNameFromInfo(f.t.ws);
    EXPECT_EQ(f.t.Column(ColNewName),
              QStringList({"20240501_143012.jpg", "20240501_143012_1.jpg", "20240501_143012_2.jpg",
                           "20240401_090000_1.jpg"}));
    const TemplatePreview& numbered = f.t.prompts.previews.back();
    EXPECT_EQ(numbered.clashing, std::vector<bool>(4, false));
    EXPECT_EQ(numbered.names[1], U("IMG_0002.jpg  →  20240501_143012_1.jpg"));

    // Off: the names clash, the preview marks the rows that clash.
    f.t.prompts.AnswerTemplate(U("{찍은날짜:yyyyMMdd_HHmmss}"),
                               [](TemplateRequest& r) { r.m_bDedupe = false; });
    OnNameFromInfo(f.t.ws);
    EXPECT_EQ(f.t.Column(ColNewName), QStringList({"20240501_143012.jpg", "20240501_143012.jpg",
                                                   "20240501_143012.jpg", "20240401_090000.jpg"}));
    const TemplatePreview& marked = f.t.prompts.previews.back();
    EXPECT_EQ(marked.clashing, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(marked.lacking, std::vector<bool>(4, false));
    EXPECT_TRUE(marked.names[3].endsWith(U("(이름 겹침)"))) << marked.names[3].toStdString();
}

TEST(OnNameFromInfo, MillisecondsTellABurstApart) {
    BurstFolder f;
    f.t.prompts.AnswerTemplate(U("{찍은날짜:yyyyMMdd_HHmmss_zzz}"));
    OnNameFromInfo(f.t.ws);
    EXPECT_EQ(f.t.Column(ColNewName),
              QStringList({"20240501_143012_120.jpg", "20240501_143012_480.jpg",
                           "20240501_143012_900.jpg", "20240401_090000_000.jpg"}));
}

TEST(OnNameFromInfo, ATemplateOfNamesNumbersAndFileTimesOpensNoFile) {
    BurstFolder f;
    SharedMediaCache().Clear();
    const int parsed = SharedMediaCache().Parsed();
    f.t.prompts.AnswerTemplate(U("{폴더}_{이름}_{번호}_{수정날짜:yyyy}.{확장자}"));
    OnNameFromInfo(f.t.ws);
    EXPECT_EQ(SharedMediaCache().Parsed(), parsed);
    EXPECT_TRUE(f.t.Column(ColNewName)[0].contains(U("_IMG_0001_001_")))
        << f.t.Column(ColNewName)[0].toStdString();
    // A field from inside the files reads them.
    f.t.prompts.AnswerTemplate(U("{카메라}_{번호}"));
    OnNameFromInfo(f.t.ws);
    EXPECT_GT(SharedMediaCache().Parsed(), parsed);
    EXPECT_EQ(f.t.Column(ColNewName)[0], U("R6_001.jpg"));
}

}  // namespace

namespace {
// The dialog's answers are checked where every door passes: the preview says
// what is wrong while it is typed, and the command refuses it with the same
// words, whether the dialog or a preset gave it.
TEST(OnNameFromInfo, NumbersOutOfRangeAndDatelessFormatsAreRefused) {
    struct Case {
        const char* text;
        const char* start;
        const char* step;
        const char* digits;
        const char* reason;
    };
    const Case cases[] = {
        {"{번호}", "9223372036854775807", "1", "3", "시작값은 0부터"},
        {"{번호}", "2147483648", "1", "3", "시작값은 0부터"},
        {"{번호}", "-1", "1", "3", "시작값은 0부터"},
        {"{번호}", "0", "-5", "3", "증가값은 1부터"},
        {"{번호}", "0", "0", "3", "증가값은 1부터"},
        {"{번호}", "0", "1", "0", "자리수는 1부터"},
        {"{번호}", "0", "1", "256", "자리수는 1부터"},
        {"{번호}", "x", "1", "3", "숫자로"},
        {"{찍은날짜:'yyyy'}", "1", "1", "3", "날짜 형식이 잘못되었습니다"},
        {"{만든날짜:'y''m'}", "1", "1", "3", "날짜 형식이 잘못되었습니다"},
        {"{수정날짜:''}", "1", "1", "3", "날짜 형식이 잘못되었습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" ") + c.start + " " + c.step + " " + c.digits);
        TestDir d;
        TestWorkspace t;
        d.File("a.txt");
        d.File("b.txt");
        AddBatch(t.ws, {d / "a.txt", d / "b.txt"});
        t.prompts.AnswerTemplate(U(c.text), [&](TemplateRequest& r) {
            r.m_strStart = c.start;
            r.m_strStep = c.step;
            r.m_strDigits = c.digits;
        });
        OnNameFromInfo(t.ws);
        EXPECT_EQ(t.Column(ColNewName), QStringList({"a.txt", "b.txt"}));
        ASSERT_EQ(t.prompts.messages.size(), 1u);
        EXPECT_TRUE(t.prompts.messages[0].text.contains(U(c.reason)))
            << t.prompts.messages[0].text.toStdString();
        ASSERT_EQ(t.prompts.previews.size(), 1u);
        EXPECT_EQ(t.prompts.previews[0].error, t.prompts.messages[0].text);
    }
}

TEST(OnNameFromInfo, QuotedTextBesideADatePartIsFine) {
    TestDir d;
    TestWorkspace t;
    d.File("a.txt");
    d.SetModified("a.txt", 1714521600);  // 2024-05-01 00:00 UTC
    AddBatch(t.ws, {d / "a.txt"});
    t.prompts.AnswerTemplate(U("{수정날짜:'y'yyyy}_{번호}"), [](TemplateRequest& r) {
        r.m_strStart = "2147483647";
        r.m_strStep = "2147483647";
        r.m_strDigits = "1";
    });
    OnNameFromInfo(t.ws);
    EXPECT_TRUE(t.prompts.messages.empty());
    EXPECT_EQ(t.Column(ColNewName), QStringList({"y2024_2147483647.txt"}));
}
}  // namespace
