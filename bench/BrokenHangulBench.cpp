// 깨진 한글 이름 고치기 on every word of Debian's lists, held out of its tables
// and of its tuning: the table of proposals for names that are not Korean and
// of Korean names mended, and the cost of one name.
// Beside each count, how many of the names are ambiguous (AmbiguousNames):
// real words in both readings, which no weighing can tell apart.
//   morvantix_broken_hangul_bench [tuning] [examples N]
// With "tuning", the half of the lines the weights were tuned on; "examples"
// lists up to N proposals and misses of each set (3 by default).
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AmbiguousNames.h"
#include "BenchMeasure.h"
#include "BrokenHangul.h"
#include "NativePath.h"
#include "WordCorpora.h"

namespace {

// Words a list gives at most, spread evenly over it: enough for a rate of one
// in a thousand, in about a minute.
constexpr int kAll = 4000;

int g_examples = 3;

const AmbiguousNames& Ambiguity() {
    static const AmbiguousNames ambiguity;
    return ambiguity;
}

// The names whose bytes in the code page are words both ways: for a foreign
// name (a word of its own list) its CP949 reading; for a Korean name its
// Chinese or Japanese reading.
int CountAmbiguous(const QStringList& names, const char* codePage, bool korean) {
    int ambiguous = 0;
    for (const QString& name : names)
        if (std::optional<QByteArray> bytes = EncodeStrictly(codePage, name))
            ambiguous += korean ? Ambiguity().ReadsAsChineseOrJapaneseWords(*bytes)
                                : Ambiguity().ReadsAsKoreanWords(*bytes);
    return ambiguous;
}

QString Tagged(const QString& line, const QString& name, const char* codePage, bool korean) {
    return CountAmbiguous({name}, codePage, korean) ? line + QStringLiteral("  [both words]")
                                                    : line;
}

const char* KindName(NameKind kind) {
    return kind == NameKind::SingleWords ? "single words" : "names of 1-3 words";
}

void PrintForeign(const ForeignCorpus& corpus, const Breakage* breakages, int breakageCount,
                  bool tuning) {
    const QStringList words = SampleWords(corpus.list, kAll, tuning);
    for (NameKind kind : {NameKind::SingleWords, NameKind::OneToThreeWords}) {
        const QStringList names = FileNames(words, kind);
        const int ambiguous = CountAmbiguous(names, corpus.codePage, false);
        for (int b = 0; b < breakageCount; ++b) {
            const ForeignCount count = CountProposals(names, corpus.codePage, breakages[b]);
            std::printf(
                "%-22s %-14s %-22s %-16s %-18s %7d names %5lld proposed (%d both words),"
                " %d both words\n",
                corpus.list.what, corpus.codePage, corpus.list.package, breakages[b].what,
                KindName(kind), count.tried, static_cast<long long>(count.proposals.size()),
                CountAmbiguous(count.proposedNames, corpus.codePage, false), ambiguous);
            for (qsizetype i = 0; i < std::min<qsizetype>(count.proposals.size(), g_examples); ++i)
                std::printf("    e.g. %s\n",
                            qPrintable(Tagged(count.proposals[i], count.proposedNames[i],
                                              corpus.codePage, false)));
            std::fflush(stdout);
        }
    }
}

void PrintKorean(const WordList& list, bool tuning) {
    const QStringList words = SampleWords(list, kAll, tuning);
    for (NameKind kind : {NameKind::SingleWords, NameKind::OneToThreeWords}) {
        const QStringList names = FileNames(words, kind);
        const int ambiguous = CountAmbiguous(names, "windows-949", true);
        for (const Breakage& breakage : kBroken) {
            const KoreanCount count = CountMended(names, breakage);
            std::printf(
                "%-22s %-14s %-22s %-16s %-18s %7d names %6.2f%% mended, %lld wrong, "
                "%lld missed (%d both words), %d both words\n",
                "Korean", "CP949", list.package, breakage.what, KindName(kind), count.tried,
                count.Rate(), static_cast<long long>(count.wrong.size()),
                static_cast<long long>(count.missed.size()),
                CountAmbiguous(count.missedNames, "windows-949", true), ambiguous);
            for (qsizetype i = 0; i < std::min<qsizetype>(count.wrong.size(), g_examples); ++i)
                std::printf("    wrong: %s\n", qPrintable(count.wrong[i]));
            for (qsizetype i = 0; i < std::min<qsizetype>(count.missed.size(), g_examples); ++i)
                std::printf(
                    "    missed: %s\n",
                    qPrintable(Tagged(count.missed[i], count.missedNames[i], "windows-949", true)));
            std::fflush(stdout);
        }
    }
}

// The cost of one name, on names as a folder from Korean Windows holds them:
// broken three ways, or plain.
void PrintCostPerName() {
    const QByteArray cp949 = "\xC8\xB8\xC0\xC7\xB7\xCF";  // 회의록
    const QString names[] = {DecodeNativePath(cp949 + "_0001.hwp"),
                             QString::fromLatin1(cp949 + "_0001.hwp"),
                             QString::fromUtf8("╚╕└╟╖╧_0001.hwp"),
                             QString::fromUtf8("회의록_0001.hwp"), QStringLiteral("IMG_0001.JPG")};
    for (const QString& name : names) {
        constexpr int kRounds = 200000;
        int proposals = 0;
        const double seconds = Seconds([&] {
            for (int i = 0; i < kRounds; ++i)
                proposals += MendBrokenHangul(name).has_value();
        });
        std::printf("%-34s %8.2f µs a name (%s)\n", qPrintable(DisplayPath(name)),
                    seconds * 1e6 / kRounds, proposals ? "mended" : "left alone");
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    bool tuning = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "tuning") == 0)
            tuning = true;
        else if (std::strcmp(argv[i], "examples") == 0 && i + 1 < argc)
            g_examples = std::atoi(argv[++i]);
    PrintCostPerName();
    std::printf("\n%s half of the lines\n", tuning ? "tuning" : "measured");
    for (const ForeignCorpus& corpus : EuropeanCorpora())
        PrintForeign(corpus, kAsWritten, 2, tuning);
    for (const ForeignCorpus& corpus : OtherScriptCorpora())
        PrintForeign(corpus, kBroken, 3, tuning);
    for (const WordList& list : KoreanLists())
        PrintKorean(list, tuning);
    return 0;
}
