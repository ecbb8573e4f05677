/*
 * Parses the raw text/uri-list bytes line by line and keeps the paths LocalPathOfFileUri yields;
 * only when that list is empty does it fall back to QUrl's local files.
 */
#include "DroppedPaths.h"

#include <QMimeData>
#include <QUrl>

#include "FileUri.h"

QStringList DroppedPaths(const QMimeData& data) {
    QStringList paths;
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    if (list.isEmpty()) {
        for (const QUrl& url : data.urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile());
        return paths;
    }
    for (QByteArray line : list.split('\n')) {
        // Trimming also drops the \r of the CRLF line ends that URI lists use.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Other hosts and schemes are not local.
        const QString path = LocalPathOfFileUri(line);
        if (!path.isEmpty())
            paths.push_back(path);
    }
    return paths;
}
