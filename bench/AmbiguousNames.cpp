/*
 * Builds three word sets once in the constructor, then tests byte strings against them: Korean
 * from a Hunspell list and the Hanja dictionary, Chinese from Rime lists, and Japanese from an SKK
 * list read as EUC-JP. Each test decodes the bytes with one of the strict converters in a shared
 * static set, and a failed decode counts as no match. A reading passes when every non-ASCII run is
 * in the expected script and is a whole word of its set. IsAmbiguous needs the Korean reading and
 * at least one of the GBK, Big5 or Shift-JIS readings to pass.
 */
#include "AmbiguousNames.h"

#include <QFile>
#include <QStringDecoder>
#include <functional>

#include "Hanja.h"
#include "Jamo.h"
#include "StrictConverter.h"

namespace {

// Each line of a list, decoded, to `take`.
void ForEachLine(const char* path, QStringConverter::Encoding encoding,
                 const std::function<void(const QString&)>& take) {
    // A list that cannot be opened adds no words, so a missing package only shrinks the sets.
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QStringDecoder decode(encoding);
    const QString text = decode(file.readAll());
    for (QStringView line : QStringView(text).split(u'\n'))
        take(line.toString());
}

// Decodes line by line, so a line that fails strict decoding is dropped alone instead of losing
// the whole file.
void ForEachEucJpLine(const char* path, const std::function<void(const QString&)>& take) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const StrictConverter eucJp("EUC-JP");
    for (const QByteArray& line : file.readAll().split('\n'))
        if (std::optional<QString> text = eucJp.Decode(line))
            take(*text);
}

// Callers pass single UTF-16 units, so a surrogate unit falls in neither range.
bool IsHanzi(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}
bool IsKana(char32_t c) {
    return c >= 0x3041 && c <= 0x30FF;
}
bool IsJapanese(char32_t c) {
    return IsHanzi(c) || IsKana(c);
}
// Wraps the Hangul test as a plain function so it fits the same pointer type as the other script
// tests.
bool IsSyllable(char32_t c) {
    return IsHangulSyllable(c);
}

// Whether the text is ASCII and runs of `inScript`, each run a word of `words`,
// with one run at least.
bool AllRunsAreWords(const QString& text, bool (*inScript)(char32_t), const QSet<QString>& words) {
    // Stays false for an empty or all-ASCII text, so such bytes never read as words of any script.
    bool any = false;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Any non-ASCII unit outside the script, such as a symbol, rejects the whole text.
        if (!inScript(c))
            return false;
        qsizetype end = i;
        // Takes the longest run, so two words with no ASCII between them pass only if their joined
        // form is itself in the set; for "결혼_01" the run "결혼" is looked up, then "_01" is skipped.
        while (end < text.size() && inScript(text[end].unicode()))
            ++end;
        if (!words.contains(text.mid(i, end - i)))
            return false;
        any = true;
        i = end;
    }
    return any;
}

struct Converters {
    StrictConverter cp949{"windows-949"};
    StrictConverter gbk{"windows-936-2000"};
    StrictConverter big5{"windows-950-2000"};
    StrictConverter shiftJis{"ibm-943_P15A-2003"};
};
// Function-local static: the converters are built on the first call and shared by every later
// test.
const Converters& TheConverters() {
    static const Converters converters;
    return converters;
}

}  // namespace

AmbiguousNames::AmbiguousNames() {
    // A Hunspell line is "word/flags"; only the word is kept, NFC-normalized so it compares equal
    // to composed decoded text.
    ForEachLine("/usr/share/hunspell/ko.dic", QStringConverter::Utf8, [&](const QString& line) {
        m_korean.insert(
            line.section(u'/', 0, 0).trimmed().normalized(QString::NormalizationForm_C));
    });
    ForEachLine(kHanjaDictionaryPath, QStringConverter::Utf8, [&](const QString& line) {
        if (!line.startsWith(u'#'))
            m_korean.insert(line.section(u':', 0, 0));
    });
    for (const char* path :
         {"/usr/share/rime-data/pinyin_simp.dict.yaml",
          "/usr/share/rime-data/luna_pinyin.dict.yaml", "/usr/share/rime-data/essay.txt"})
        ForEachLine(path, QStringConverter::Utf8, [&](const QString& line) {
            if (line.contains(u'\t') && !line.startsWith(u'#'))
                m_chinese.insert(line.section(u'\t', 0, 0));
        });
    // Semicolon lines are comments; for "かな /仮名;note/" both the reading "かな" and the candidate
    // "仮名" go in, with the annotation after ';' dropped.
    ForEachEucJpLine("/usr/share/skk/SKK-JISYO.L", [&](const QString& line) {
        if (line.startsWith(u';'))
            return;
        m_japanese.insert(line.section(u' ', 0, 0));
        for (const QString& candidate : line.section(u' ', 1).split(u'/', Qt::SkipEmptyParts))
            m_japanese.insert(candidate.section(u';', 0, 0));
    });
}

bool AmbiguousNames::ReadsAsKoreanWords(const QByteArray& bytes) const {
    const std::optional<QString> korean = TheConverters().cp949.Decode(bytes);
    return korean && AllRunsAreWords(*korean, IsSyllable, m_korean);
}

bool AmbiguousNames::ReadsAsChineseOrJapaneseWords(const QByteArray& bytes) const {
    const Converters& c = TheConverters();
    // GBK is tried before Big5, and either suffices; Shift-JIS is tried last and also allows kana.
    for (const StrictConverter* chinese : {&c.gbk, &c.big5})
        if (std::optional<QString> text = chinese->Decode(bytes);
            text && AllRunsAreWords(*text, IsHanzi, m_chinese))
            return true;
    const std::optional<QString> japanese = c.shiftJis.Decode(bytes);
    return japanese && AllRunsAreWords(*japanese, IsJapanese, m_japanese);
}

bool AmbiguousNames::IsAmbiguous(const QByteArray& bytes) const {
    // The && short-circuits, so the three other decodes run only when the Korean reading passes.
    return ReadsAsKoreanWords(bytes) && ReadsAsChineseOrJapaneseWords(bytes);
}
