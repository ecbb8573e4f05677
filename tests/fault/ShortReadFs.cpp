// A file system of one file that promises more than it gives, as a file cut
// short by another program or a share whose reads come up short: the file
// NAME says it holds all of the source file's bytes, but reading gives only
// the first DELIVERED of them.
//   short-read-fs SOURCE DELIVERED NAME MOUNTPOINT
// runs in the foreground until the mount point is unmounted.
#define FUSE_USE_VERSION 26
#include <fuse.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {
std::string g_bytes;
size_t g_delivered = 0;
std::string g_path;  // "/NAME"

int GetAttr(const char* path, struct stat* st) {
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (path != g_path)
        return -ENOENT;
    st->st_mode = S_IFREG | 0644;
    st->st_nlink = 1;
    st->st_size = off_t(g_bytes.size());
    return 0;
}

int Open(const char* path, fuse_file_info* info) {
    if (path != g_path)
        return -ENOENT;
    info->keep_cache = 0;
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    if (offset < 0 || size_t(offset) >= g_delivered)
        return 0;
    const size_t n = std::min(size, g_delivered - size_t(offset));
    std::memcpy(buffer, g_bytes.data() + offset, n);
    return int(n);
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*) {
    fill(buffer, ".", nullptr, 0);
    fill(buffer, "..", nullptr, 0);
    fill(buffer, g_path.c_str() + 1, nullptr, 0);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its file system along
    std::ifstream in(argv[1], std::ios::binary);
    g_bytes.assign(std::istreambuf_iterator<char>(in), {});
    g_delivered = std::strtoull(argv[2], nullptr, 10);
    g_path = std::string("/") + argv[3];
    fuse_operations ops{};
    ops.getattr = GetAttr;
    ops.open = Open;
    ops.read = Read;
    ops.readdir = ReadDir;
    char program[] = "short-read-fs", foreground[] = "-f", single[] = "-s";
    char* args[] = {program, foreground, single, argv[4], nullptr};
    return fuse_main(4, args, &ops, nullptr);
}
