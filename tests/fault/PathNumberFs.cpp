// A share that numbers items by path and keeps no birth time, as sshfs and
// other FUSE file systems do: every operation passes through to a folder
// (the server's disk), and an item's number is the one libfuse gave its path.
// What another program does on the server keeps the path's number: a file
// made again under a name, or another file moved into it, shows the listed
// file's number.
//   path-number-fs FOLDER MOUNTPOINT [remake NAME | replace NAME OTHER]
// runs in the foreground until the mount point is unmounted. It has no hard
// links and no rename flags: a move that must not replace is checked, then made. With an action,
// the server does it once, just before the first journal (a file whose name
// ends in ".journal") is made through the share: after adding, before any move.
#define FUSE_USE_VERSION 26
#include <fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace {
int g_folder = -1;
std::string g_action, g_name, g_other;

const char* Below(const char* path) {
    return path[1] ? path + 1 : ".";
}

int Result(int r) {
    return r < 0 ? -errno : 0;
}

// The other program on the server, once.
void ActOnce() {
    if (g_action.empty())
        return;
    if (g_action == "remake") {
        ::unlinkat(g_folder, g_name.c_str(), 0);
        const int fd = ::openat(g_folder, g_name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            (void)!::write(fd, "made again", 10);
            ::close(fd);
        }
    } else if (g_action == "replace") {
        ::renameat(g_folder, g_other.c_str(), g_folder, g_name.c_str());
    }
    g_action.clear();
}

int GetAttr(const char* path, struct stat* st) {
    return Result(::fstatat(g_folder, Below(path), st, AT_SYMLINK_NOFOLLOW));
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*) {
    const int fd = ::openat(g_folder, Below(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return -errno;
    }
    // No attributes: libfuse gives no number here, and the kernel asks for each.
    for (const dirent* e; (e = ::readdir(dir)) != nullptr;)
        if (fill(buffer, e->d_name, nullptr, 0))
            break;
    ::closedir(dir);
    return 0;
}

int MakeFolder(const char* path, mode_t mode) {
    return Result(::mkdirat(g_folder, Below(path), mode));
}
int RemoveFolder(const char* path) {
    return Result(::unlinkat(g_folder, Below(path), AT_REMOVEDIR));
}
int Unlink(const char* path) {
    return Result(::unlinkat(g_folder, Below(path), 0));
}
int Rename(const char* from, const char* to) {
    return Result(::renameat(g_folder, Below(from), g_folder, Below(to)));
}
int Chmod(const char* path, mode_t mode) {
    return Result(::fchmodat(g_folder, Below(path), mode, 0));
}
int Times(const char* path, const struct timespec times[2]) {
    return Result(::utimensat(g_folder, Below(path), times, AT_SYMLINK_NOFOLLOW));
}
int Truncate(const char* path, off_t size) {
    const int fd = ::openat(g_folder, Below(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    const int r = Result(::ftruncate(fd, size));
    ::close(fd);
    return r;
}

int Create(const char* path, mode_t mode, fuse_file_info* info) {
    const size_t length = std::strlen(path);
    if (length > 8 && std::strcmp(path + length - 8, ".journal") == 0)
        ActOnce();
    const int fd = ::openat(g_folder, Below(path), info->flags | O_CLOEXEC, mode);
    if (fd < 0)
        return -errno;
    info->fh = fd;
    return 0;
}
int Open(const char* path, fuse_file_info* info) {
    const int fd = ::openat(g_folder, Below(path), info->flags | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    info->fh = fd;
    return 0;
}
int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
    const ssize_t n = ::pread(int(info->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}
int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* info) {
    const ssize_t n = ::pwrite(int(info->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}
int FileTruncate(const char*, off_t size, fuse_file_info* info) {
    return Result(::ftruncate(int(info->fh), size));
}
int Sync(const char*, int, fuse_file_info* info) {
    return Result(::fsync(int(info->fh)));
}
int Release(const char*, fuse_file_info* info) {
    ::close(int(info->fh));
    return 0;
}
int StatFs(const char*, struct statvfs* st) {
    return Result(::fstatvfs(g_folder, st));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its file system along
    g_folder = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_folder < 0)
        return 1;
    if (argc >= 5 && std::strcmp(argv[3], "remake") == 0) {
        g_action = argv[3];
        g_name = argv[4];
    } else if (argc >= 6 && std::strcmp(argv[3], "replace") == 0) {
        g_action = argv[3];
        g_name = argv[4];
        g_other = argv[5];
    }
    ::umask(0);
    fuse_operations ops{};
    ops.getattr = GetAttr;
    ops.readdir = ReadDir;
    ops.mkdir = MakeFolder;
    ops.rmdir = RemoveFolder;
    ops.unlink = Unlink;
    ops.rename = Rename;
    ops.chmod = Chmod;
    ops.utimens = Times;
    ops.truncate = Truncate;
    ops.create = Create;
    ops.open = Open;
    ops.read = Read;
    ops.write = Write;
    ops.ftruncate = FileTruncate;
    ops.fsync = Sync;
    ops.release = Release;
    ops.statfs = StatFs;
    // Numbers by path that outlive the kernel's interest in them, as a
    // share's; nothing cached, so each look asks the server.
    char program[] = "path-number-fs", foreground[] = "-f", single[] = "-s", options[] = "-o",
         values[] = "noforget,attr_timeout=0,entry_timeout=0,negative_timeout=0";
    char* args[] = {program, foreground, single, options, values, argv[2], nullptr};
    return fuse_main(6, args, &ops, nullptr);
}
