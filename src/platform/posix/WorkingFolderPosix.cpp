#include "WorkingFolder.h"

#include <unistd.h>
#include <cerrno>

#include "NativePath.h"

QString WorkingFolder() {
    QByteArray buffer(4096, '\0');
    while (!::getcwd(buffer.data(), static_cast<size_t>(buffer.size()))) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return DecodeNativePath(QByteArrayView(buffer.constData()));
}
