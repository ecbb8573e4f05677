#include "DroppedPaths.h"

#include <QMimeData>
#include <QUrl>

#include "NativePath.h"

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
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // file:///path or file://localhost/path; other hosts and schemes are not local.
        if (!line.startsWith("file://"))
            continue;
        QByteArray rest = line.mid(7);
        if (rest.startsWith("localhost/"))
            rest = rest.mid(9);
        if (!rest.startsWith('/'))
            continue;
        paths.push_back(DecodeNativePath(QByteArray::fromPercentEncoding(rest)));
    }
    return paths;
}
