#include "PathPieces.h"

#include <algorithm>

qsizetype ExtensionDotAt(QStringView text, bool isFolder) {
    if (isFolder)
        return -1;
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot > text.lastIndexOf(kPathSeparator) ? dot : -1;
}

QString PathFolder(const QString& text) {
    const qsizetype slash = text.lastIndexOf(kPathSeparator);
    return slash < 0 ? QString() : text.left(slash);
}

QString PathStem(const QString& text, bool wholeName) {
    const qsizetype start = text.lastIndexOf(kPathSeparator) + 1;
    if (wholeName)
        return start == 0 ? text : text.mid(start);
    const qsizetype dot = ExtensionDotAt(text, false);
    return dot < 0 ? text.mid(start) : text.mid(start, dot - start);
}

QString PathExtension(const QString& text, bool isFolder) {
    const qsizetype dot = ExtensionDotAt(text, isFolder);
    return dot < 0 ? QString() : text.mid(dot);
}

QString JoinPath(const QString& folder, const QString& name) {
    const QChar separator = kPathSeparator;
    return JoinedExactly(folder, QStringView(&separator, 1), name);
}

QString JoinedExactly(QStringView first, QStringView second, QStringView third) {
    QString joined(first.size() + second.size() + third.size(), Qt::Uninitialized);
    QChar* out = joined.data();
    for (const QStringView part : {first, second, third}) {
        std::copy(part.begin(), part.end(), out);
        out += part.size();
    }
    return joined;
}
