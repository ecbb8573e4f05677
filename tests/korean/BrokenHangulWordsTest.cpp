// 깨진 한글 이름 고치기 measured on real words: European names from Debian's word
// lists must get no proposal, Korean words broken the three ways must come back.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <functional>
#include <iostream>

#include "BrokenHangul.h"
#include "CodePages.h"
#include "Hanja.h"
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

// Text in a code page, or no value when some character is not in it.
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

}  // namespace
