#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

class FileSystem;

// The one check of each kind of answer a name command is given, whichever
// door it came through: its dialog, a preset replayed without the dialog, or
// an option of the command line. The handlers call these themselves, so an
// answer that never saw a dialog is checked all the same; the command line
// calls them again while reading its options, to refuse a wrong one as a
// usage error before anything is added. Each gives the Korean message, or
// nothing when the answer can be used.

// A folder every row is to stand in ("경로 통일하기"): a whole path from the
// root to a folder that exists now, without "." or ".." parts and without a
// symbolic link on the way (moves follow none). The root itself is "/".
std::optional<QString> FolderAnswerProblem(FileSystem& fs, const QString& folder);
// The folder text rows get for a good answer: no separator at its end, so
// the root becomes the empty text and joining it with a name gives "/name".
QString FolderText(const QString& folder);

// The numbers of a numbering ("번호 붙이기" and {번호} of "정보로 이름 짓기").
// The start counts from 0, the step is at least 1, and neither may pass
// kMaxNumber, so that no counter over any list can overflow; the digits are
// 1 to kMaxWidth (NameOps.h).
inline constexpr std::int64_t kMaxNumber = 2147483647;
std::optional<QString> StartProblem(std::int64_t start);
std::optional<QString> StepProblem(std::int64_t step);
std::optional<QString> DigitsProblem(std::int64_t digits);

// A number written out whole: optional blanks, an optional sign, decimal
// digits and nothing else. No value for anything else, or beyond 64 bits.
std::optional<std::int64_t> WholeNumber(const QString& text);

// "번호 붙이기"'s dialog answers, read as the dialog has always read them (a
// typed number as _wtoi reads it: no leading number is 0; a start below 1 is
// 0), with a step that only a preset or the command line gives. A number that
// does not fit is refused, not cut down.
struct NumberingAnswer {
    int width = 1;
    std::int64_t start = 0;
    std::int64_t step = 1;
};
std::variant<NumberingAnswer, QString> ReadNumberingAnswer(const QString& digits,
                                                           const QString& start, std::int64_t step);

// A regular expression for "정규식 바꾸기": it compiles. (An empty one is
// no error: the command then changes nothing.)
std::optional<QString> PatternProblem(const QString& pattern);

// The format of a date field ({찍은날짜:yyyyMMdd}): it shows some part of a
// date or time outside its quoted literal text.
std::optional<QString> DateFormatProblem(const QString& field, const QString& format);
