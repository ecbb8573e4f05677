#include "StepAnswers.h"

#include <QRegularExpression>

#include "FileSystem.h"
#include "MessageName.h"
#include "NameOps.h"
#include "NumberInput.h"
#include "PathPieces.h"
#include "Progress.h"
#include "ToolOps.h"

std::optional<QString> FolderAnswerProblem(FileSystem& fs, const QString& folder) {
    if (folder.isEmpty())
        return QStringLiteral("옮길 폴더가 지정되지 않았습니다.");
    if (!IsWholePath(folder))
        return QStringLiteral("옮길 폴더는 '/'로 시작하는 전체 경로로 지정해 주십시오: %1")
            .arg(MessageName(folder));
    const QString text = FolderText(folder);
    for (const QStringView part : QStringView(text).mid(1).split(kPathSeparator))
        if ((part.isEmpty() && !text.isEmpty()) || part == u"." || part == u"..")
            return QStringLiteral("옮길 폴더의 경로에 빈 부분이나 '.', '..'을 쓸 수 없습니다: %1")
                .arg(MessageName(folder));
    const std::optional<FileStat> st = fs.Stat(text.isEmpty() ? QStringLiteral("/") : text);
    if (!st)
        return QStringLiteral("옮길 폴더를 찾을 수 없습니다: %1").arg(MessageName(folder));
    if (!st->isFolder)
        return QStringLiteral("옮길 곳이 폴더가 아닙니다(심볼릭 링크도 쓸 수 없습니다): %1")
            .arg(MessageName(folder));
    // Moves open every folder on the way without following links: a path
    // through one would fail every row at the apply.
    if (text.isEmpty())
        return std::nullopt;
    if (const QString real = fs.ResolveFolderPart(text); real != text)
        return QStringLiteral(
                   "옮길 폴더의 경로에 심볼릭 링크가 있습니다. 실제 경로를 지정해 "
                   "주십시오: %1")
            .arg(MessageName(real));
    return std::nullopt;
}

QString FolderText(const QString& folder) {
    return folder.endsWith(kPathSeparator) ? folder.chopped(1) : folder;
}

std::optional<QString> StartProblem(std::int64_t start) {
    if (start < 0 || start > kMaxNumber)
        return QStringLiteral("번호의 시작값은 0부터 %1까지입니다.").arg(GroupedCount(kMaxNumber));
    return std::nullopt;
}

std::optional<QString> StepProblem(std::int64_t step) {
    if (step < 1 || step > kMaxNumber)
        return QStringLiteral("번호의 증가값은 1부터 %1까지입니다.").arg(GroupedCount(kMaxNumber));
    return std::nullopt;
}

std::optional<QString> DigitsProblem(std::int64_t digits) {
    if (digits < 1 || digits > kMaxWidth)
        return QStringLiteral("번호의 자리수는 1부터 %1까지입니다.").arg(kMaxWidth);
    return std::nullopt;
}

std::optional<std::int64_t> WholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::variant<NumberingAnswer, QString> ReadNumberingAnswer(const QString& digits,
                                                           const QString& start,
                                                           std::int64_t step) {
    NumberingAnswer answer;
    answer.width = ReadNumber(digits);
    if (answer.width <= 0 || answer.width > kMaxWidth)
        return QStringLiteral("자리수 입력이 잘못되었습니다.");
    bool overflow = false;
    answer.start = ReadNumber(start, &overflow);
    if (answer.start < 1)
        answer.start = 0;
    if (overflow && answer.start > 0)
        return *StartProblem(std::int64_t(kMaxNumber) + 1);
    if (const std::optional<QString> problem = StepProblem(step))
        return *problem;
    answer.step = step;
    return answer;
}

std::optional<QString> PatternProblem(const QString& pattern) {
    return PatternError(QRegularExpression(pattern));
}

std::optional<QString> DateFormatProblem(const QString& field, const QString& format) {
    // Text in single quotes is shown as it is ('' is a quote itself): only
    // what stands outside shows the date.
    static const QRegularExpression quoted(QStringLiteral("'[^']*'?"));
    static const QRegularExpression letters(QStringLiteral("[yMdHhmsz]"));
    QString shown = format;
    shown.remove(quoted);
    if (shown.contains(letters))
        return std::nullopt;
    return QStringLiteral("날짜 형식이 잘못되었습니다: {%1:%2} (예: {찍은날짜:yyyyMMdd_HHmmss})")
        .arg(MessageName(field), MessageName(format));
}
