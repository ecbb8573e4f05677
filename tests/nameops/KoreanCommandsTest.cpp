/*
 * Tests three commands that rewrite the new-name column of a workspace: mending Hangul names that
 * were decoded with the wrong encoding, turning Hanja into Hangul, and romanizing. Each test
 * builds rows, scripts the prompt answers before running the command, then checks the checklist
 * shown, the messages and the resulting names. Every test that changes names ends with
 * RestoreNames, which must bring each new name back to its present name.
 */
#include <gtest/gtest.h>

#include "Columns.h"
#include "Hanja.h"
#include "KoreanCommands.h"
#include "ListEditing.h"
#include "NativePath.h"
#include "TestWorkspace.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Adds one entry per name under /p/. Names and Present read the new-name and current-name columns,
// so comparing them shows whether a command left every row as it was.
struct Rows : TestWorkspace {
    explicit Rows(const QStringList& names) {
        for (const QString& name : names)
            AddEntry(QStringLiteral("/p/") + name);
    }
    QStringList Names() const { return Column(ColNewName); }
    QStringList Present() const { return Column(ColCurrentName); }
};

// 회의록.hwp as CP949 bytes, and those bytes read as CP437 and as Latin-1.
const QByteArray kMeetingCp949("\xC8\xB8\xC0\xC7\xB7\xCF.hwp");

#ifndef _WIN32  // names of raw CP949 bytes exist on Linux only
TEST(FixBrokenHangulCommand, ShowsCandidatesAndMendsTheTickedOnes) {
    const QString raw = DecodeNativePath(kMeetingCp949);
    const QString french = DecodeNativePath("caf\xE9.txt");  // Latin-1 bytes: not Korean
    // naïve and Müller decode cleanly too (na땦e, M걄ler), but are likelier as they stand.
    Rows t({raw, U("╚╕└╟╖╧ 2.hwp"), U("È¸ÀÇ·Ï 3.hwp"), U("회의록 4.hwp"), U("naïve.txt"), french,
            "plain.txt", U("Müller.pdf")});
    // The answer is queued before the command runs, because the command asks through the prompts
    // while it runs. Accepting keeps the default ticks.
    t.prompts.AcceptChecklist();
    OnFixBrokenHangul(t.ws);
    ASSERT_EQ(t.prompts.checklists.size(), 1u);
    const ChecklistRequest& shown = t.prompts.checklists[0];
    // Only the three broken rows are offered, the raw-byte one shown through DisplayPath. The row
    // already in Hangul, the Latin-1 row and the Latin names with accents are not offered.
    EXPECT_EQ(shown.m_items,
              QStringList({DisplayPath(raw) + U(" → 회의록.hwp"), U("╚╕└╟╖╧ 2.hwp → 회의록 2.hwp"),
                           U("È¸ÀÇ·Ï 3.hwp → 회의록 3.hwp")}));
    // Every candidate starts ticked.
    EXPECT_EQ(shown.m_checked, std::vector<bool>({true, true, true}));
    EXPECT_EQ(t.Names(),
              QStringList({U("회의록.hwp"), U("회의록 2.hwp"), U("회의록 3.hwp"), U("회의록 4.hwp"),
                           U("naïve.txt"), french, "plain.txt", U("Müller.pdf")}));
    // What it did not change keeps its exact bytes.
    EXPECT_EQ(EncodeNativePath(t.Names()[5]), QByteArray("caf\xE9.txt"));
    // Exactly one message is shown, and it reports the count of mended rows, 3.
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].text, U("깨진 한글 이름 3개를 고쳤습니다."));

    // Restoring must give back the first row's original CP949 bytes, not just a string that looks
    // equal.
    RestoreNames(t.ws);
    EXPECT_EQ(t.Names(), t.Present());
    EXPECT_EQ(EncodeNativePath(t.Names()[0]), kMeetingCp949);
}
#endif

