#include "DiskChanges.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#include <QFile>
#include <cstdio>
#endif

#ifdef _WIN32
namespace {
std::wstring Wide(const QString& path) {
    return QString(path).replace(u'/', u'\\').toStdWString();
}
}  // namespace

bool RenameOver(const QString& from, const QString& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool HardLink(const QString& existing, const QString& link) {
    return CreateHardLinkW(Wide(link).c_str(), Wide(existing).c_str(), nullptr) != 0;
}
#else
bool RenameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool HardLink(const QString& existing, const QString& link) {
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) ==
           0;
}
#endif
