#include <gtest/gtest.h>

#include <algorithm>

#include "BrokenHangul.h"
#include "CodePages.h"
#include "Hanja.h"
#include "Jamo.h"
#include "NativePath.h"
#include "QtPrinters.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// What an unpacker leaves: the CP949 bytes themselves, or those bytes read
// as CP437 or Latin-1 and written again in UTF-8.
QString RawCp949(const QString& name) {
    return DecodeNativePath(Encode("windows-949", name));
}
QString Cp437Mangled(const QString& name) {
    return Decode("ibm-437", Encode("windows-949", name));
}
QString Latin1Mangled(const QString& name) {
    return QString::fromLatin1(Encode("windows-949", name));
}

TEST(BrokenHangul, EveryBrokenShapeComesBackAndOtherNamesStay) {
    const QString meeting = U("회의록.hwp"), rare = U("똠방각하 (최종)·v2.txt");
    ASSERT_EQ(Encode("windows-949", meeting), QByteArray("\xC8\xB8\xC0\xC7\xB7\xCF.hwp"));
    EXPECT_EQ(Cp437Mangled(meeting), U("╚╕└╟╖╧.hwp"));
    EXPECT_EQ(Latin1Mangled(meeting), U("È¸ÀÇ·Ï.hwp"));
    struct Case {
        const char* what;
        QString name;
        std::optional<QString> mended;
    };
    const Case cases[] = {
#ifndef _WIN32  // a Linux name of any bytes
        {"raw CP949", RawCp949(meeting), meeting},
        {"raw CP949 beyond EUC-KR", RawCp949(rare), rare},
#endif
        {"CP437-mangled", Cp437Mangled(meeting), meeting},
        {"CP437-mangled beyond EUC-KR", Cp437Mangled(rare), rare},
        // As unzip and Python read byte E6: MICRO SIGN, where ICU reads Greek mu.
        {"CP437-mangled through MICRO SIGN", U("╣µ░ó╟╧.txt"), U("방각하.txt")},
        {"Latin-1-mangled", Latin1Mangled(meeting), meeting},
        {"Latin-1-mangled beyond EUC-KR", Latin1Mangled(rare), rare},
        {"already right", meeting, std::nullopt},
        {"ASCII", U("report 2024.txt"), std::nullopt},
        {"Latin-1 bytes of French", DecodeNativePath("caf\xE9.txt"), std::nullopt},
        {"CP1251 bytes of Russian", DecodeNativePath("\xCF\xF0\xE8\xE2\xE5\xF2.txt"), std::nullopt},
        {"UTF-8 Japanese", U("テスト.txt"), std::nullopt},
        {"UTF-8 French", U("café.txt"), std::nullopt},
        {"UTF-8 Greek", U("Ελλάδα.txt"), std::nullopt},
        {"CP949 Hanja", RawCp949(U("大韓.txt")), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MendBrokenHangul(c.name), c.mended) << c.what;
}

// A clean decode is not enough: the likelier reading wins, and a name that is
// likelier as it stands gets no proposal.
TEST(BrokenHangul, TheLikelierReadingWinsAndPlainEuropeanNamesStay) {
    struct Case {
        const char* name;
        const char* mended;  // nullptr: no proposal
    };
    const Case cases[] = {
        // Each of these decodes cleanly, to syllables outside KS X 1001.
        {"Åland.txt", nullptr},   // 뢬and
        {"España.pdf", nullptr},  // Espa쨅
        {"Noël", nullptr},        // No뎛
        {"schön", nullptr},       // sch봭
        {"Über.docx", nullptr},   // 쉇er
        {"niño", nullptr},        // ni쨚
        {"µm_scale", nullptr},    // 탆_scale
        {"naïve.txt", nullptr},   // na땦e
        {"Müller.pdf", nullptr},  // M걄ler
        // Capitals of Portuguese decode to a common syllable glued inside a word.
        {"INFORMAÇÃO.pdf", nullptr},
        // Symbols and letters as people put them in names.
        {"Temperatur 20°C.xlsx", nullptr},
        {"m² Preis.pdf", nullptr},
        {"½ kg Äpfel.txt", nullptr},
        {"© 2024 Müller.pdf", nullptr},
        {"«Les Misérables».epub", nullptr},
        {"¿Qué pasa?.mp3", nullptr},
        {"¡Olé!.mp3", nullptr},
        {"Nº 5.txt", nullptr},
        {"1ª edição.pdf", nullptr},
        {"Ærø.jpg", nullptr},
        {"ÅÄÖ.txt", nullptr},
        {"ÆØÅ", nullptr},
        {"Ø.txt", nullptr},
        {"ÉTÉ 2024.jpg", nullptr},
        {"Ñandú.png", nullptr},
        {"Ça va.mp3", nullptr},
        {"±5%.txt", nullptr},
        {"x² + y².pdf", nullptr},
        {"Al·lèrgia.txt", nullptr},
        {"Smørrebrød.jpg", nullptr},
        {"Ålesund–Ærø.txt", nullptr},
        {"AÇÃO.pdf", nullptr},
        {"É.txt", nullptr},
        {"À bientôt.odt", nullptr},
        {"Çà et là.txt", nullptr},
        // Each decodes to one KS X 1001 syllable that Korean words hardly use.
        {"Çà", nullptr},
        {"ÇÀ", nullptr},
        {"¿Él?", nullptr},
        {"ÄÄNESTÄÄ", nullptr},
        {"Àà", nullptr},
        {"³.txt", nullptr},
        {"Café ½.txt", nullptr},
        // Both readings decode: CP437 gives 쵒믾 (rare), Latin-1 gives 수틀.
        {"¼öÆ².pdf", "수틀.pdf"},
        // Two accented capitals alone are no European word: one syllable, 이.
        {"ÀÌ.txt", "이.txt"},
        // Korean glued to Latin letters is still Korean when the evidence is strong.
        {"PPTÀÚ·á.pptx", "PPT자료.pptx"},
        {"abc╚╕└╟╖╧def.hwp", "abc회의록def.hwp"},
        {"È¸ÀÇ·Ï_v2 (ÃÖÁ¾).hwp", "회의록_v2 (최종).hwp"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> expected =
            c.mended ? std::optional<QString>(U(c.mended)) : std::nullopt;
        EXPECT_EQ(MendBrokenHangul(U(c.name)), expected) << c.name;
    }
    // Western Windows bytes of a European name are no Korean either.
    EXPECT_EQ(MendBrokenHangul(DecodeNativePath("No\xEBl.txt")), std::nullopt);
    EXPECT_EQ(MendBrokenHangul(DecodeNativePath("\x8Cuvre.txt")), std::nullopt);  // Œuvre
}

// Names from a Chinese, Japanese or Cyrillic Windows or DOS whose bytes also
// decode as CP949: the other reading is the likelier, so nothing is proposed,
// whether the bytes are raw or were read as Latin-1.
TEST(BrokenHangul, NamesFromOtherCodePagesStay) {
    struct Case {
        const char* name;
        const char* codePage;
    };
    const Case cases[] = {
        {"报告", "GBK"},                                  // 괩멩
        {"年度报告.xlsx", "GBK"},                         // 쾨똑괩멩
        {"請求書", "Shift_JIS"},                          // 맾땫룕
        {"請求書.pdf", "Big5"},   {"ｶﾀｶﾅ", "Shift_JIS"},  // 뗌뗘
        {"Мама", "ibm-866"},                              // 뙛쵟
        {"Žádost", "ibm-852"},                            // 쬊dost
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Encode(c.codePage, U(c.name));
        const QString asCp949 = Decode("windows-949", bytes);
        ASSERT_TRUE(std::any_of(asCp949.begin(), asCp949.end(),
                                [](QChar ch) { return IsHangulSyllable(ch.unicode()); }))
            << c.name << ": these bytes must read as Hangul for the case to matter";
        EXPECT_EQ(MendBrokenHangul(DecodeNativePath(bytes)), std::nullopt) << c.name << " raw";
        EXPECT_EQ(MendBrokenHangul(QString::fromLatin1(bytes)), std::nullopt)
            << c.name << " read as Latin-1";
    }
}

// CP949's Hangul read as Shift-JIS is mostly half-width katakana. Where that
// reading is no Japanese (a word opened by ｰ, punctuation ｡｢｣､･ inside it, a
// sound mark on a kana that takes none) the Korean name comes back; a real
// half-width name stays.
TEST(BrokenHangul, HalfWidthKatakanaReadingsWeighedAsJapanese) {
    struct Case {
        const char* korean;
        const char* asShiftJis;
    };
    const Case mended[] = {
        {"가른.txt", "ｰ｡ｸ･.txt"}, {"갱단.hwp", "ｰｻｴﾜ.hwp"}, {"뭣할", "ｹｽﾇﾒ"},
        {"꽃병", "ｲﾉｺｴ"},         {"늦된", "ｴﾊｵﾈ"},
    };
    for (const Case& c : mended) {
        const QByteArray bytes = Encode("windows-949", U(c.korean));
        ASSERT_EQ(Decode("Shift_JIS", bytes), U(c.asShiftJis)) << c.korean;
#ifndef _WIN32  // a Linux name of any bytes
        EXPECT_EQ(MendBrokenHangul(DecodeNativePath(bytes)), U(c.korean)) << c.korean;
#endif
    }
    for (const char* japanese : {"ｶﾀｶﾅ", "ﾃﾞｰﾀ.txt", "ｼｬｼﾝ.jpg", "ｶｰﾄﾞ", "ｻｲｽﾞ.pdf", "ｻｯｶｰ"}) {
        const QByteArray bytes = Encode("Shift_JIS", U(japanese));
        const QString asCp949 = Decode("windows-949", bytes);
        ASSERT_TRUE(std::any_of(asCp949.begin(), asCp949.end(),
                                [](QChar ch) { return IsHangulSyllable(ch.unicode()); }))
            << japanese << ": these bytes must read as Hangul for the case to matter";
        EXPECT_EQ(MendBrokenHangul(DecodeNativePath(bytes)), std::nullopt) << japanese;
        EXPECT_EQ(MendBrokenHangul(QString::fromLatin1(bytes)), std::nullopt) << japanese;
    }
}

TEST(Jamo, LooseJamoJoinIntoSyllables) {
    struct Case {
        const char* typed;
        const char* joined;
    };
    const Case cases[] = {
        {"ㅂㅗㄱㅗㅅㅓ.pdf", "보고서.pdf"},    // no finals
        {"ㅎㅏㄴㄱㅡㄹ", "한글"},              // finals
        {"ㄷㅏㄹㄱ ㅇㅣㅆㅇㅓ", "달ㄱ 있어"},  // two consonants make no double final
        {"ㅇㅏㄴㅈㅏ", "안자"},                // a final goes to the next syllable's start
        {"ㄱㅏㄳㅏ", "갃ㅏ"},                  // ㄳ never starts a syllable
        {"ㅋㅋㅋ ㅠㅠ", "ㅋㅋㅋ ㅠㅠ"},        // no syllable: they stay
        {"ㄸㅏㄸ", "따ㄸ"},                    // ㄸ is never a final
        {"abcㄱㅏ한ㅏ", "abc가한ㅏ"},
        {"ㅘ", "ㅘ"},
        {"ㄱㅘㄴ", "관"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinJamo(U(c.typed)), U(c.joined)) << c.typed;
    const QString raw = QString::fromUtf16(u"\xDCC8ㄱㅏ\xDCB8");
    EXPECT_EQ(JoinJamo(raw), QString::fromUtf16(u"\xDCC8가\xDCB8"));
}

TEST(Jamo, InitialSoundRule) {
    const char* cases[][2] = {{"리", "이"}, {"락", "낙"}, {"녀", "여"}, {"룡", "용"},
                              {"로", "노"}, {"뇨", "요"}, {"가", "가"}, {"나", "나"}};
    for (auto& c : cases)
        EXPECT_EQ(QChar(WordInitialForm(U(c[0])[0].unicode())), U(c[1])[0]) << c[0];
}

TEST(Hanja, WordsFirstThenCharactersWithTheInitialSoundRule) {
    const HanjaDictionary* dictionary = SharedHanjaDictionary();
    ASSERT_NE(dictionary, nullptr) << "libhangul-data is needed";
    struct Case {
        const char* hanja;
        const char* hangul;
    };
    const Case cases[] = {
        {"大韓民國.txt", "대한민국.txt"},
        {"李", "이"},          // one character at a word's start
        {"行李", "행리"},      // and after another
        {"樂園", "낙원"},      // a word at the start
        {"失樂園", "실낙원"},  // a word of its own in the dictionary
        {"快樂", "쾌락"},
        {"李 來", "이 내"},
        {"2024年 會議錄", "2024년 회의록"},
        {"部長(女).doc", "부장(여).doc"},
        {"no hanja", "no hanja"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dictionary->Read(U(c.hanja)), U(c.hangul)) << c.hanja;
    // A raw byte counts as a letter of the word, as in the letter-case command.
    const QString raw = QString::fromUtf16(u"\xDCC8李 \xDCC8");
    EXPECT_EQ(dictionary->Read(raw), QString::fromUtf16(u"\xDCC8리 \xDCC8"));
    EXPECT_TRUE(dictionary->IsSinoKoreanWord(U("금요일")));
    EXPECT_FALSE(dictionary->IsSinoKoreanWord(U("학여울")));
}

TEST(Hanja, AMissingOrEmptyFileGivesNoDictionary) {
    EXPECT_EQ(HanjaDictionary::Load(QStringLiteral("/nonexistent/hanja.txt")), nullptr);
    EXPECT_EQ(HanjaDictionary::Load(QStringLiteral("/dev/null")), nullptr);
}
}  // namespace
