/* A file system that passes every operation through to a folder, waiting a
 * fixed time in each one, as a network share waits a round trip per request.
 * The share benchmarks mount it to see how the applies fare where every trip
 * to the disk is slow. Requests are served on many threads, as a server
 * answers many clients' requests at once: requests that overlap wait
 * side by side.
 *
 *   slow-share FOLDER MOUNTPOINT [fuse options]     unmount: fusermount3 -u MOUNTPOINT
 *   SLOW_SHARE_US: the wait per request in microseconds (1000 when not set).
 *
 * Nothing is cached in the kernel: every name looked up is a request. */
#define FUSE_USE_VERSION 312
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int g_folder = -1;
static unsigned g_wait_us = 1000;

/* The path below the folder: "." for the root. */
static const char* Below(const char* path) {
    return path[1] ? path + 1 : ".";
}

static void Trip(void) {
    if (g_wait_us)
        usleep(g_wait_us);
}

static int Result(int r) {
    return r < 0 ? -errno : 0;
}

static void* Init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
    (void)conn;
    cfg->use_ino = 1;
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    return NULL;
}

static int GetAttr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    (void)fi;
    Trip();
    return Result(fstatat(g_folder, Below(path), st, AT_SYMLINK_NOFOLLOW));
}

static int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                   struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)offset;
    (void)fi;
    (void)flags;
    Trip();
    const int fd = openat(g_folder, Below(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return -errno;
    }
    for (struct dirent* e; (e = readdir(dir)) != NULL;) {
        struct stat st = {0};
        st.st_ino = e->d_ino;
        st.st_mode = DTTOIF(e->d_type);
        if (fill(buffer, e->d_name, &st, 0, 0))
            break;
    }
    closedir(dir);
    return 0;
}

static int Rename(const char* from, const char* to, unsigned int flags) {
    Trip();
    return Result(renameat2(g_folder, Below(from), g_folder, Below(to), flags));
}

static int MakeDir(const char* path, mode_t mode) {
    Trip();
    return Result(mkdirat(g_folder, Below(path), mode));
}

static int Unlink(const char* path) {
    Trip();
    return Result(unlinkat(g_folder, Below(path), 0));
}

static int RemoveDir(const char* path) {
    Trip();
    return Result(unlinkat(g_folder, Below(path), AT_REMOVEDIR));
}

static int Create(const char* path, mode_t mode, struct fuse_file_info* fi) {
    Trip();
    const int fd = openat(g_folder, Below(path), fi->flags | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int Open(const char* path, struct fuse_file_info* fi) {
    Trip();
    const int fd = openat(g_folder, Below(path), (fi->flags & ~O_NOFOLLOW) | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int Read(const char* path, char* buffer, size_t size, off_t offset,
                struct fuse_file_info* fi) {
    (void)path;
    Trip();
    const ssize_t n = pread((int)fi->fh, buffer, size, offset);
    return n < 0 ? -errno : (int)n;
}

static int Write(const char* path, const char* buffer, size_t size, off_t offset,
                 struct fuse_file_info* fi) {
    (void)path;
    Trip();
    const ssize_t n = pwrite((int)fi->fh, buffer, size, offset);
    return n < 0 ? -errno : (int)n;
}

static int Release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int Times(const char* path, const struct timespec times[2], struct fuse_file_info* fi) {
    (void)fi;
    Trip();
    return Result(utimensat(g_folder, Below(path), times, AT_SYMLINK_NOFOLLOW));
}

static int Mode(const char* path, mode_t mode, struct fuse_file_info* fi) {
    (void)fi;
    Trip();
    return Result(fchmodat(g_folder, Below(path), mode, 0));
}

static int Sync(const char* path, int data, struct fuse_file_info* fi) {
    (void)path;
    Trip();
    return Result(data ? fdatasync((int)fi->fh) : fsync((int)fi->fh));
}

static int StatFs(const char* path, struct statvfs* st) {
    (void)path;
    return Result(fstatvfs(g_folder, st));
}

static const struct fuse_operations kOperations = {
    .init = Init,
    .getattr = GetAttr,
    .readdir = ReadDir,
    .rename = Rename,
    .mkdir = MakeDir,
    .unlink = Unlink,
    .rmdir = RemoveDir,
    .create = Create,
    .open = Open,
    .read = Read,
    .write = Write,
    .release = Release,
    .utimens = Times,
    .chmod = Mode,
    .fsync = Sync,
    .statfs = StatFs,
};

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s FOLDER MOUNTPOINT [fuse options]\n", argv[0]);
        return 2;
    }
    g_folder = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_folder < 0) {
        perror(argv[1]);
        return 1;
    }
    const char* wait = getenv("SLOW_SHARE_US");
    if (wait && *wait)
        g_wait_us = (unsigned)strtoul(wait, NULL, 10);
    argv[1] = argv[0];
    struct fuse_args args = FUSE_ARGS_INIT(argc - 1, argv + 1);
    struct fuse_cmdline_opts options;
    if (fuse_parse_cmdline(&args, &options) != 0 || !options.mountpoint) {
        fprintf(stderr, "usage: %s FOLDER MOUNTPOINT [fuse options]\n", argv[0]);
        return 2;
    }
    struct fuse* fuse = fuse_new(&args, &kOperations, sizeof kOperations, NULL);
    if (!fuse || fuse_mount(fuse, options.mountpoint) != 0)
        return 1;
    fuse_set_signal_handlers(fuse_get_session(fuse));
    if (fuse_daemonize(options.foreground) != 0)
        return 1;
    /* As many requests at once as a server's clients send. */
    struct fuse_loop_config* loop = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(loop, 64);
    fuse_loop_cfg_set_idle_threads(loop, 64);
    const int status = fuse_loop_mt(fuse, loop);
    fuse_loop_cfg_destroy(loop);
    fuse_remove_signal_handlers(fuse_get_session(fuse));
    fuse_unmount(fuse);
    fuse_destroy(fuse);
    free(options.mountpoint);
    fuse_opt_free_args(&args);
    return status ? 1 : 0;
}
