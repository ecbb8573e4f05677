#pragma once

#include <QByteArrayView>
#include <QString>

// The local path a file URI names, byte for byte: "file:///p" or
// "file://localhost/p", percent-escapes decoded to the bytes they stand for
// (a name that is not UTF-8 keeps them; see NativePath.h). Empty for another
// scheme or host, a relative path, and an escape that makes a NUL.
QString LocalPathOfFileUri(QByteArrayView uri);