#ifndef _WIN32  // names of raw CP949 bytes exist on Linux only
TEST(FixBrokenHangulCommand, UntickedAndCancelledChangeNothing) {
    Rows t({DecodeNativePath(kMeetingCp949), U("╣µ░ó╟╧.txt")});
    // Ticking only the second row means the first keeps its present name, so the reported count is
    // 1.
    t.prompts.AnswerChecklist({false, true});  // the user knows better
    OnFixBrokenHangul(t.ws);
    EXPECT_EQ(t.Names(), QStringList({t.Present()[0], U("방각하.txt")}));
    EXPECT_EQ(t.prompts.messages.back().text, U("깨진 한글 이름 1개를 고쳤습니다."));
    RestoreNames(t.ws);

    // After a cancel the names stay untouched and no second message is added, so the message count
    // stays at 1 from the first run.
    t.prompts.CancelChecklist();
    OnFixBrokenHangul(t.ws);
    EXPECT_EQ(t.Names(), t.Present());
    EXPECT_EQ(t.prompts.messages.size(), 1u);  // no count after a cancel
}
#endif

// None of these names yields a candidate, so no checklist is shown and a single message says there
// is nothing to mend.
TEST(FixBrokenHangulCommand, NothingToMendSaysSo) {
    Rows t({U("회의록.hwp"), "a.txt", U("Åland.txt"), U("Noël"), U("µm_scale")});
    OnFixBrokenHangul(t.ws);
    EXPECT_TRUE(t.prompts.checklists.empty());
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_EQ(t.prompts.messages[0].text, U("고칠 수 있는 깨진 한글 이름이 없습니다."));
    EXPECT_EQ(t.Names(), t.Present());
}

// Every row is converted without any prompt. In the third row only the Hanja changes and the raw
// leading byte is kept.
TEST(HanjaToHangulCommand, ReadsEveryRowAndIsRestored) {
    const QString raw = DecodeNativePath("\xE9 \xE6\x9D\x8E.txt");  // a raw byte, then 李
    Rows t({U("大韓民國 地圖.png"), U("李.txt"), raw, "plain.txt"});
    OnHanjaToHangul(t.ws);
    EXPECT_EQ(t.Names(), QStringList({U("대한민국 지도.png"), U("이.txt"),
                                      DecodeNativePath("\xE9 \xEC\x9D\xB4.txt"), "plain.txt"}));
    RestoreNames(t.ws);
    EXPECT_EQ(t.Names(), t.Present());
}

TEST(HanjaToHangulCommand, WithoutTheDictionaryItSaysSoAndChangesNothing) {
    Rows t({U("大韓民國.png")});
    // The pass gets whatever loading from a missing file returns. It must then show one message
    // that names the expected dictionary path and says it was not found, and it must change no
    // name.
    HanjaToHangulPass(t.ws, HanjaDictionary::Load(QStringLiteral("/nonexistent/hanja.txt")).get());
    ASSERT_EQ(t.prompts.messages.size(), 1u);
    EXPECT_TRUE(t.prompts.messages[0].text.contains(U("/usr/share/libhangul/hanja/hanja.txt")));
    EXPECT_TRUE(t.prompts.messages[0].text.contains(U("찾을 수 없어")));
    EXPECT_EQ(t.Names(), t.Present());
}

// The first run accepts the default options, so only the first letter of each word is capitalised.
// The second run turns that off and turns on hyphens (jung-ang) and the customary surname form
// (kim).
TEST(RomanizeCommand, AsksItsOptionsAndRomanizesEveryRow) {
    Rows t({U("종로 사진.jpg"), U("중앙.txt"), U("김민수 이력서.pdf"), "plain.txt"});
    t.prompts.AcceptChecklist();
    OnRomanize(t.ws);
    ASSERT_EQ(t.prompts.checklists.size(), 1u);
    EXPECT_EQ(t.prompts.checklists[0].m_items,
              QStringList({U("단어 첫 글자 대문자"), U("붙임표 넣기"), U("성씨 관용 표기")}));
    EXPECT_EQ(t.prompts.checklists[0].m_checked, std::vector<bool>({true, false, false}));
    EXPECT_EQ(t.Names(), QStringList({"Jongno Sajin.jpg", "Jungang.txt", "Gimminsu Iryeokseo.pdf",
                                      "plain.txt"}));
    RestoreNames(t.ws);
    t.prompts.AnswerChecklist({false, true, true});
    OnRomanize(t.ws);
    EXPECT_EQ(t.Names(), QStringList({"jongno sajin.jpg", "jung-ang.txt", "kim minsu iryeokseo.pdf",
                                      "plain.txt"}));
    // The cancel is queued before the restore and the third run, so that run changes nothing.
    t.prompts.CancelChecklist();
    RestoreNames(t.ws);
    OnRomanize(t.ws);
    EXPECT_EQ(t.Names(), t.Present());
}
}  // namespace
