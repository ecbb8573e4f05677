// Extended attributes across disks, as `mv` keeps them: a move to another
// file system keeps the user's attributes, the POSIX ACL, the mode and the
// times, and so does its undo; an attribute the other disk cannot hold is
// said in the report while the file still moves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <QTemporaryDir>
#include <QtEndian>
#include <map>

#include "RenamePlan.h"
#include "TransformCommands.h"
#include "UndoApply.h"

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

using Attributes = std::map<QByteArray, QByteArray>;

Attributes AttributesOf(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    Attributes all;
    char names[4096];
    const ssize_t size = ::listxattr(p.constData(), names, sizeof names);
    for (ssize_t at = 0; at < size;) {
        const QByteArray name(names + at);
        at += name.size() + 1;
        char value[65536];
        const ssize_t n = ::getxattr(p.constData(), name.constData(), value, sizeof value);
        all[name] = n < 0 ? QByteArray("(unreadable)") : QByteArray(value, n);
    }
    return all;
}

bool SetAttribute(const QString& path, const char* name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

// An access ACL as the kernel takes it: owner rw, user 1234 r, group r,
// mask r, others none.
QByteArray AccessAcl() {
    struct Entry {
        quint16 tag, perm;
        quint32 id;
    };
    const Entry entries[] = {{0x01, 6, 0xFFFFFFFF},
                             {0x02, 4, 1234},
                             {0x04, 4, 0xFFFFFFFF},
                             {0x10, 4, 0xFFFFFFFF},
                             {0x20, 0, 0xFFFFFFFF}};
    QByteArray acl(4, '\0');
    qToLittleEndian<quint32>(2, acl.data());
    for (const Entry& e : entries) {
        char bytes[8];
        qToLittleEndian<quint16>(e.tag, bytes);
        qToLittleEndian<quint16>(e.perm, bytes + 2);
        qToLittleEndian<quint32>(e.id, bytes + 4);
        acl.append(bytes, 8);
    }
    return acl;
}

struct stat StatOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A folder on tmpfs (/dev/shm) when that is another disk than the test's
// folders and keeps user attributes; else the reason it cannot be had.
std::unique_ptr<QTemporaryDir> OtherDisk(const QString& here, QString* reason) {
    auto other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/morvantix-XXXXXX"));
    if (!other->isValid()) {
        *reason = QStringLiteral("no /dev/shm to be another disk");
        return nullptr;
    }
    if (StatOf(other->path()).st_dev == StatOf(here).st_dev) {
        *reason = QStringLiteral("/dev/shm is on the same disk as the test's folders");
        return nullptr;
    }
    if (!SetAttribute(other->path(), "user.probe", "1")) {
        *reason = QStringLiteral("tmpfs here keeps no user attributes (Linux before 6.6)");
        return nullptr;
    }
    ::removexattr(QFile::encodeName(other->path()).constData(), "user.probe");
    return other;
}

TEST(AttributesAcrossDisks, KeptByTheMoveAndByItsUndo) {
    RenamePlan p({"src/photo.jpg"});
    QString reason;
    const auto other = OtherDisk(p.dir.Path(), &reason);
    if (!other)
        GTEST_SKIP() << reason.toStdString();
    const QString source = p.dir / "src/photo.jpg", moved = other->path() + "/photo.jpg";
    ::chmod(QFile::encodeName(source).constData(), 0640);
    ASSERT_TRUE(SetAttribute(source, "user.comment", U("제주 여행").toUtf8()));
    ASSERT_TRUE(SetAttribute(source, "user.binary", QByteArray("\0\x01\xff", 3)));
    ASSERT_TRUE(SetAttribute(source, "system.posix_acl_access", AccessAcl()));
    p.dir.SetModified("src/photo.jpg", 1204880701);
    const Attributes before = AttributesOf(source);
    ASSERT_EQ(before.size(), 3u);
    const struct stat was = StatOf(source);

    p.prompts.folderAnswers = {other->path()};
    OnUnifyFolder(p.ws);
    ASSERT_EQ(p.Apply().renamed, 1);
    EXPECT_EQ(p.Report(), U("파일 이름을 변경하였습니다."));
    ASSERT_NE(StatOf(moved).st_dev, was.st_dev);
    for (const QString& path : {moved}) {
        EXPECT_EQ(AttributesOf(path), before);
        EXPECT_EQ(StatOf(path).st_mode, was.st_mode);
        EXPECT_EQ(StatOf(path).st_mtim.tv_sec, was.st_mtim.tv_sec);
    }

    p.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_EQ(UndoLastApply(p.ws).undone, 1);
    EXPECT_EQ(p.Report(), U("파일 이름 1개를 원래대로 되돌렸습니다."));
    EXPECT_EQ(AttributesOf(source), before);
    EXPECT_EQ(StatOf(source).st_mode, was.st_mode);
    EXPECT_EQ(StatOf(source).st_mtim.tv_sec, was.st_mtim.tv_sec);
    EXPECT_EQ(p.dir.Read("src/photo.jpg"), "content of src/photo.jpg");
}

// tmpfs holds a value of 8 KiB; ext4 keeps about one block of attributes.
TEST(AttributesAcrossDisks, WhatTheOtherDiskCannotHoldIsSaidAndTheFileStillMoves) {
    TestDir here;
    QString reason;
    const auto other = OtherDisk(here.Path(), &reason);
    if (!other)
        GTEST_SKIP() << reason.toStdString();
    const QString source = other->path() + "/scan.tif";
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scan");
    }
    ASSERT_TRUE(SetAttribute(source, "user.small", "kept"));
    ASSERT_TRUE(SetAttribute(source, "user.big", QByteArray(8192, 'b')));
    const QString target = here.Folder("disk");
    if (SetAttribute(target, "user.big", QByteArray(8192, 'b')))
        GTEST_SKIP() << "the test's disk holds large attributes too";

    TestWorkspace t;
    AddBatch(t.ws, {source});
    t.prompts.folderAnswers = {target};
    OnUnifyFolder(t.ws);
    t.prompts.messageAnswers = {IDOK, IDOK};
    EXPECT_EQ(ApplyRenames(t.ws).renamed, 1);
    const QString moved = target + "/scan.tif";
    EXPECT_EQ(here.Read("disk/scan.tif"), "scan");
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(AttributesOf(moved), Attributes({{"user.small", "kept"}}));
    EXPECT_EQ(t.prompts.messages.back().text,
              QStringLiteral("%1 -> %2 변경 완료, 다만 확장 속성을 옮기지 못했습니다: user.big.\n")
                  .arg(source, moved));
}
}  // namespace
