/*
 * Checks Romanize rule by rule against the Revised Romanization examples, then for Sino-Korean
 * words, text that is not Hangul, and usual surname spellings. Options go in as a three-flag brace
 * list: capitals, hyphens, and surname spellings, which the cases below turn on through the third
 * flag. A third argument picks the dictionary source: SharedHanjaDictionary, or NoDictionary for
 * behaviour without libhangul data. Plain leaves that argument out, and its added ㄴ examples still
 * need the shared dictionary.
 */
#include <gtest/gtest.h>

#include "Hanja.h"
#include "QtPrinters.h"
#include "Romanize.h"

namespace {
// A dictionary source that always yields null; with it, no ㄴ is added and Hanja stays as written.
const HanjaDictionary* NoDictionary() {
    return nullptr;
}

QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct Example {
    const char* hangul;
    const char* latin;
};

// The third option flag stays false, so no surname spellings apply here.
QString Plain(const char* hangul, bool capitalize = true, bool hyphens = false) {
    return Romanize(U(hangul), {capitalize, hyphens, false});
}

// The rule text only labels failures; every example is checked with the same two flags.
void ExpectAll(const char* rule, std::initializer_list<Example> examples, bool capitalize = true,
               bool hyphens = false) {
    for (const Example& e : examples)
        EXPECT_EQ(Plain(e.hangul, capitalize, hyphens), U(e.latin)) << rule << ": " << e.hangul;
}

// The examples the Revised Romanization of Korean gives for its rules, rule by rule.
TEST(Romanize, OfficialExamplesRuleByRule) {
    // Asserted first because the added ㄴ examples of 학여울 and 알약 fail without the dictionary, and
    // ASSERT stops the test there.
    ASSERT_NE(SharedHanjaDictionary(), nullptr) << "libhangul-data is needed for the added ㄴ";
    ExpectAll("vowels and plain consonants", {{"구미", "Gumi"}, {"영동", "Yeongdong"}});
    ExpectAll("ㄱ ㄷ ㅂ: g d b before a vowel, k t p before a consonant or at the end",
              {{"백암", "Baegam"},
               {"옥천", "Okcheon"},
               {"합덕", "Hapdeok"},
               {"호법", "Hobeop"},
               {"월곶", "Wolgot"},
               {"한밭", "Hanbat"}});
    ExpectAll("ㄹ: r before a vowel, l before a consonant or at the end, ㄹㄹ ll",
              {{"설악", "Seorak"},
               {"칠곡", "Chilgok"},
               {"임실", "Imsil"},
               {"울릉", "Ulleung"},
               {"대관령", "Daegwallyeong"}});
    ExpectAll("nasalisation", {{"백마", "Baengma"},
                               {"신문로", "Sinmunno"},
                               {"종로", "Jongno"},
                               {"왕십리", "Wangsimni"},
                               {"독립문", "Dongnimmun"}});
    ExpectAll("lateralisation", {{"별내", "Byeollae"}, {"신라", "Silla"}});
    ExpectAll("added ㄴ and ㄹ", {{"학여울", "Hangnyeoul"}, {"알약", "Allyak"}});
    // These are verbs and common nouns, so capitals are turned off and the expected text is
    // lowercase.
    ExpectAll("palatalisation", {{"해돋이", "haedoji"}, {"같이", "gachi"}, {"굳히다", "guchida"}},
              false);
    ExpectAll("ㅎ joined into an aspirate",
              {{"좋고", "joko"}, {"놓다", "nota"}, {"잡혀", "japyeo"}, {"낳지", "nachi"}}, false);
    ExpectAll("ㅎ written after ㄱ ㄷ ㅂ in nouns",
              {{"묵호", "Mukho"}, {"집현전", "Jiphyeonjeon"}});
    ExpectAll("tense consonants not written", {{"압구정", "Apgujeong"},
                                               {"낙동강", "Nakdonggang"},
                                               {"죽변", "Jukbyeon"},
                                               {"낙성대", "Nakseongdae"},
                                               {"합정", "Hapjeong"},
                                               {"팔당", "Paldang"},
                                               {"울산", "Ulsan"}});
    // The same rule a second time, with common nouns in lowercase.
    ExpectAll("tense consonants not written", {{"샛별", "saetbyeol"}, {"벚꽃", "beotkkot"}}, false);
    // Only with the hyphen flag does 중앙 become Jung-ang; the next line shows the same words run
    // together when it is off.
    ExpectAll(
        "a hyphen where syllables could be misread",
        {{"중앙", "Jung-ang"}, {"반구대", "Ban-gudae"}, {"세운", "Se-un"}, {"해운대", "Hae-undae"}},
        true, true);
    ExpectAll("no hyphen unless asked", {{"중앙", "Jungang"}, {"해운대", "Haeundae"}});
}

// Needs the shared dictionary through Plain, which decides that these words are Sino-Korean and so
// carry the final over instead of adding ㄴ.
TEST(Romanize, SinoKoreanWordsTakeNoAddedN) {
    // 금요일 and 석유 are one Sino-Korean word each: the final is carried over.
    ExpectAll("no ㄴ inside a Sino-Korean word",
              {{"금요일", "Geumyoil"}, {"석유", "Seogyu"}, {"목요일", "Mogyoil"}});
    // Without the dictionary no ㄴ is added at all.
    EXPECT_EQ(Romanize(U("학여울"), {}, NoDictionary), U("Hagyeoul"));
}

TEST(Romanize, OnlyHangulChangesAndWordsTakeCapitals) {
    // Default options give capitals: each word starts with one, but 2024nyeon starts with a digit
    // and so takes none.
    const RomanizeOptions capitals;
    EXPECT_EQ(Romanize(U("회의록 2024년_최종.hwp"), capitals, SharedHanjaDictionary),
              U("Hoeuirok 2024nyeon_Choejong.hwp"));
    EXPECT_EQ(Romanize(U("photo.jpg"), capitals, NoDictionary), U("photo.jpg"));
    // Without a dictionary, Hanja, loose jamo and é all pass through unchanged.
    EXPECT_EQ(Romanize(U("大韓 ㅎㅏ é"), capitals, NoDictionary), U("大韓 ㅎㅏ é"));
    // An unpaired surrogate must come out as it went in while the syllable beside it is romanized;
    // splitting the literal ends the \x escape before the next characters.
    const QString raw = QString::fromUtf16(
        u"\xDCC8"
        u"가.txt");
    EXPECT_EQ(Romanize(raw, capitals, NoDictionary), QString::fromUtf16(u"\xDCC8"
                                                                        u"ga.txt"));
}

TEST(Romanize, UsualSurnameSpellings) {
    // Capitals on, hyphens off, surname spellings on.
    const RomanizeOptions surnames{true, false, true};
    struct Case {
        const char* hangul;
        const char* latin;
    };
    // Only the first word is read as a name, and only when it is short enough: 김해공항터미널 is
    // romanized as an ordinary word.
    const Case cases[] = {
        {"김민수.jpg", "Kim Minsu.jpg"},
        {"이석영", "Lee Seokyeong"},  // no sound changes in a given name
        {"박", "Park"},
        {"한복남 사진", "Han Boknam Sajin"},            // only the name's first word
        {"회의록", "Hoeuirok"},                         // not a surname
        {"김해공항터미널", "Gimhaegonghangteomineol"},  // too long for a person's name
    };
    for (const Case& c : cases)
        EXPECT_EQ(Romanize(U(c.hangul), surnames, SharedHanjaDictionary), U(c.latin)) << c.hangul;
    // With capitals off and hyphens on, the surname still takes its usual spelling, and the given
    // name gets its hyphen.
    EXPECT_EQ(Romanize(U("이석영"), {false, true, true}, NoDictionary), U("lee seok-yeong"));
}
}  // namespace
