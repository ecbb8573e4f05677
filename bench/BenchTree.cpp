/*
 * Creates empty files on disk under a per-process folder in base, starting a new folder every
 * filesPerFolder files, and records each path. The names come from the same functions the
 * in-memory benchmark rows use. The destructor removes the whole tree.
 */
#include "BenchTree.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

QString BenchFileName(int i) {
    static const char* const kWords[] = {"사진", "photo", "문서", "report", "여름휴가", "IMG"};
    // For i = 7 this gives "photo_0000007_v7.txt".
    return QStringLiteral("%1_%2_v%3.%4")
        .arg(QString::fromUtf8(kWords[i % 6]))
        .arg(i, 7, 10, QChar('0'))
        .arg(i % 10)
        .arg(i % 3 == 0   ? "jpg"
             : i % 3 == 1 ? "txt"
                          : "png");
}

QString BenchFolderName(int i) {
    // For i = 123 this gives "폴더012/앨범03".
    return QStringLiteral("폴더%1/앨범%2")
        .arg(i / 10, 3, 10, QChar('0'))
        .arg(i % 10, 2, 10, QChar('0'));
}

BenchTree::BenchTree(const QString& base, int files, int filesPerFolder) {
    m_root = base + QStringLiteral("/morvantix-bench-%1").arg(::getpid());
    QDir().mkpath(m_root);
    m_files.reserve(files);
    QString folder;
    for (int i = 0; i < files; ++i) {
        if (i % filesPerFolder == 0) {
            folder = m_root + u'/' + BenchFolderName(i / filesPerFolder);
            QDir().mkpath(folder);
        }
        const QString path = folder + u'/' + BenchFileName(i);
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        // A failed create is ignored, but the path is still recorded.
        if (fd >= 0)
            ::close(fd);
        m_files.push_back(path);
    }
}

BenchTree::~BenchTree() {
    QDir(m_root).removeRecursively();
}
