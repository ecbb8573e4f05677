// The one cleaning of text that a file's content gives a name: tags with
// control characters, bidirectional controls and leading dots, written into
// real photos and songs through the libraries and read back as the program
// reads them.
#include <gtest/gtest.h>

#include "FileEntry.h"
#include "MediaFixtures.h"
#include "MediaReader.h"
#include "NameTemplate.h"
#include "TagText.h"
#include "TemplatePlan.h"
#include "TestDir.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct TagCase {
    QString tag;
    QString clean;  // empty: nothing is left, the field is missing
};

// Cases that a photo's EXIF can carry (no NUL: an EXIF text ends there).
const TagCase kTagCases[] = {
    {U(".hidden"), U("hidden")},
    {U(".."), {}},
    {U(". . .\u200F.x"), U("x")},
    {U("EOS\nR6"), U("EOS R6")},
    {U("EOS\rR6"), U("EOS R6")},
    {U("EOS\tR6\x0b"), U("EOS R6")},
    {U("\x1b[31mred\x1b[0m"), U("[31mred[0m")},
    {U("\x1b]0;title\x07"), U("]0;title")},
    {U("photo\u202Egpj.exe"), U("photogpj.exe")},
    {U("\u2066Canon\u2069 \u200EEOS\u061C"), U("Canon EOS")},
    {U("a\u202Ab\u202Bc\u202Cd\u202De\u2067f\u2068g"), U("abcdefg")},
    {U("line\u2028next\u2029end\u0085"), U("line next end")},
    {U("del\x7f and C1 \u009b1m"), U("del and C1 1m")},
    {U("AC/DC"), U("AC／DC")},
    {U("Canon EOS R6"), U("Canon EOS R6")},
    {U("아이폰 15 Pro"), U("아이폰 15 Pro")},
    {U("v1.0."), U("v1.0.")},  // only the leading dots go
    // What is not text: a decoder's stand-in for a byte it could not read, noncharacters.
    {U("SONYIILL\uFFFD"), U("SONYIILL")},
    {U("a\uFDD0b\uFFFEc\uFFFF"), U("abc")},
    {U("\uFFFD.x\U0001FFFE\U0010FFFF"), U("x")},
};

TEST(TagText, CleanTagTextTable) {
    for (const TagCase& c : kTagCases)
        EXPECT_EQ(CleanTagText(c.tag), c.clean) << c.tag.toStdString();
    // What no photo tag can hold but a song's may.
    EXPECT_EQ(CleanTagText(U("a") + QChar(0) + U("b")), U("a␀b"));
    EXPECT_EQ(CleanTagText(U("raw") + QChar(0xDCFF) + U("byte")), U("rawbyte"));
    EXPECT_EQ(CleanTagText(U("lone") + QChar(0xD800)), U("lone"));
    EXPECT_EQ(CleanTagText(U("😀\U0001F600")), U("😀😀"));  // pairs are kept
}

// Every case written into a real JPEG's camera model, read back as the
// program reads it, and planned through the template.
TEST(TagText, PhotoTagsReachNamesCleanedThroughTheTemplate) {
    TestDir d;
    std::vector<MediaRead> reads;
    std::vector<TemplateRow> rows;
    const int n = int(std::size(kTagCases));
    reads.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString path = d / QStringLiteral("IMG_%1.jpg").arg(i);
        WriteJpeg(path, {U("2024:05:01 14:30:12"), U("Maker"), kTagCases[i].tag});
        reads.push_back(ReadMediaFile(path));
        TemplateRow row;
        row.name = QStringLiteral("IMG_%1.jpg").arg(i);
        row.media = &reads.back().record;
        row.modified = row.created = FileEntry::kNoTime;
        rows.push_back(row);
    }
    for (const MissingField missing : {MissingField::KeepName, MissingField::LeaveEmpty}) {
        TemplateOptions options;
        options.missing = missing;
        const auto planned = PlanFromTemplate(rows, U("{카메라}"), options);
        ASSERT_TRUE(std::holds_alternative<TemplatePlan>(planned));
        const TemplatePlan& plan = std::get<TemplatePlan>(planned);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(kTagCases[i].tag.toStdString());
            // The reader trims what it reads; the cleaning does the rest.
            const QString clean = kTagCases[i].clean;
            const QString expected = !clean.isEmpty()                    ? clean + U(".jpg")
                                     : missing == MissingField::KeepName ? rows[i].name
                                                                         : U(".jpg");
            EXPECT_EQ(plan.names[i], expected);
            EXPECT_EQ(bool(plan.lacking[i]), clean.isEmpty());
            EXPECT_FALSE(plan.names[i].startsWith(u'.') && !clean.isEmpty());
        }
    }
}

// A camera that writes a stray byte after its make (a real Sony's
// "SONYIILL" and 0xFF): the byte reaches no name, not even as U+FFFD.
TEST(TagText, StrayByteInAPhotosMakeIsDropped) {
    TestDir d;
    WriteJpeg(d / "DSC.jpg", {});
    WriteTags(d / "DSC.jpg", {{"Exif.Image.Make", "SONYIILL\xff"}});
    const MediaRead read = ReadMediaFile(d / "DSC.jpg");
    TemplateRow row;
    row.name = U("DSC.jpg");
    row.media = &read.record;
    row.modified = row.created = FileEntry::kNoTime;
    const std::vector<TemplateRow> rows{row};
    const auto plan = PlanFromTemplate(rows, U("{제조사}"), TemplateOptions());
    ASSERT_TRUE(std::holds_alternative<TemplatePlan>(plan));
    EXPECT_EQ(std::get<TemplatePlan>(plan).names[0], U("SONYIILL.jpg"));
}

// A song's tags pass the same gate; the user's own names and formats do not
// lose their dots.
TEST(TagText, SongTagsAndTheUsersOwnTextsThroughTheTemplate) {
    TestDir d;
    const QString song = d / "a.mp3";
    WriteMp3(song, {U(".\x1b[2Jartist"), U("\u202Etitle\nnext"), U(".."), U("genre")});
    const MediaRead read = ReadMediaFile(song);
    TemplateRow row;
    row.name = U(".hidden-song.mp3");
    row.folderName = U(".config");
    row.media = &read.record;
    row.modified = row.created = FileEntry::kNoTime;
    const std::vector<TemplateRow> rows{row};
    TemplateOptions options;
    options.missing = MissingField::LeaveEmpty;
    const auto plan = PlanFromTemplate(rows, U("{아티스트}-{제목}-{앨범}-{이름}-{폴더}"), options);
    ASSERT_TRUE(std::holds_alternative<TemplatePlan>(plan));
    EXPECT_EQ(std::get<TemplatePlan>(plan).names[0],
              U("[2Jartist-title next--.hidden-song-.config.mp3"));
}
}  // namespace
