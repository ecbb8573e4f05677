#include "WindowsFileSystem.h"

#include <cerrno>
#include <vector>

#include "WindowsCalls.h"

// No folder is read ahead of its moves on Windows: a reading has nothing to
// hold open (moves go by path), and each move checks its item itself.
FolderReading::FolderReading(QString folder, int descriptor, std::uint64_t device)
    : m_folder(std::move(folder)), m_descriptor(descriptor), m_device(device) {}

FolderReading::~FolderReading() = default;

std::optional<FileStat> WindowsFileSystem::Stat(const QString& path) {
    Handle item(OpenItem(path, FILE_READ_ATTRIBUTES));
    FileStat st;
    if (!item.valid() || !StatOfHandle(item.get(), &st))
        return std::nullopt;
    return st;
}

bool WindowsFileSystem::ListFolder(
    const QString& folder, const std::function<void(const QString&, const FileStat&)>& visit) {
    // Wine opens the folder a Linux link leads to even when asked not to;
    // its attributes still show the link as a reparse point.
    const std::wstring wide = WidePath(folder);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    Handle at(OpenItem(folder, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES));
    FileStat self;
    bool reparse = false;
    if (!at.valid() || !StatOfHandle(at.get(), &self, &reparse) || reparse || !self.isFolder)
        return false;
    // The listing gives the 64-bit file ID. Where the volume numbers items
    // with 128 bits (ReFS; the folder's own ID shows it) each item is looked
    // at, so that its identity is the one every later check finds.
    FILE_ID_INFO folderId;
    bool wideIds = false;
    if (::GetFileInformationByHandleEx(at.get(), FileIdInfo, &folderId, sizeof folderId))
        for (int i = 8; i < 16; ++i)
            wideIds |= folderId.FileId.Identifier[i] != 0;

    std::vector<unsigned char> block(64 * 1024);
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!::GetFileInformationByHandleEx(at.get(), kind, block.data(), DWORD(block.size())))
            return ::GetLastError() == ERROR_NO_MORE_FILES;
        kind = FileIdBothDirectoryInfo;
        for (size_t offset = 0;;) {
            const auto* entry =
                reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(block.data() + offset);
            const QString name = FromWide(entry->FileName, entry->FileNameLength / 2);
            if (name != u"." && name != u"..") {
                FileStat st;
                const bool reparsePoint = entry->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
                if (wideIds || entry->FileId.QuadPart == 0 || entry->FileId.QuadPart == -1) {
                    if (const std::optional<FileStat> looked = Stat(folder + u'/' + name))
                        visit(name, *looked);
                } else {
                    st.isFolder =
                        (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !reparsePoint;
                    st.size = st.isFolder ? 0 : std::uint64_t(entry->EndOfFile.QuadPart);
                    st.modified = NanosecondsOf(entry->LastWriteTime);
                    st.created = BirthOf(st.isFolder, entry->CreationTime, entry->LastWriteTime);
                    st.device = self.device;
                    st.inode = std::uint64_t(entry->FileId.QuadPart);
                    visit(name, st);
                }
            }
            if (entry->NextEntryOffset == 0)
                break;
            offset += entry->NextEntryOffset;
        }
    }
}

QString WindowsFileSystem::ResolveFolderPart(const QString& path) {
    const qsizetype cut = LastSlashAt(path);
    if (cut < 0 || cut == path.size() - 1)
        return path;
    const QStringView name = QStringView(path).mid(cut + 1);
    const bool dots = name == u"." || name == u"..";
    // A dot names a folder by way of its parent: the whole path is that folder.
    const std::wstring wide = WidePath(dots ? QStringView(path) : QStringView(path).left(cut));
    Handle folder(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid())
        return path;
    std::vector<wchar_t> final(32768);
    const DWORD length = ::GetFinalPathNameByHandleW(
        folder.get(), final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= final.size())
        return path;
    QString resolved = FromWindowsPath(final.data(), length);
    if (dots)
        return resolved;
    if (!resolved.endsWith(u'/'))
        resolved += u'/';
    return resolved + name.toString();
}

FileSystem& SystemFileSystem() {
    static WindowsFileSystem fileSystem;
    return fileSystem;
}

int FileSystem::MakeFolder(const QString& path) {
    const std::wstring wide = WidePath(path);
    return ::CreateDirectoryW(wide.c_str(), nullptr) ? 0 : LastErrno();
}

int FileSystem::RemoveEmptyFolder(const QString& path, const FileIdentity& identity) {
    const std::optional<FileStat> st = Stat(path);
    if (!st)
        return ENOENT;
    if (!st->isFolder || !st->Holds(identity))
        return kChangedSinceAdded;
    const std::wstring wide = WidePath(path);
    return ::RemoveDirectoryW(wide.c_str()) ? 0 : LastErrno();
}
