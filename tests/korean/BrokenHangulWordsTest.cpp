// 깨진 한글 이름 고치기 measured on real words, a few hundred of each of
// Debian's lists, from lines its tables and its tuning never saw: names that
// are not Korean get no proposal, Korean names broken the three ways come back.
// The benchmark morvantix_broken_hangul_bench prints the same over whole lists.
#include <gtest/gtest.h>

#include <iostream>

#include "WordCorpora.h"

namespace {

constexpr int kWordsPerList = 300;

QStringList WordsOf(const WordList& list) {
    const QStringList words = SampleWords(list, kWordsPerList);
    EXPECT_GE(words.size(), kWordsPerList / 2)
        << list.path << ": install " << list.package << " (scripts/install-deps.sh test)";
    return words;
}

std::string Lines(const QStringList& lines) {
    return lines.mid(0, 20).join(u'\n').toStdString();
}

// European names as they stand and as raw bytes of their Windows code page.
TEST(BrokenHangulOnRealWords, EuropeanNamesGetNoProposal) {
    int total = 0;
    for (const ForeignCorpus& corpus : EuropeanCorpora()) {
        const QStringList names = FileNames(WordsOf(corpus.list), NameKind::OneToThreeWords);
        for (const Breakage& breakage : kAsWritten) {
            const ForeignCount count = CountProposals(names, corpus.codePage, breakage);
            EXPECT_TRUE(count.proposals.isEmpty())
                << corpus.list.what << ", " << breakage.what << ":\n"
                << Lines(count.proposals);
            total += count.tried;
        }
    }
    EXPECT_GE(total, 12 * kWordsPerList * 3);
}

// Chinese, Japanese, Cyrillic and Central European names written in their own
// code page, whose bytes may also decode as CP949.
TEST(BrokenHangulOnRealWords, ChineseJapaneseAndCyrillicNamesGetNoProposal) {
    for (const ForeignCorpus& corpus : OtherScriptCorpora()) {
        const QStringList words = WordsOf(corpus.list);
        for (NameKind kind : {NameKind::SingleWords, NameKind::OneToThreeWords}) {
            const QStringList names = FileNames(words, kind);
            for (const Breakage& breakage : kBroken) {
                const ForeignCount count = CountProposals(names, corpus.codePage, breakage);
                std::cout << corpus.list.what << " in " << corpus.codePage << ", " << breakage.what
                          << ": " << count.proposals.size() << " of " << count.tried
                          << " proposed\n";
                EXPECT_GE(count.tried, kWordsPerList / 2) << corpus.list.what;
                // Chinese words whose bytes are also Korean words (搬去 in GBK is
                // 결혼, 拌 is 계) cannot be told apart: one or two in a thousand
                // names, more where the name is one rare character. Each word
                // comes in three shapes of name, so one such word is three names.
                const bool chinese = QByteArray(corpus.list.what).startsWith("Chinese");
                const int allowed =
                    kind == NameKind::SingleWords ? count.tried / 100 : count.tried / 300;
                EXPECT_LE(count.proposals.size(), chinese ? allowed : 0)
                    << corpus.list.what << " in " << corpus.codePage << ", " << breakage.what
                    << ":\n"
                    << Lines(count.proposals);
            }
        }
    }
}

// Korean words the tables never saw, broken the three ways: a miss leaves the
// name for the user; a wrong name would be worse, and there is none.
TEST(BrokenHangulOnRealWords, KoreanNamesBrokenEveryWayComeBack) {
    // A little below what each list's sample gives: a one-syllable word reads
    // as one Chinese character just as well, and libhangul's readings are
    // Sino-Korean words, closest to Chinese.
    struct Floor {
        const char* package;
        NameKind kind;
        double percent;
    };
    const Floor floors[] = {{"hunspell-ko", NameKind::SingleWords, 95.0},
                            {"hunspell-ko", NameKind::OneToThreeWords, 99.0},
                            {"libhangul-data", NameKind::SingleWords, 90.0},
                            {"libhangul-data", NameKind::OneToThreeWords, 96.5}};
    int measured = 0;
    for (const WordList& list : KoreanLists()) {
        const QStringList words = WordsOf(list);
        for (const Floor& floor : floors) {
            if (QByteArray(floor.package) != list.package)
                continue;
            ++measured;
            const QStringList names = FileNames(words, floor.kind);
            for (const Breakage& breakage : kBroken) {
                const KoreanCount count = CountMended(names, breakage);
                std::cout << list.package << ", " << breakage.what << ": " << count.mended << " of "
                          << count.tried << " mended (" << count.Rate() << "%), "
                          << count.wrong.size() << " wrongly\n";
                EXPECT_TRUE(count.wrong.isEmpty()) << breakage.what << ":\n" << Lines(count.wrong);
                EXPECT_GE(count.Rate(), floor.percent)
                    << list.package << ", " << breakage.what << ":\n"
                    << Lines(count.missed);
            }
        }
    }
    EXPECT_EQ(measured, int(std::size(floors)));
}

}  // namespace
