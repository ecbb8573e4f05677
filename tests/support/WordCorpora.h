#pragma once

// Debian's word lists as file names, for measuring 깨진 한글 이름 고치기: names
// that are not Korean, in the code pages they come from (which must get no
// proposal), and Korean names broken the three ways (which must come back).
// Shared by the tests (a few hundred names a list) and the benchmark (all).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The words on a line of a list (with its index from 0).
using WordsOfLine = std::function<QStringList(const QString& line, long index)>;

struct WordList {
    const char* what;
    const char* path;
    const char* package;
    const char* fileCodePage;  // nullptr: UTF-8
    WordsOfLine wordOf;
    bool fedTables;  // the syllable tables learned from it: only its held-out lines
    std::function<bool(const QString&)> wanted;
};

// A corpus of names that are not Korean: a list and the code page its names
// come in.
struct ForeignCorpus {
    WordList list;
    const char* codePage;
};

std::vector<ForeignCorpus> EuropeanCorpora();     // /usr/share/dict, in CP1252
std::vector<ForeignCorpus> OtherScriptCorpora();  // Chinese, Japanese, Cyrillic, Central Europe
std::vector<WordList> KoreanLists();              // hunspell-ko and libhangul-data, held out

// Up to `count` different words of the list, spread evenly over the half of
// its lines the weights were not tuned on (or, with `tuning`, the other).
QStringList SampleWords(const WordList& list, int count, bool tuning = false);

// The shapes names take: one word alone with the usual numbers and extensions,
// or names of one to three words.
enum class NameKind { SingleWords, OneToThreeWords };
QStringList FileNames(const QStringList& words, NameKind kind);

// How a name written in a code page reaches us: its raw bytes, or those bytes
// read as Latin-1 or as CP437 and saved again; or as written, where the code
// page is the one the name is read in too.
struct Breakage {
    const char* what;
    QString (*name)(const QByteArray& bytes, const char* codePage);
};
extern const Breakage kBroken[3];     // raw, read as Latin-1, read as CP437
extern const Breakage kAsWritten[2];  // as written, raw

std::optional<QByteArray> EncodeStrictly(const char* codePage, const QString& text);
QString DecodeFrom(const char* codePage, const QByteArray& bytes);

// Names that are not Korean, broken one way, through MendBrokenHangul.
struct ForeignCount {
    int tried = 0;
    QStringList proposals;      // "name: broken → proposal"
    QStringList proposedNames;  // the names alone
};
ForeignCount CountProposals(const QStringList& names, const char* codePage,
                            const Breakage& breakage);

// Korean names written in CP949 and broken one way, through MendBrokenHangul.
struct KoreanCount {
    int tried = 0;
    int mended = 0;
    QStringList wrong;        // "name: broken → proposal"
    QStringList missed;       // "name: broken"
    QStringList missedNames;  // the names alone
    double Rate() const { return tried ? 100.0 * mended / tried : 0; }
};
KoreanCount CountMended(const QStringList& names, const Breakage& breakage);
