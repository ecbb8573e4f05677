// The template: parsing, the text of each field, and planning over rows with
// pairs, numbering, missing fields and the time correction.
#include <gtest/gtest.h>

#include "FileEntry.h"
#include "NameTemplate.h"
#include "TemplatePlan.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

MediaRecord Photo(QDateTime taken, const char* make = "Canon", const char* model = "EOS R6") {
    MediaRecord r;
    r.kind = MediaKind::Photo;
    r.taken = taken;
    r.make = U(make);
    r.model = U(model);
    r.lens = U("RF24-105mm F4 L");
    r.width = 6000;
    r.height = 4000;
    return r;
}

MediaRecord Song() {
    MediaRecord r;
    r.kind = MediaKind::Audio;
    r.artist = U("아이유");
    r.title = U("밤편지");
    r.album = U("팔레트");
    r.genre = U("발라드");
    r.track = 3;
    r.year = 2017;
    r.durationMs = 253'400;
    return r;
}

QDateTime At(int y, int mo, int d, int h, int mi, int s) {
    return WallClock(QDate(y, mo, d), QTime(h, mi, s));
}

TemplateRow Row(const QString& name, const MediaRecord* media, const QString& pairKey = {}) {
    TemplateRow row;
    row.name = name;
    row.folderName = U("여행");
    row.numberGroup = U("/사진/여행");
    row.pairKey = pairKey;
    row.media = media;
    row.modified = FileEntry::kNoTime;
    row.created = FileEntry::kNoTime;
    return row;
}

// The planned names, or the error text as the only element.
QStringList Plan(const std::vector<TemplateRow>& rows, const char* text,
                 const TemplateOptions& options = {}) {
    const auto plan = PlanFromTemplate(rows, U(text), options);
    if (const QString* error = std::get_if<QString>(&plan))
        return {*error};
    const auto& names = std::get<TemplatePlan>(plan).names;
    return QStringList(names.begin(), names.end());
}

TEST(NameTemplate, FieldsTable) {
    const MediaRecord photo = Photo(At(2024, 5, 1, 14, 30, 12));
    const MediaRecord song = Song();
    struct Case {
        const char* text;
        const MediaRecord* media;
        const char* name;
        const char* expected;
    } cases[] = {
        {"{찍은날짜:yyyyMMdd_HHmmss}", &photo, "IMG_0001.JPG", "20240501_143012.JPG"},
        {"{찍은날짜}", &photo, "a.jpg", "2024-05-01.jpg"},
        {"{찍은날짜:yyyy년 M월 d일}", &photo, "a.jpg", "2024년 5월 1일.jpg"},
        {"{제조사} {카메라} {렌즈}", &photo, "a.jpg", "Canon EOS R6 RF24-105mm F4 L.jpg"},
        {"{가로}x{세로}", &photo, "a.jpg", "6000x4000.jpg"},
        {"{이름}-{확장자}-{폴더}", &photo, "IMG_1.jpeg", "IMG_1-jpeg-여행.jpeg"},
        {"{아티스트} - {제목}", &song, "track03.mp3", "아이유 - 밤편지.mp3"},
        {"{트랙}. {제목} ({앨범}, {연도}, {장르})", &song, "x.mp3",
         "03. 밤편지 (팔레트, 2017, 발라드).mp3"},
        {"{제목} {길이}", &song, "x.flac", "밤편지 4분13초.flac"},
        {"{{{제목}}}", &song, "x.mp3", "{밤편지}.mp3"},
        {"그냥 글자", nullptr, "a.txt", "그냥 글자.txt"},
        {"{ 제목 }", &song, "x.mp3", "밤편지.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Plan({Row(U(c.name), c.media)}, c.text), QStringList({U(c.expected)}));
    }
}

TEST(NameTemplate, BadTemplatesNameTheirFault) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{날짜}", "{날짜}"},
        {"{제목:yyyy}", "{제목:yyyy}"},
        {"{찍은날짜:abc}", "{찍은날짜:abc}"},
        {"{찍은날짜:}", "{찍은날짜:}"},
        {"{제목", "'{'"},
        {"{제{목}", "'{'"},
        {"제목}", "'}'"},
        {"{}", "{}"},
    };
    const MediaRecord song = Song();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QStringList result = Plan({Row(U("x.mp3"), &song)}, c.text);
        ASSERT_EQ(result.size(), 1);
        EXPECT_TRUE(result[0].contains(U(c.mentions))) << result[0].toStdString();
        EXPECT_NE(result[0], U("x.mp3"));
    }
}

