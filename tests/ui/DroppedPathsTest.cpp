/*
 * Checks that only local file URIs are taken from a uri-list, skipping comments, other schemes and
 * other hosts, and that percent escapes become native paths.
 */
#include <gtest/gtest.h>

#include <QMimeData>

#include "DroppedPaths.h"
#include "NativePath.h"

namespace {

TEST(DroppedPaths, LocalFilesKeepTheirExactBytes) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 "# a comment\r\n"
                 "file:///tmp/x%FF.txt\r\n"
                 "file://localhost/a%20b\r\n"
                 "file:///tmp/%ED%95%9C.txt\r\n"
                 "http://example.com/c\r\n"
                 "file://otherhost/d\r\n");
    // localhost counts as local; %FF is no UTF-8, so that path goes through DecodeNativePath and
    // encodes back to the same byte.
    EXPECT_EQ(DroppedPaths(data),
              QStringList({DecodeNativePath("/tmp/x\xff.txt"), QStringLiteral("/a b"),
                           QString::fromUtf8("/tmp/한.txt")}));
    EXPECT_EQ(EncodeNativePath(DroppedPaths(data).front()), QByteArray("/tmp/x\xff.txt"));
}

}  // namespace
