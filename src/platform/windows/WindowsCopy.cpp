#include "WindowsFileSystem.h"

#include <QRandomGenerator>
#include <cerrno>

#include "WindowsCalls.h"

// A move to another volume: the file copied beside its target under a
// unique name, made durable, given its name without replacing anything, and
// only then the source removed. CopyFileExW keeps what Explorer keeps (the
// data, attributes, times, alternate streams); the copy takes the
// permissions of the folder it lands in, as a move across volumes does in
// Explorer, so nothing is listed as not kept.
int WindowsFileSystem::CopyAcrossVolumes(const QString& from, const QString& to, MoveNotes* notes) {
    const qsizetype cut = LastSlashAt(to);
    const QString temporary =
        to.left(cut + 1) + QStringLiteral(".morvantix-copy-%1")
                               .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
    const std::wstring wideFrom = WidePath(from), wideTemporary = WidePath(temporary),
                       wideTo = WidePath(to);
    if (!::CopyFileExW(wideFrom.c_str(), wideTemporary.c_str(), nullptr, nullptr, nullptr,
                       COPY_FILE_FAIL_IF_EXISTS))
        return LastErrno();
    auto fail = [&](int error) {
        ::DeleteFileW(wideTemporary.c_str());
        return error;
    };
    FileStat copied;
    {
        Handle copy(::CreateFileW(wideTemporary.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!copy.valid())
            return fail(LastErrno());
        if (!::FlushFileBuffers(copy.get()) || !StatOfHandle(copy.get(), &copied))
            return fail(LastErrno());
    }
    if (const int error = MoveFileNoReplace(temporary, to))
        return fail(error);
    // The copy is whole under its new name; only now does the source go,
    // once the caller knows which item the copy is.
    if (notes) {
        notes->item = copied.Identity();
        if (notes->copyMade && !notes->copyMade(notes->item)) {
            ::DeleteFileW(wideTo.c_str());
            return ECANCELED;
        }
    }
    if (!::DeleteFileW(wideFrom.c_str())) {
        const int error = LastErrno();
        ::DeleteFileW(wideTo.c_str());
        return error;
    }
    return 0;
}
