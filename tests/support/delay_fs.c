// A passthrough file system for tests and benchmarks of folders reached over
// a network: every operation on the mount waits a fixed latency before it is
// made on the backing folder, as a round trip to a server would.
//
//   kvl_delay_fs [--latency-us=N] [--counts=FILE] BACKING MOUNTPOINT [fuse options]
//
// The kernel caches nothing of it: entry, attribute and negative timeouts are
// 0, so every lookup, every attribute read and every lookup of a missing name
// is a request of its own. Many requests are served at once (give "-o
// max_threads=N" above libfuse's default of 10). Unlike NFS, the kernel
// looks up names it has not seen before one at a time per folder: parallel
// directory operations are asked for, but libfuse 3.14 does not pass them on
// (its answer to the kernel's INIT lacks FUSE_PARALLEL_DIROPS). Names known
// to the kernel are looked up again in parallel. A rename with flags
// (no-replace, exchange) is refused with EINVAL, as by file systems that do
// not know them.
//
// Each request of the kernel is counted under the name of the operation
// that serves it (a lookup of a name under "getattr", as libfuse serves it).
// On SIGUSR1 the counts so far are written to the counts file: one "name
// count" line each, then "total N", "peak P" (the most operations that waited
// their round trip at once), "move-peak M" (the most renames, links and
// unlinks that waited at once since the counts were written before) and
// "generation G", written to a temporary name and renamed over it.
#define FUSE_USE_VERSION 35
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

enum {
    OpGetattr,
    OpReadlink,
    OpMknod,
    OpMkdir,
    OpUnlink,
    OpRmdir,
    OpSymlink,
    OpRename,
    OpLink,
    OpChmod,
    OpChown,
    OpTruncate,
    OpOpen,
    OpRead,
    OpWrite,
    OpStatfs,
    OpFlush,
    OpRelease,
    OpFsync,
    OpOpendir,
    OpReaddir,
    OpReleasedir,
    OpFsyncdir,
    OpAccess,
    OpCreate,
    OpUtimens,
    OpCount
};

static const char* const kOpNames[OpCount] = {
    "getattr",    "readlink", "mknod",  "mkdir",   "unlink",   "rmdir",   "symlink",
    "rename",     "link",     "chmod",  "chown",   "truncate", "open",    "read",
    "write",      "statfs",   "flush",  "release", "fsync",    "opendir", "readdir",
    "releasedir", "fsyncdir", "access", "create",  "utimens"};

static atomic_ulong counts[OpCount];
static atomic_ulong generation;
// Operations waiting their round trip now, and the most there were at once.
static atomic_long waiting;
static atomic_long peak;
static int backing = -1; // the backing folder, opened before the mount
static long latencyUs = 0;
static const char* countsFile = NULL;

// Set by an operation that creates a name (create, mkdir, mknod, symlink,
// link): libfuse then reads the new item's attributes through getattr on the
// same thread to answer the kernel's request, a reading that the request's
// own answer carries (as on NFS), not a round trip of its own.
static __thread int answering = 0;

// Raises *most to now when now is more.
static void Raise(atomic_long* most, long now) {
    long seen = atomic_load(most);
    while (now > seen && !atomic_compare_exchange_weak(most, &seen, now)) {
    }
}

// The operations that change a folder's names (rename, link, unlink): how
// many wait their round trip now, and the most there were at once since the
// counts were last written.
static int ChangesNames(int op) {
    return op == OpRename || op == OpLink || op == OpUnlink;
}
static atomic_long moving;
static atomic_long movePeak;

// Counts the operation and waits the round trip.
static void Trip(int op) {
    atomic_fetch_add(&counts[op], 1);
    if (latencyUs <= 0)
        return;
    Raise(&peak, atomic_fetch_add(&waiting, 1) + 1);
    const int move = ChangesNames(op);
    if (move)
        Raise(&movePeak, atomic_fetch_add(&moving, 1) + 1);
    struct timespec wait = {latencyUs / 1000000, (latencyUs % 1000000) * 1000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    if (move)
        atomic_fetch_sub(&moving, 1);
    atomic_fetch_sub(&waiting, 1);
}

// A path of the mount as one relative to the backing folder.
static const char* Rel(const char* path) {
    while (*path == '/')
        ++path;
    return *path ? path : ".";
}

static int Err(int result) {
    return result < 0 ? -errno : result;
}

// The result of an operation that created a name.
static int Answer(int result) {
    answering = result == 0;
    return Err(result);
}

static void* Init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->use_ino = 1;
    cfg->hard_remove = 1;
    cfg->kernel_cache = 0;
    if (conn->capable & FUSE_CAP_PARALLEL_DIROPS)
        conn->want |= FUSE_CAP_PARALLEL_DIROPS;
    conn->want &= ~(unsigned)FUSE_CAP_READDIRPLUS;
    return NULL;
}

