#include "FileUri.h"

#include "NativePath.h"

QString LocalPathOfFileUri(QByteArrayView uri) {
    if (!uri.startsWith("file://"))
        return {};
    QByteArrayView rest = uri.sliced(7);
    if (rest.startsWith("localhost/"))
        rest = rest.sliced(9);
    if (!rest.startsWith('/'))
        return {};
    const QByteArray path = QByteArray::fromPercentEncoding(rest.toByteArray());
    if (path.contains('\0'))
        return {};
    return DecodeNativePath(path);
}
