#include "Romanize.h"

#include <cstring>
#include <string_view>

#include "SoundChanges.h"

namespace {

using namespace jamo;

constexpr const char* kInitials[] = {"g",  "kk", "n", "d",  "tt", "r", "m", "b", "pp", "s",
                                     "ss", "",   "j", "jj", "ch", "k", "t", "p", "h"};
constexpr const char* kMedials[] = {"a",  "ae", "ya", "yae", "eo", "e",  "yeo",
                                    "ye", "o",  "wa", "wae", "oe", "yo", "u",
                                    "wo", "we", "wi", "yu",  "eu", "ui", "i"};

const char* FinalLetters(int final) {
    switch (final) {
        case FG:
            return "k";
        case FN:
            return "n";
        case FD:
            return "t";
        case FL:
            return "l";
        case FM:
            return "m";
        case FB:
            return "p";
        case FNG:
            return "ng";
        default:
            return "";
    }
}

// The spellings families have long used for the most common surnames.
struct Surname {
    char16_t syllable;
    const char* spelling;
};
constexpr Surname kSurnames[] = {
    {u'김', "Kim"},   {u'이', "Lee"},  {u'박', "Park"}, {u'최', "Choi"},  {u'정', "Jung"},
    {u'강', "Kang"},  {u'조', "Cho"},  {u'윤', "Yoon"}, {u'장', "Jang"},  {u'임', "Lim"},
    {u'한', "Han"},   {u'오', "Oh"},   {u'서', "Seo"},  {u'신', "Shin"},  {u'권', "Kwon"},
    {u'황', "Hwang"}, {u'안', "Ahn"},  {u'송', "Song"}, {u'류', "Ryu"},   {u'유', "Yoo"},
    {u'전', "Jeon"},  {u'홍', "Hong"}, {u'고', "Ko"},   {u'문', "Moon"},  {u'양', "Yang"},
    {u'손', "Son"},   {u'배', "Bae"},  {u'백', "Baek"}, {u'허', "Heo"},   {u'노', "Noh"},
    {u'심', "Shim"},  {u'하', "Ha"},   {u'곽', "Kwak"}, {u'성', "Sung"},  {u'차', "Cha"},
    {u'주', "Joo"},   {u'우', "Woo"},  {u'구', "Koo"},  {u'민', "Min"},   {u'진', "Jin"},
    {u'지', "Ji"},    {u'엄', "Um"},   {u'채', "Chae"}, {u'원', "Won"},   {u'천', "Cheon"},
    {u'방', "Bang"},  {u'공', "Kong"}, {u'현', "Hyun"}, {u'변', "Byun"},  {u'염', "Yeom"},
    {u'여', "Yeo"},   {u'추', "Choo"}, {u'도', "Do"},   {u'석', "Seok"},  {u'선', "Sun"},
    {u'설', "Seol"},  {u'마', "Ma"},   {u'길', "Gil"},  {u'연', "Yeon"},  {u'표', "Pyo"},
    {u'명', "Myung"}, {u'기', "Ki"},   {u'반', "Ban"},  {u'왕', "Wang"},  {u'금', "Keum"},
    {u'옥', "Ok"},    {u'육', "Yook"}, {u'인', "In"},   {u'맹', "Maeng"}, {u'제', "Je"},
    {u'모', "Mo"},    {u'남', "Nam"},  {u'탁', "Tak"},  {u'국', "Kook"},  {u'어', "Eo"},
};

const char* SurnameSpelling(char16_t syllable) {
    for (const Surname& s : kSurnames)
        if (s.syllable == syllable)
            return s.spelling;
    return nullptr;
}

bool IsVowelLetter(char c) {
    return std::string_view("aeiouwy").find(c) != std::string_view::npos;
}

// Where the rules allow a hyphen: where the letters could be split into
// syllables another way (중앙 jung-ang, 반구대 ban-gudae, 세운 se-un).
bool Ambiguous(std::string_view before, std::string_view after) {
    if (before.empty() || after.empty())
        return false;
    const char last = before.back(), first = after.front();
    if (last == 'n' && first == 'g')
        return true;
    if (!IsVowelLetter(first))
        return false;
    if (!IsVowelLetter(last))
        return true;  // a final before a vowel reads as the next initial
    const char pair[] = {last, first, 0};
    for (const char* digraph : {"ae", "eo", "eu", "oe", "ui"})
        if (std::string_view(digraph) == pair)
            return true;
    return false;
}

// The letters of each syllable, built in place: a million names make
// several million syllables.
void AppendSyllables(QString& out, const SoundedWord& syllables, bool hyphens) {
    char previous[12] = "";
    int previousFinal = None;
    for (const Syllable& s : syllables) {
        char letters[12];
        std::size_t length = 0;
        auto add = [&](const char* part) {
            while (*part)
                letters[length++] = *part++;
        };
        add(s.initial == R && previousFinal == FL ? "l" : kInitials[s.initial]);
        add(kMedials[s.medial]);
        add(FinalLetters(s.final));
        letters[length] = 0;
        if (hyphens && Ambiguous(previous, std::string_view(letters, length)))
            out += u'-';
        out += QLatin1String(letters, qsizetype(length));
        std::memcpy(previous, letters, length + 1);
        previousFinal = s.final;
    }
}

void CapitalizeFrom(QString& out, qsizetype from) {
    if (from < out.size())
        out[from] = out[from].toUpper();
}

}  // namespace

QString Romanize(const QString& text, const RomanizeOptions& options, DictionarySource dictionary) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && !IsHangulSyllable(text[i].unicode()))
        ++i;
    if (i == n)
        return text;  // nothing in Hangul

    QString out = text.left(i);
    out.reserve(n * 3);
    bool firstWord = true;
    while (i < n) {
        if (!IsHangulSyllable(text[i].unicode())) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < n && IsHangulSyllable(text[end].unicode()))
            ++end;
        const QStringView word = QStringView(text).mid(i, end - i);
        // A word starts where no letter or digit stands before it.
        // Raw bytes count as letters: they are mostly letters of a legacy code page.
        const bool wordStart =
            i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1].isSurrogate());
        const qsizetype start = out.size();
        const char* surname = options.surnames && firstWord && word.size() <= 4
                                  ? SurnameSpelling(word[0].unicode())
                                  : nullptr;
        if (surname) {
            out += QLatin1String(surname);
            if (word.size() > 1) {
                out += u' ';
                const qsizetype given = out.size();
                AppendSyllables(out, SyllablesAlone(word.mid(1)), options.hyphens);
                if (options.capitalize)
                    CapitalizeFrom(out, given);
            }
        } else {
            AppendSyllables(out, SoundOut(word, dictionary), options.hyphens);
        }
        if (wordStart && options.capitalize)
            CapitalizeFrom(out, start);
        else if (surname && !options.capitalize)
            out[start] = out[start].toLower();
        firstWord = false;
        i = end;
    }
    return out;
}