// A name cannot hold '/' or NUL: from a field they arrive as stand-ins.
TEST(NameTemplate, SlashAndNulFromAFieldBecomeStandIns) {
    MediaRecord song = Song();
    song.artist = U("AC/DC");
    song.title = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(Plan({Row(U("x.mp3"), &song)}, "{아티스트} {제목}"),
              QStringList({U("AC／DC a␀b.mp3")}));
    const MediaRecord photo = Photo(At(2024, 5, 1, 0, 0, 0));
    EXPECT_EQ(Plan({Row(U("x.jpg"), &photo)}, "{찍은날짜:yyyy/MM/dd}"),
              QStringList({U("2024／05／01.jpg")}));
}

TEST(NameTemplate, LengthAndTimeShiftTexts) {
    EXPECT_EQ(LengthText(187'000), U("3분07초"));
    EXPECT_EQ(LengthText(59'999), U("0분59초"));
    EXPECT_EQ(LengthText(3'723'000), U("1시간02분03초"));
    struct Shift {
        const char* text;
        std::optional<std::int64_t> seconds;
    } shifts[] = {{"", 0},         {"+9:00", 9 * 3600}, {"-0:30", -1800}, {"9", 9 * 3600},
                  {" -1 ", -3600}, {"+1:60", {}},       {"9시간", {}},    {"+1:5", {}}};
    for (const Shift& s : shifts)
        EXPECT_EQ(ParseTimeShift(U(s.text)), s.seconds) << s.text;
}

// A correction moves the date across midnight, a month's end and a year's end.
TEST(TemplatePlan, TimeShiftAcrossMidnightAndMonthEnd) {
    const MediaRecord late = Photo(At(2024, 2, 29, 23, 40, 0));
    const MediaRecord newYear = Photo(At(2024, 1, 1, 0, 10, 0));
    TemplateOptions plusOne;
    plusOne.shiftSeconds = 3600;
    EXPECT_EQ(Plan({Row(U("a.jpg"), &late)}, "{찍은날짜:yyyyMMdd_HHmm}", plusOne),
              QStringList({U("20240301_0040.jpg")}));
    TemplateOptions minusHalf;
    minusHalf.shiftSeconds = -1800;
    EXPECT_EQ(Plan({Row(U("a.jpg"), &newYear)}, "{찍은날짜:yyyyMMdd_HHmm}", minusHalf),
              QStringList({U("20231231_2340.jpg")}));
}

// A row lacking a field: keeps its name (hint), takes the modified time for a
// date, or leaves the field empty.
TEST(TemplatePlan, MissingFieldInEachMode) {
    const MediaRecord screenshot = Photo({}, "", "");
    std::vector<TemplateRow> rows = {Row(U("shot.png"), &screenshot), Row(U("notes.txt"), nullptr)};
    const QDateTime modified(QDate(2023, 7, 8), QTime(9, 10, 11), Qt::LocalTime);
    rows[0].modified = modified.toMSecsSinceEpoch() * 1'000'000;
    const char* text = "{찍은날짜:yyyyMMdd}_{카메라}";

    TemplateOptions keep;
    auto plan = std::get<TemplatePlan>(PlanFromTemplate(rows, U(text), keep));
    EXPECT_EQ(plan.names, (std::vector<QString>{U("shot.png"), U("notes.txt")}));
    EXPECT_EQ(plan.lacking, (std::vector<bool>{true, true}));
    EXPECT_EQ(plan.lackingRows, 2);

    TemplateOptions empty;
    empty.missing = MissingField::LeaveEmpty;
    plan = std::get<TemplatePlan>(PlanFromTemplate(rows, U(text), empty));
    EXPECT_EQ(plan.names, (std::vector<QString>{U("_.png"), U("_.txt")}));
    EXPECT_EQ(plan.lackingRows, 2);

    TemplateOptions useModified;
    useModified.missing = MissingField::UseModified;
    plan = std::get<TemplatePlan>(PlanFromTemplate(rows, U("{찍은날짜:yyyyMMdd}"), useModified));
    // The text file's time is not known here: it keeps its name.
    EXPECT_EQ(plan.names, (std::vector<QString>{U("20230708.png"), U("notes.txt")}));
    EXPECT_EQ(plan.lacking, (std::vector<bool>{false, true}));
    // Other fields still lack.
    plan = std::get<TemplatePlan>(PlanFromTemplate(rows, U(text), useModified));
    EXPECT_EQ(plan.names[0], U("shot.png"));
}

// Pairs take one name, each keeping its extension; the fields come from the
// first file that has them; numbering counts a pair once.
TEST(TemplatePlan, PairsTogether) {
    const MediaRecord rawWithout;  // a raw file Exiv2 found nothing in
    MediaRecord rawWith = Photo(At(2024, 5, 1, 10, 0, 0), "Canon", "");
    const MediaRecord jpeg = Photo(At(2024, 5, 1, 10, 0, 1), "Canon", "EOS R6");
    const MediaRecord other = Photo(At(2024, 5, 1, 11, 0, 0));
    const char* text = "{번호}_{찍은날짜:HHmmss}_{카메라}";
    TemplateOptions options;
    options.numberDigits = 2;

    std::vector<TemplateRow> rows = {
        Row(U("IMG_1.CR2"), &rawWithout, U("/p/IMG_1")), Row(U("IMG_1.JPG"), &jpeg, U("/p/IMG_1")),
        Row(U("IMG_1.xmp"), nullptr, U("/p/IMG_1")), Row(U("IMG_2.JPG"), &other, U("/p/IMG_2"))};
    EXPECT_EQ(Plan(rows, text, options),
              QStringList({U("01_100001_EOS R6.CR2"), U("01_100001_EOS R6.JPG"),
                           U("01_100001_EOS R6.xmp"), U("02_110000_EOS R6.JPG")}));
    // The raw file with its own date: its date wins, the model still comes from the JPEG.
    rows[0].media = &rawWith;
    EXPECT_EQ(Plan(rows, text, options),
              QStringList({U("01_100000_EOS R6.CR2"), U("01_100000_EOS R6.JPG"),
                           U("01_100000_EOS R6.xmp"), U("02_110000_EOS R6.JPG")}));
    // Without pairs each file goes alone; the sidecar lacks its fields.
    options.pairs = false;
    const auto plan = std::get<TemplatePlan>(PlanFromTemplate(rows, U(text), options));
    EXPECT_EQ(plan.names, (std::vector<QString>{U("IMG_1.CR2"), U("02_100001_EOS R6.JPG"),
                                                U("IMG_1.xmp"), U("04_110000_EOS R6.JPG")}));
    EXPECT_EQ(plan.lackingRows, 2);
}

TEST(TemplatePlan, NumberingStartStepDigitsAndPerFolder) {
    std::vector<TemplateRow> rows = {Row(U("a.txt"), nullptr), Row(U("b.txt"), nullptr),
                                     Row(U("c.txt"), nullptr)};
    rows[2].numberGroup = U("/other");
    TemplateOptions options;
    options.numberStart = 5;
    options.numberStep = 10;
    options.numberDigits = 3;
    EXPECT_EQ(Plan(rows, "{번호}", options), QStringList({"005.txt", "015.txt", "025.txt"}));
    options.numberPerFolder = true;
    EXPECT_EQ(Plan(rows, "{번호}", options), QStringList({"005.txt", "015.txt", "005.txt"}));
}

// The preview asks names for the first rows only, yet counts every row lacking.
TEST(TemplatePlan, PreviewLimitStillCountsAllRows) {
    const MediaRecord song = Song();
    std::vector<TemplateRow> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back(Row(QStringLiteral("%1.mp3").arg(i), i % 2 ? &song : nullptr));
    TemplateOptions options;
    options.nameLimit = 4;
    const auto plan = std::get<TemplatePlan>(PlanFromTemplate(rows, U("{제목}"), options));
    EXPECT_EQ(plan.names.size(), 4u);
    EXPECT_EQ(plan.names[1], U("밤편지.mp3"));
    EXPECT_EQ(plan.lackingRows, 25);
    EXPECT_EQ(plan.lacking.size(), 50u);
}

TEST(TemplatePlan, FoldersKeepNoExtension) {
    TemplateRow folder = Row(U("My.Album"), nullptr);
    folder.isFolder = true;
    EXPECT_EQ(Plan({folder}, "{이름}_x"), QStringList({U("My.Album_x")}));
}
}  // namespace
