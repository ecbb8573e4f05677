// 깨진 한글 이름 고치기 measured on real words: European names from Debian's word
// lists must get no proposal, Korean words broken the three ways must come back.
#include <gtest/gtest.h>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <functional>
#include <iostream>

#include "BrokenHangul.h"
#include "CodePages.h"
#include "Hanja.h"
#include "HeldOutLines.h"
#include "Jamo.h"
#include "NativePath.h"
#include "QtPrinters.h"

namespace {

bool HasNonAscii(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// `count` lines of a file that `wanted` accepts, spread evenly over it: the
// first wanted line at or after each of `count` evenly spaced offsets. Lines
// that are not UTF-8 are read as Latin-1 (some lists are ISO-8859-1).
QStringList SampleLines(const char* path, int count,
                        const std::function<bool(const QString&)>& wanted) {
    QStringList lines;
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const qint64 size = file.size();
    for (int i = 0; i < count; ++i) {
        if (!file.seek(size * i / count))
            break;
        if (i > 0)
            file.readLine();  // the rest of a line cut by the offset
        for (int tries = 0; tries < 500 && !file.atEnd(); ++tries) {
            const QByteArray bytes = file.readLine().trimmed();
            QStringDecoder utf8(QStringConverter::Utf8);
            QString line = utf8(bytes);
            if (utf8.hasError())
                line = QString::fromLatin1(bytes);
            if (wanted(line)) {
                if (lines.isEmpty() || lines.back() != line)
                    lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

// Words as people name files: as written, with a capital, in capitals; with
// numbers, dates, versions, copies and the usual extensions.
QStringList FileNames(const QStringList& words) {
    static const char* const kShapes[] = {
        "%1.txt",    "%1.pdf",       "2024_%1.jpg",       "%1 (2).docx", "%1_v3.xlsx",
        "%1-01.png", "IMG_%1.JPG",   "%1 %2.odt",         "%1",          "%1_%2_final.pptx",
        "%1.mp3",    "03 - %1.flac", "%1 2019-05-17.zip", "%1v2.hwp",    "Final%1.docx"};
    QStringList names;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        const QString next = words[(i + 1) % words.size()];
        const QString forms[] = {word, word.left(1).toUpper() + word.mid(1), word.toUpper()};
        for (int f = 0; f < 3; ++f) {
            const QString shape = QString::fromUtf8(kShapes[(i * 3 + f) % std::size(kShapes)]);
            names.push_back(shape.contains(QLatin1String("%2")) ? shape.arg(forms[f], next)
                                                                : shape.arg(forms[f]));
        }
    }
    return names;
}

struct Language {
    const char* name;
    const char* list;  // in /usr/share/dict
};

// Each accented word of the list appears as three file names.
constexpr int kWordsPerLanguage = 400;

TEST(BrokenHangulOnRealWords, EuropeanNamesGetNoProposal) {
    const Language languages[] = {
        {"French", "french"},         {"German", "ngerman"},  {"Spanish", "spanish"},
        {"Portuguese", "portuguese"}, {"Italian", "italian"}, {"Polish", "polish"},
        {"Norwegian", "bokmaal"},     {"Nynorsk", "nynorsk"}, {"Swedish", "swedish"},
        {"Danish", "danish"},         {"Dutch", "dutch"},     {"Catalan", "catalan"}};
    int total = 0;
    for (const Language& language : languages) {
        const QByteArray path = QByteArray("/usr/share/dict/") + language.list;
        // Only words with a letter outside ASCII can be taken for broken Hangul.
        const QStringList words = SampleLines(path.constData(), kWordsPerLanguage, HasNonAscii);
        ASSERT_GE(words.size(), kWordsPerLanguage / 2)
            << path.constData() << ": install the word list (scripts/install-deps.sh test)";
        const QStringList names = FileNames(words);
        QStringList proposed;
        int rawNames = 0;
        for (const QString& name : names) {
            if (std::optional<QString> mended = MendBrokenHangul(name))
                proposed.push_back(name + QStringLiteral(" → ") + *mended);
            // The same name in the bytes of a Western Windows, as an old archive leaves it.
            if (std::optional<QByteArray> bytes = EncodeStrictly("windows-1252", name)) {
                ++rawNames;
                const QString raw = DecodeNativePath(*bytes);
                if (std::optional<QString> mended = MendBrokenHangul(raw))
                    proposed.push_back(DisplayPath(raw) + QStringLiteral(" (raw) → ") + *mended);
            }
        }
        const int tried = int(names.size()) + rawNames;
        std::cout << language.name << ": " << proposed.size() << " of " << tried
                  << " names proposed (" << 100.0 * proposed.size() / tried << "%)\n";
        EXPECT_TRUE(proposed.isEmpty()) << language.name << ":\n"
                                        << proposed.join(u'\n').toStdString();
        total += tried;
    }
    EXPECT_GE(total, 10000);
}

// Real Korean words: the readings of the Hanja dictionary, whole Hangul only.
bool IsHangulWord(const QString& reading) {
    return !reading.isEmpty() && std::all_of(reading.begin(), reading.end(),
                                             [](QChar c) { return IsHangulSyllable(c.unicode()); });
}

constexpr int kKoreanWords = 1500;

TEST(BrokenHangulOnRealWords, KoreanNamesBrokenEveryWayComeBack) {
    const QStringList lines =
        SampleLines(kHanjaDictionaryPath, kKoreanWords,
                    [](const QString& line) { return IsHangulWord(line.section(u':', 0, 0)); });
    ASSERT_GE(lines.size(), kKoreanWords * 9 / 10) << "install libhangul-data";
    QStringList words;
    for (const QString& line : lines)
        words.push_back(line.section(u':', 0, 0));
    const QStringList names = FileNames(words);
    struct Breakage {
        const char* what;
        QString (*broken)(const QString&);
    };
    const Breakage breakages[] = {
        {"raw CP949 bytes",
         [](const QString& name) { return DecodeNativePath(Encode("windows-949", name)); }},
        {"CP949 read as CP437",
         [](const QString& name) { return Decode("ibm-437", Encode("windows-949", name)); }},
        {"CP949 read as Latin-1",
         [](const QString& name) { return QString::fromLatin1(Encode("windows-949", name)); }},
    };
    for (const Breakage& breakage : breakages) {
        QStringList missed, wrong;
        for (const QString& name : names) {
            const QString broken = breakage.broken(name);
            const std::optional<QString> mended = MendBrokenHangul(broken);
            if (mended == name)
                continue;
            // A miss leaves the name for the user; a wrong name would be worse.
            (mended ? wrong : missed)
                .push_back(name + QStringLiteral(": ") + DisplayPath(broken) +
                           QStringLiteral(" → ") + mended.value_or(QStringLiteral("(none)")));
        }
        EXPECT_TRUE(wrong.isEmpty()) << breakage.what << ":\n" << wrong.join(u'\n').toStdString();
        missed += wrong;
        const double rate = 100.0 * (names.size() - missed.size()) / names.size();
        std::cout << breakage.what << ": " << names.size() - missed.size() << " of " << names.size()
                  << " mended (" << rate << "%)\n";
        EXPECT_GE(rate, 99.0) << breakage.what << ":\n" << missed.join(u'\n').toStdString();
    }
}

// A word list's words, one a line, as its kind writes them: `wordOf` takes
// each line (with its index from 0) to its words.
using WordsOfLine = std::function<QStringList(const QString& line, long index)>;

// The lines of a file, decoded from `codePage` (UTF-8 when none).
QStringList FileLines(const char* path, const char* codePage = nullptr) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const QString text = codePage ? Decode(codePage, bytes) : QString::fromUtf8(bytes);
    return text.split(u'\n');
}

// `count` words that `wanted` accepts, spread evenly over the list's words,
// each once. With `heldOut`, only from the lines the syllable tables left out.
QStringList SampleWords(const QStringList& lines, const WordsOfLine& wordOf, bool heldOut,
                        int count, const std::function<bool(const QString&)>& wanted) {
    QStringList all;
    QSet<QString> seen;
    for (long i = 0; i < lines.size(); ++i) {
        if (heldOut && !IsHeldOutLine(i))
            continue;
        for (const QString& word : wordOf(lines[i], i))
            if (wanted(word) && !seen.contains(word)) {
                seen.insert(word);
                all.push_back(word);
            }
    }
    if (all.size() <= count)
        return all;
    QStringList sample;
    for (int i = 0; i < count; ++i)
        sample.push_back(all[all.size() * i / count]);
    return sample;
}

// Hunspell's dictionaries: "word/flags"; hunspell-ko writes conjoining jamo.
QStringList BeforeSlash(const QString& line, long) {
    return {line.section(u'/', 0, 0).trimmed().normalized(QString::NormalizationForm_C)};
}
QStringList HanjaReading(const QString& line, long) {
    return line.startsWith(u'#') ? QStringList() : QStringList{line.section(u':', 0, 0)};
}
// Rime's dictionaries: a header, then "word<TAB>pinyin<TAB>weight" lines.
QStringList RimeWord(const QString& line, long) {
    return line.contains(u'\t') && !line.startsWith(u'#') ? QStringList{line.section(u'\t', 0, 0)}
                                                          : QStringList();
}
// SKK's dictionary: "reading /word;note/word/".
QStringList SkkWords(const QString& line, long) {
    if (line.startsWith(u';'))
        return {};
    QStringList words{line.section(u' ', 0, 0)};
    for (const QString& candidate : line.section(u' ', 1).split(u'/', Qt::SkipEmptyParts))
        words.push_back(candidate.section(u';', 0, 0));
    return words;
}

bool AllOf(const QString& word, bool (*inScript)(char32_t)) {
    if (word.isEmpty())
        return false;
    for (char32_t c : word.toUcs4())
        if (!inScript(c))
            return false;
    return true;
}
bool IsHanzi(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FFF;
}
bool IsJapanese(char32_t c) {
    return IsHanzi(c) || (c >= 0x3041 && c <= 0x30FF);
}
bool IsCyrillic(char32_t c) {
    return QChar::script(c) == QChar::Script_Cyrillic;
}

// Each name of a non-Korean corpus, in the bytes of its code page, as the
// three shapes a broken name takes: the raw bytes, and those bytes read as
// Latin-1 or as CP437 and saved again.
struct Shape {
    const char* what;
    QString (*name)(const QByteArray&);
};
const Shape kShapes[] = {
    {"raw", [](const QByteArray& bytes) { return DecodeNativePath(bytes); }},
    {"read as Latin-1", [](const QByteArray& bytes) { return QString::fromLatin1(bytes); }},
    {"read as CP437", [](const QByteArray& bytes) { return Decode("ibm-437", bytes); }},
};

constexpr int kForeignWords = 400;

TEST(BrokenHangulOnRealWords, ChineseJapaneseAndCyrillicNamesGetNoProposal) {
    struct Corpus {
        const char* what;
        const char* path;
        const char* package;
        const char* fileCodePage;  // nullptr: UTF-8
        WordsOfLine wordOf;
        bool heldOut;  // the list feeds the syllable tables: only its held-out lines
        bool (*inScript)(char32_t);
        const char* codePage;
    };
    const Corpus corpora[] = {
        {"Chinese (simplified)", "/usr/share/rime-data/pinyin_simp.dict.yaml",
         "rime-data-pinyin-simp", nullptr, RimeWord, true, IsHanzi, "GBK"},
        {"Chinese (traditional)", "/usr/share/rime-data/luna_pinyin.dict.yaml",
         "rime-data-luna-pinyin", nullptr, RimeWord, true, IsHanzi, "Big5"},
        {"Chinese (traditional)", "/usr/share/rime-data/luna_pinyin.dict.yaml",
         "rime-data-luna-pinyin", nullptr, RimeWord, true, IsHanzi, "GBK"},
        {"Japanese", "/usr/share/skk/SKK-JISYO.L", "skkdic", "EUC-JP", SkkWords, false, IsJapanese,
         "Shift_JIS"},
        {"Russian", "/usr/share/hunspell/ru_RU.dic", "hunspell-ru", nullptr, BeforeSlash, false,
         IsCyrillic, "ibm-866"},
        {"Russian", "/usr/share/hunspell/ru_RU.dic", "hunspell-ru", nullptr, BeforeSlash, false,
         IsCyrillic, "windows-1251"},
        {"Polish", "/usr/share/dict/polish", "wpolish", nullptr, BeforeSlash, false, nullptr,
         "ibm-852"},
        {"Czech", "/usr/share/hunspell/cs_CZ.dic", "hunspell-cs", nullptr, BeforeSlash, false,
         nullptr, "ibm-852"},
        {"Czech", "/usr/share/hunspell/cs_CZ.dic", "hunspell-cs", nullptr, BeforeSlash, false,
         nullptr, "windows-1250"},
    };
    int total = 0;
    for (const Corpus& corpus : corpora) {
        const QStringList lines = FileLines(corpus.path, corpus.fileCodePage);
        const QStringList words =
            SampleWords(lines, corpus.wordOf, corpus.heldOut, kForeignWords, [&](const QString& w) {
                return corpus.inScript ? AllOf(w, corpus.inScript) : HasNonAscii(w);
            });
        ASSERT_GE(words.size(), kForeignWords / 2)
            << corpus.path << ": install " << corpus.package << " (scripts/install-deps.sh test)";
        const QStringList names = FileNames(words);
        for (const Shape& shape : kShapes) {
            QStringList proposed;
            int tried = 0;
            for (const QString& name : names) {
                const std::optional<QByteArray> bytes = EncodeStrictly(corpus.codePage, name);
                if (!bytes)
                    continue;
                ++tried;
                const QString broken = shape.name(*bytes);
                if (std::optional<QString> mended = MendBrokenHangul(broken))
                    proposed.push_back(name + QStringLiteral(": ") + DisplayPath(broken) +
                                       QStringLiteral(" → ") + *mended);
            }
            std::cout << corpus.what << " in " << corpus.codePage << ", " << shape.what << ": "
                      << proposed.size() << " of " << tried << " names proposed (" << words.size()
                      << " words of " << corpus.path << ")\n";
            EXPECT_TRUE(proposed.isEmpty())
                << corpus.what << " in " << corpus.codePage << ", " << shape.what << ":\n"
                << proposed.join(u'\n').toStdString();
            total += tried;
        }
    }
    EXPECT_GE(total, 30000);
}

constexpr int kHeldOutKoreanWords = 1000;

// Korean words the syllable tables never saw, from both lists they learn from.
TEST(BrokenHangulOnRealWords, HeldOutKoreanNamesComeBack) {
    struct List {
        const char* path;
        WordsOfLine wordOf;
    };
    const List lists[] = {{"/usr/share/hunspell/ko.dic", BeforeSlash},
                          {kHanjaDictionaryPath, HanjaReading}};
    QStringList words;
    for (const List& list : lists) {
        const QStringList sample =
            SampleWords(FileLines(list.path), list.wordOf, true, kHeldOutKoreanWords, IsHangulWord);
        ASSERT_GE(sample.size(), kHeldOutKoreanWords) << list.path << ": install hunspell-ko";
        words += sample;
    }
    const QStringList names = FileNames(words);
    for (const Shape& shape : kShapes) {
        QStringList missed, wrong;
        for (const QString& name : names) {
            const QString broken = shape.name(Encode("windows-949", name));
            const std::optional<QString> mended = MendBrokenHangul(broken);
            if (mended != name)
                (mended ? wrong : missed)
                    .push_back(name + QStringLiteral(": ") + DisplayPath(broken) +
                               QStringLiteral(" → ") + mended.value_or(QStringLiteral("(none)")));
        }
        const qsizetype mendedCount = names.size() - missed.size() - wrong.size();
        std::cout << "held-out Korean, " << shape.what << ": " << mendedCount << " of "
                  << names.size() << " mended exactly, " << wrong.size() << " wrongly\n";
        EXPECT_TRUE(wrong.isEmpty()) << shape.what << ":\n" << wrong.join(u'\n').toStdString();
        EXPECT_GE(100.0 * mendedCount / names.size(), 99.0) << shape.what << ":\n"
                                                            << missed.join(u'\n').toStdString();
    }
}

}  // namespace
