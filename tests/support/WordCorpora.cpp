#include "WordCorpora.h"

#include <unicode/ucnv.h>

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

#include "BrokenHangul.h"
#include "Hanja.h"
#include "HeldOutLines.h"
#include "Jamo.h"
#include "NativePath.h"

namespace {

bool HasNonAscii(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

bool AllOf(const QString& word, bool (*inScript)(char32_t)) {
    const QList<uint> code = word.toUcs4();
    return !code.isEmpty() && std::all_of(code.begin(), code.end(), inScript);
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
bool IsSyllable(char32_t c) {
    return IsHangulSyllable(c);
}

// Hunspell's dictionaries and /usr/share/dict: "word/flags" or "word";
// hunspell-ko writes conjoining jamo.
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

// One line of a list, decoded from its code page; a UTF-8 list's line that
// is not UTF-8 is read as Latin-1 (some of /usr/share/dict is ISO-8859-1).
QString DecodeLine(const WordList& list, QByteArrayView line) {
    if (list.fileCodePage)
        return DecodeFrom(list.fileCodePage, line.toByteArray());
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

// The lines of a list whose index `wanted` takes, decoded one by one: a list
// of a million lines split whole into strings takes minutes under the
// sanitizers. Lines are split on the byte '\n', which no code page of these
// lists uses inside a character, so each index is the generator's.
void ForEachLine(const WordList& list, const std::function<bool(long, long)>& wanted,
                 const std::function<void(const QString&, long)>& take) {
    QFile file(QString::fromUtf8(list.path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    const long lineCount = long(bytes.count('\n')) + 1;
    qsizetype start = 0;
    for (long index = 0; index < lineCount; ++index) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (wanted(index, lineCount))
            take(DecodeLine(list, QByteArrayView(bytes).sliced(start, end - start)), index);
        start = end + 1;
    }
}

ForeignCorpus Dict(const char* what, const char* file, const char* package,
                   const char* codePage = "windows-1252") {
    static QList<QByteArray> paths;  // the lists' paths outlive the corpora
    paths.push_back(QByteArray("/usr/share/dict/") + file);
    return {{what, paths.back().constData(), package, nullptr, BeforeSlash, false, HasNonAscii},
            codePage};
}

}  // namespace

std::optional<QByteArray> EncodeStrictly(const char* codePage, const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(codePage, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    QByteArray bytes(text.size() * 4 + 4, '\0');
    const int32_t n = ucnv_fromUChars(converter, bytes.data(), int32_t(bytes.size()),
                                      reinterpret_cast<const UChar*>(text.utf16()),
                                      int32_t(text.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.truncate(n);
    return bytes;
}

QString DecodeFrom(const char* codePage, const QByteArray& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    QByteArray utf16(bytes.size() * 4 + 2, '\0');
    const int32_t n = ucnv_convert("UTF-16LE", codePage, utf16.data(), int32_t(utf16.size()),
                                   bytes.constData(), int32_t(bytes.size()), &status);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), n / 2);
}

std::vector<ForeignCorpus> EuropeanCorpora() {
    return {Dict("French", "french", "wfrench"),
            Dict("German", "ngerman", "wngerman"),
            Dict("Spanish", "spanish", "wspanish"),
            Dict("Portuguese", "portuguese", "wportuguese"),
            Dict("Italian", "italian", "witalian"),
            Dict("Norwegian", "bokmaal", "wnorwegian"),
            Dict("Nynorsk", "nynorsk", "wnorwegian"),
            Dict("Swedish", "swedish", "wswedish"),
            Dict("Danish", "danish", "wdanish"),
            Dict("Dutch", "dutch", "wdutch"),
            Dict("Catalan", "catalan", "wcatalan"),
            Dict("Polish", "polish", "wpolish", "windows-1250")};
}

std::vector<ForeignCorpus> OtherScriptCorpora() {
    auto script = [](bool (*inScript)(char32_t)) {
        return [inScript](const QString& word) { return AllOf(word, inScript); };
    };
    const WordList simplified{"Chinese (simplified)",
                              "/usr/share/rime-data/pinyin_simp.dict.yaml",
                              "rime-data-pinyin-simp",
                              nullptr,
                              RimeWord,
                              true,
                              script(IsHanzi)};
    const WordList traditional{"Chinese (traditional)",
                               "/usr/share/rime-data/luna_pinyin.dict.yaml",
                               "rime-data-luna-pinyin",
                               nullptr,
                               RimeWord,
                               true,
                               script(IsHanzi)};
    const WordList japanese{
        "Japanese",        "/usr/share/skk/SKK-JISYO.L", "skkdic", "EUC-JP", SkkWords, false,
        script(IsJapanese)};
    const WordList russian{"Russian",         "/usr/share/hunspell/ru_RU.dic",
                           "hunspell-ru",     nullptr,
                           BeforeSlash,       false,
                           script(IsCyrillic)};
    const WordList polish{
        "Polish", "/usr/share/dict/polish", "wpolish", nullptr, BeforeSlash, false, HasNonAscii};
    const WordList czech{
        "Czech",    "/usr/share/hunspell/cs_CZ.dic", "hunspell-cs", nullptr, BeforeSlash, false,
        HasNonAscii};
    return {{simplified, "GBK"},     {traditional, "Big5"}, {traditional, "GBK"},
            {japanese, "Shift_JIS"}, {russian, "ibm-866"},  {russian, "windows-1251"},
            {polish, "ibm-852"},     {czech, "ibm-852"},    {czech, "windows-1250"}};
}

std::vector<WordList> KoreanLists() {
    auto hangul = [](const QString& word) { return AllOf(word, IsSyllable); };
    return {{"hunspell-ko", "/usr/share/hunspell/ko.dic", "hunspell-ko", nullptr, BeforeSlash, true,
             hangul},
            {"libhangul-data", kHanjaDictionaryPath, "libhangul-data", nullptr, HanjaReading, true,
             hangul}};
}

QStringList SampleWords(const WordList& list, int count, bool tuning) {
    QStringList all;
    QSet<QString> seen;
    // A stride over a long list's blocks of ten lines gives words enough to
    // choose from; an odd number of blocks apart, so both halves are alike.
    auto wanted = [&](long index, long lineCount) {
        const long stride = std::max<long>(1, lineCount / (long(count) * 400)) | 1;
        return (index / 10) % stride == 0 && !(list.fedTables && !IsHeldOutLine(index)) &&
               IsTuningLine(index) == tuning;
    };
    ForEachLine(list, wanted, [&](const QString& line, long index) {
        for (const QString& word : list.wordOf(line, index))
            if (list.wanted(word) && !seen.contains(word)) {
                seen.insert(word);
                all.push_back(word);
            }
    });
    if (all.size() <= count)
        return all;
    QStringList sample;
    for (int i = 0; i < count; ++i)
        sample.push_back(all[qsizetype(double(all.size()) * i / count)]);
    return sample;
}

QStringList FileNames(const QStringList& words, NameKind kind) {
    // As people name files: with numbers, dates, versions, copies and the usual
    // extensions; the word as written, with a capital, in capitals.
    static const char* const kShapes[] = {
        "%1.txt",           "%1.pdf", "2024_%1.jpg", "%1 (2).docx",  "%1_v3.xlsx", "%1-01.png",
        "IMG_%1.JPG",       "%1",     "%1.mp3",      "03 - %1.flac", "%1v2.hwp",   "Final%1.docx",
        "%1 2019-05-17.zip"};
    static const char* const kSeparators[] = {" ", "_", "-"};
    QStringList names;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const int wordCount = kind == NameKind::SingleWords ? 1 : 1 + i % 3;
        const char* separator = kSeparators[i % 3];
        for (int form = 0; form < 3; ++form) {
            QStringList parts;
            for (int k = 0; k < wordCount; ++k) {
                const QString& word = words[(i + k * 7) % words.size()];
                parts.push_back(form == 0   ? word
                                : form == 1 ? word.left(1).toUpper() + word.mid(1)
                                            : word.toUpper());
            }
            const QString shape = QString::fromUtf8(kShapes[(i * 3 + form) % std::size(kShapes)]);
            names.push_back(shape.arg(parts.join(QString::fromUtf8(separator))));
        }
    }
    names.removeDuplicates();
    return names;
}

const Breakage kBroken[3] = {
    {"raw", [](const QByteArray& bytes, const char*) { return DecodeNativePath(bytes); }},
    {"read as Latin-1",
     [](const QByteArray& bytes, const char*) { return QString::fromLatin1(bytes); }},
    {"read as CP437",
     [](const QByteArray& bytes, const char*) { return DecodeFrom("ibm-437", bytes); }},
};
const Breakage kAsWritten[2] = {
    {"as written",
     [](const QByteArray& bytes, const char* codePage) { return DecodeFrom(codePage, bytes); }},
    kBroken[0],
};

ForeignCount CountProposals(const QStringList& names, const char* codePage,
                            const Breakage& breakage) {
    ForeignCount count;
    for (const QString& name : names) {
        const std::optional<QByteArray> bytes = EncodeStrictly(codePage, name);
        if (!bytes)
            continue;
        ++count.tried;
        const QString broken = breakage.name(*bytes, codePage);
        if (std::optional<QString> mended = MendBrokenHangul(broken)) {
            count.proposals.push_back(name + QStringLiteral(": ") + DisplayPath(broken) +
                                      QStringLiteral(" → ") + *mended);
            count.proposedNames.push_back(name);
        }
    }
    return count;
}

KoreanCount CountMended(const QStringList& names, const Breakage& breakage) {
    KoreanCount count;
    for (const QString& name : names) {
        const std::optional<QByteArray> bytes = EncodeStrictly("windows-949", name);
        if (!bytes)
            continue;
        ++count.tried;
        const QString broken = breakage.name(*bytes, "windows-949");
        const std::optional<QString> mended = MendBrokenHangul(broken);
        const QString line = name + QStringLiteral(": ") + DisplayPath(broken);
        if (mended == name)
            ++count.mended;
        else if (mended)
            count.wrong.push_back(line + QStringLiteral(" → ") + *mended);
        else {
            count.missed.push_back(line);
            count.missedNames.push_back(name);
        }
    }
    return count;
}