static int Getattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    if (answering)
        answering = 0;
    else
        Trip(OpGetattr);
    if (fi)
        return Err(fstat((int)fi->fh, st));
    return Err(fstatat(backing, Rel(path), st, AT_SYMLINK_NOFOLLOW));
}

static int Readlink(const char* path, char* buf, size_t size) {
    Trip(OpReadlink);
    const ssize_t n = readlinkat(backing, Rel(path), buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = '\0';
    return 0;
}

static int Mknod(const char* path, mode_t mode, dev_t rdev) {
    Trip(OpMknod);
    return Answer(mknodat(backing, Rel(path), mode, rdev));
}

static int Mkdir(const char* path, mode_t mode) {
    Trip(OpMkdir);
    return Answer(mkdirat(backing, Rel(path), mode));
}

static int Unlink(const char* path) {
    Trip(OpUnlink);
    return Err(unlinkat(backing, Rel(path), 0));
}

static int Rmdir(const char* path) {
    Trip(OpRmdir);
    return Err(unlinkat(backing, Rel(path), AT_REMOVEDIR));
}

static int Symlink(const char* target, const char* path) {
    Trip(OpSymlink);
    return Answer(symlinkat(target, backing, Rel(path)));
}

static int Rename(const char* from, const char* to, unsigned int flags) {
    Trip(OpRename);
    if (flags != 0)
        return -EINVAL;
    return Err(renameat(backing, Rel(from), backing, Rel(to)));
}

static int Link(const char* from, const char* to) {
    Trip(OpLink);
    return Answer(linkat(backing, Rel(from), backing, Rel(to), 0));
}

static int Chmod(const char* path, mode_t mode, struct fuse_file_info* fi) {
    Trip(OpChmod);
    if (fi)
        return Err(fchmod((int)fi->fh, mode));
    return Err(fchmodat(backing, Rel(path), mode, 0));
}

static int Chown(const char* path, uid_t uid, gid_t gid, struct fuse_file_info* fi) {
    Trip(OpChown);
    if (fi)
        return Err(fchown((int)fi->fh, uid, gid));
    return Err(fchownat(backing, Rel(path), uid, gid, AT_SYMLINK_NOFOLLOW));
}

static int Truncate(const char* path, off_t size, struct fuse_file_info* fi) {
    Trip(OpTruncate);
    if (fi)
        return Err(ftruncate((int)fi->fh, size));
    const int fd = openat(backing, Rel(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    const int result = Err(ftruncate(fd, size));
    close(fd);
    return result;
}

static int Utimens(const char* path, const struct timespec tv[2], struct fuse_file_info* fi) {
    Trip(OpUtimens);
    if (fi)
        return Err(futimens((int)fi->fh, tv));
    return Err(utimensat(backing, Rel(path), tv, AT_SYMLINK_NOFOLLOW));
}

static int Create(const char* path, mode_t mode, struct fuse_file_info* fi) {
    Trip(OpCreate);
    const int fd = openat(backing, Rel(path), fi->flags | O_CLOEXEC, mode);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    answering = 1;
    return 0;
}

static int Open(const char* path, struct fuse_file_info* fi) {
    Trip(OpOpen);
    const int fd = openat(backing, Rel(path), fi->flags | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int Read(const char* path, char* buf, size_t size, off_t off, struct fuse_file_info* fi) {
    (void)path;
    Trip(OpRead);
    return Err((int)pread((int)fi->fh, buf, size, off));
}

static int Write(const char* path, const char* buf, size_t size, off_t off,
                 struct fuse_file_info* fi) {
    (void)path;
    Trip(OpWrite);
    return Err((int)pwrite((int)fi->fh, buf, size, off));
}

static int Statfs(const char* path, struct statvfs* st) {
    (void)path;
    Trip(OpStatfs);
    return Err(fstatvfs(backing, st));
}

static int Flush(const char* path, struct fuse_file_info* fi) {
    (void)path;
    (void)fi;
    Trip(OpFlush);
    return 0;
}

static int Release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    Trip(OpRelease);
    close((int)fi->fh);
    return 0;
}

static int Fsync(const char* path, int datasync, struct fuse_file_info* fi) {
    (void)path;
    Trip(OpFsync);
    return Err(datasync ? fdatasync((int)fi->fh) : fsync((int)fi->fh));
}

static int Opendir(const char* path, struct fuse_file_info* fi) {
    Trip(OpOpendir);
    const int fd = openat(backing, Rel(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int err = errno;
        close(fd);
        return -err;
    }
    fi->fh = (uint64_t)(uintptr_t)dir;
    return 0;
}

// The whole listing in one request (offset 0 to every entry): a folder is
// read at once, as a client of a network share reads it in few requests.
static int Readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t off,
                   struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)path;
    (void)off;
    (void)flags;
    Trip(OpReaddir);
    DIR* dir = (DIR*)(uintptr_t)fi->fh;
    rewinddir(dir);
    struct dirent* entry;
    while ((entry = readdir(dir)) != NULL) {
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = entry->d_ino;
        st.st_mode = (mode_t)(DTTOIF(entry->d_type));
        if (fill(buf, entry->d_name, &st, 0, 0))
            break;
    }
    return 0;
}

static int Releasedir(const char* path, struct fuse_file_info* fi) {
    (void)path;
    Trip(OpReleasedir);
    closedir((DIR*)(uintptr_t)fi->fh);
    return 0;
}

static int Fsyncdir(const char* path, int datasync, struct fuse_file_info* fi) {
    (void)path;
    (void)datasync;
    Trip(OpFsyncdir);
    return Err(fsync(dirfd((DIR*)(uintptr_t)fi->fh)));
}

static int Access(const char* path, int mask) {
    Trip(OpAccess);
    return Err(faccessat(backing, Rel(path), mask, AT_SYMLINK_NOFOLLOW));
}

static const struct fuse_operations kOperations = {
    .getattr = Getattr,
    .readlink = Readlink,
    .mknod = Mknod,
    .mkdir = Mkdir,
    .unlink = Unlink,
    .rmdir = Rmdir,
    .symlink = Symlink,
    .rename = Rename,
    .link = Link,
    .chmod = Chmod,
    .chown = Chown,
    .truncate = Truncate,
    .open = Open,
    .read = Read,
    .write = Write,
    .statfs = Statfs,
    .flush = Flush,
    .release = Release,
    .fsync = Fsync,
    .opendir = Opendir,
    .readdir = Readdir,
    .releasedir = Releasedir,
    .fsyncdir = Fsyncdir,
    .init = Init,
    .access = Access,
    .create = Create,
    .utimens = Utimens,
};

static void WriteCounts(void) {
    char temp[4096];
    snprintf(temp, sizeof temp, "%s.tmp", countsFile);
    FILE* out = fopen(temp, "w");
    if (!out)
        return;
    unsigned long total = 0;
    for (int op = 0; op < OpCount; ++op) {
        const unsigned long n = atomic_load(&counts[op]);
        total += n;
        fprintf(out, "%s %lu\n", kOpNames[op], n);
    }
    fprintf(out, "total %lu\npeak %ld\nmove-peak %ld\ngeneration %lu\n", total, atomic_load(&peak),
            atomic_exchange(&movePeak, atomic_load(&moving)), atomic_fetch_add(&generation, 1) + 1);
    fclose(out);
    rename(temp, countsFile);
}

// Answers SIGUSR1 (blocked in every other thread) by writing the counts.
static void* CountsThread(void* arg) {
    sigset_t* set = arg;
    for (;;) {
        int sig = 0;
        if (sigwait(set, &sig) == 0 && sig == SIGUSR1)
            WriteCounts();
    }
    return NULL;
}

int main(int argc, char** argv) {
    // Our own options come first; the rest goes to libfuse with the
    // backing folder taken out.
    int first = 1;
    for (; first < argc && strncmp(argv[first], "--", 2) == 0; ++first) {
        if (strncmp(argv[first], "--latency-us=", 13) == 0)
            latencyUs = atol(argv[first] + 13);
        else if (strncmp(argv[first], "--counts=", 9) == 0)
            countsFile = argv[first] + 9;
        else
            break;
    }
    if (argc - first < 2) {
        fprintf(stderr,
                "usage: %s [--latency-us=N] [--counts=FILE] BACKING MOUNTPOINT "
                "[fuse options]\n",
                argv[0]);
        return 2;
    }
    backing = open(argv[first], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (backing < 0) {
        perror(argv[first]);
        return 1;
    }
    static sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &set, NULL);
    if (countsFile) {
        pthread_t thread;
        pthread_create(&thread, NULL, CountsThread, &set);
        pthread_detach(thread);
    }
    char** fuseArgs = calloc((size_t)argc, sizeof *fuseArgs);
    int n = 0;
    fuseArgs[n++] = argv[0];
    for (int i = first + 1; i < argc; ++i)
        fuseArgs[n++] = argv[i];
    umask(0);
    return fuse_main(n, fuseArgs, &kOperations, NULL);
}
