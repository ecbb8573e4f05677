#include "NameOps.h"

#include "PathPieces.h"

NameParts SplitName(const QString& name, bool isFolder) {
    const QString extension = PathExtension(name, isFolder);
    return {name.left(name.size() - extension.size()), extension};
}

QString ReplaceAll(const QString& name, const QString& find, const QString& replacement) {
    if (find.isEmpty())
        return name;
    QString result = name;
    return result.replace(find, replacement, Qt::CaseSensitive);
}

QString InsertBeforeExtension(const QString& name, const QString& text, bool isFolder) {
    const NameParts parts = SplitName(name, isFolder);
    return parts.stem + text + parts.extension;
}

std::optional<QString> TypedExtension(const QString& typed) {
    if (typed.isEmpty())
        return std::nullopt;
    return typed.startsWith(u'.') ? typed : u'.' + typed;
}

QString DeleteExtension(const QString& name, bool isFolder) {
    return SplitName(name, isFolder).stem;
}

QString ChangeExtension(const QString& name, const QString& extension, bool isFolder) {
    // The stem read in place: one new text a row.
    const qsizetype dot = ExtensionDotAt(name, isFolder);
    return JoinedExactly(dot < 0 ? QStringView(name) : QStringView(name).left(dot), extension, {});
}

std::optional<QString> FolderNameOf(const QString& folderText) {
    const qsizetype slash = folderText.lastIndexOf(kPathSeparator);
    if (slash < 0)
        return std::nullopt;
    return folderText.mid(slash + 1);
}

std::optional<QString> CheckDeleteRange(int from, int upto, bool fromEnd) {
    if (from == 0 && upto == 0)
        return QString();
    if (from < 0 || upto < 0)
        return QStringLiteral("음수값이나 잘못된 값이 입력되었습니다.");
    if (!fromEnd && upto > 0 && from > upto)
        return QStringLiteral("시작점이 끝점보다 뒤에 있습니다.");
    if (fromEnd && from != 0)
        return QStringLiteral("맨 뒤에서부터 삭제할때는 '~까지'만 필요합니다.");
    return std::nullopt;
}

QString DeleteRange(const QString& stem, int from, int upto, bool fromEnd) {
    const qsizetype length = stem.size();
    if (fromEnd) {
        if (upto <= 0)
            return stem;
        return upto >= length ? QString() : stem.left(length - upto);
    }
    if (from <= 0)
        from = 1;
    if (from > length)
        return stem;
    const qsizetype last = (upto > 0 && upto < length) ? upto : length;
    QString result = stem;
    return result.remove(from - 1, last - from + 1);
}

QString DeleteEnclosed(const QString& stem, QChar start, QChar end) {
    const qsizetype open = stem.indexOf(start);
    if (open < 0)
        return stem;
    const qsizetype close = stem.indexOf(end, open + 1);
    if (close < 0)
        return stem;
    QString result = stem;
    return result.remove(open, close - open + 1);
}

namespace {
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

QString KeepDigits(const QString& stem) {
    QString digits;
    for (QChar c : stem)
        if (IsDigit(c))
            digits.append(c);
    return digits;
}

QString PadDigits(const QString& stem, int width, bool firstRun) {
    qsizetype begin = -1, end = -1;  // the run is [begin, end)
    if (firstRun) {
        for (qsizetype i = 0; i < stem.size(); ++i)
            if (IsDigit(stem[i])) {
                begin = i;
                break;
            }
        if (begin < 0)
            return stem;
        end = begin;
        while (end < stem.size() && IsDigit(stem[end]))
            ++end;
    } else {
        for (qsizetype i = stem.size() - 1; i >= 0; --i)
            if (IsDigit(stem[i])) {
                end = i + 1;
                break;
            }
        if (end < 0)
            return stem;
        begin = end - 1;
        while (begin > 0 && IsDigit(stem[begin - 1]))
            --begin;
    }
    const qsizetype missing = width - (end - begin);
    if (missing <= 0)
        return stem;
    QString result = stem;
    return result.insert(begin, QString(missing, u'0'));
}

QString NumberText(std::int64_t counter, int width) {
    QString text = QString::number(counter);
    if (text.size() < width)
        text.prepend(QString(width - text.size(), u'0'));
    return text;
}

QString ShortenPath(const QString& path) {
    constexpr qsizetype kShown = 35;
    return path.size() > kShown ? path.left(kShown) + QStringLiteral("...") : path;
}
