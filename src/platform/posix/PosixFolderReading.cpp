#include "FileSystem.h"

#include "NativePath.h"
#include "PosixCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderReading::FolderReading(QString folder, int descriptor, std::uint64_t device)
    : m_folder(std::move(folder)), m_descriptor(descriptor), m_device(device) {}

FolderReading::~FolderReading() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// One opening of the folder and its entries read in large blocks: on a
// share, a few round trips for the whole folder.
std::unique_ptr<FolderReading> PosixFileSystem::ReadFolder(const QString& folder) {
    Fd at(OpenFolderWithoutLinks(EncodeNativePath(folder)));
    if (at.get() < 0)
        return nullptr;
    struct statx sx;
    if (::statx(at.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &sx) != 0)
        return nullptr;
    Fd entries(::openat(at.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (entries.get() < 0)
        return nullptr;
    auto reading = std::make_unique<FolderReading>(folder, at.release(), DeviceOf(sx));
    if (!ForEachDirectoryEntry(entries.get(), [&](const char* name, std::uint64_t inode,
                                                  unsigned char) { reading->Set(name, inode); }))
        return nullptr;
    return reading;
}
