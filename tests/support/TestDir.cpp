#include "TestDir.h"

#ifdef _WIN32
#include <QDateTime>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TestDir::TestDir() : m_path(QFileInfo(m_dir.path()).canonicalFilePath()) {
    EXPECT_TRUE(m_dir.isValid());
}

QString TestDir::Folder(const QString& relative) {
    QDir().mkpath(*this / relative);
    return *this / relative;
}

QString TestDir::File(const QString& relative, const QByteArray& content) {
    const QString path = *this / relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
}

QString TestDir::SizedFile(const QString& relative, std::uint64_t size) {
    const QString path = File(relative, {});
#ifdef _WIN32
    EXPECT_TRUE(QFile::resize(path, qint64(size))) << path.toStdString();
#else
    EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), static_cast<off_t>(size)), 0);
#endif
    return path;
}

void TestDir::SetModified(const QString& relative, std::int64_t seconds) {
#ifdef _WIN32
    QFile file(*this / relative);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
                file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                                 QFileDevice::FileModificationTime))
        << relative.toStdString();
#else
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(*this / relative).constData(), times,
                          AT_SYMLINK_NOFOLLOW),
              0);
#endif
}

bool TestDir::Exists(const QString& relative) const {
#ifdef _WIN32
    const QFileInfo info(*this / relative);
    return info.exists() || info.isSymLink();
#else
    struct stat st;
    return ::lstat(QFile::encodeName(*this / relative).constData(), &st) == 0;
#endif
}

bool TestDir::Lists(const QString& relative) const {
    const QFileInfo info(*this / relative);
    return info.dir()
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .contains(info.fileName());
}

QByteArray TestDir::Read(const QString& relative) const {
    QFile file(*this / relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::map<QString, QByteArray> TestDir::Snapshot() const {
    std::map<QString, QByteArray> files;
    QDirIterator it(m_path, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(m_path).relativeFilePath(path)] = Read(QDir(m_path).relativeFilePath(path));
    }
    return files;
}

std::map<QString, QByteArray> AfterMoves(std::map<QString, QByteArray> before,
                                         const std::vector<std::pair<QString, QString>>& moves) {
    // Every source taken out before any target is put in: a move may free
    // another's target.
    std::vector<QByteArray> contents;
    for (const auto& [from, to] : moves) {
        const auto it = before.find(from);
        contents.push_back(it == before.end() ? QByteArray("(missing before)") : it->second);
        if (it != before.end())
            before.erase(it);
    }
    for (size_t i = 0; i < moves.size(); ++i)
        before[moves[i].second] = contents[i];
    return before;
}
