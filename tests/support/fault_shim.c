/* Test support, loaded with LD_PRELOAD into a child process: faults of a
 * hostile environment, chosen by environment variables.
 *
 *   KVL_SHIM_NOFLAG=1     renameat2 refuses RENAME_NOREPLACE (EINVAL) and
 *                         link/linkat are refused (EPERM), as FAT through
 *                         FUSE does.
 *   KVL_SHIM_RACE=create  just before rename/renameat, another program
 *                         creates the target (exclusively, with the text
 *                         "other program\n") when it is free.
 *   KVL_SHIM_RACE=replace the first time a file this process created
 *                         exclusively is opened for reading, another
 *                         program has replaced it by its own file.
 *   KVL_SHIM_RACE=take-old  after each rename, another program creates a
 *                         file at the name the item left.
 *   KVL_SHIM_KILL_AFTER=N after N rename calls of any kind the process
 *                         kills itself (SIGKILL) at the next one.
 *   KVL_SHIM_KILL_AFTER_LINKS=N  after N hard links the process kills
 *                         itself (SIGKILL) at its next link or unlink: a
 *                         move by link and unlink killed between the two,
 *                         the item under both names.
 *   KVL_SHIM_SLOW_RENAME=MS  each rename call of any kind first waits MS
 *                         milliseconds (a batch that takes its time).
 *   KVL_SHIM_JOURNAL_FULL=N  the disk is full for journals: writes to a
 *                         file opened under a name holding ".journal" fail
 *                         (ENOSPC) after its first N bytes.
 *   KVL_SHIM_KILL_AT_UNLINK=SUFFIX  the process kills itself (SIGKILL) at
 *                         the first unlink of a path that ends in SUFFIX.
 *   KVL_SHIM_CHECK_SYNC=1 a file renamed while bytes written to it through
 *                         a descriptor are not flushed (fsync, fdatasync)
 *                         is named in KVL_SHIM_RECORD as "unsynced PATH".
 *   KVL_SHIM_DIR=PATH     the races happen only below PATH.
 *   KVL_SHIM_RECORD=FILE  every file the other program created is named in
 *                         FILE, one path a line.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char kOther[] = "other program\n";
static long renames;
static char created[4096];

/* The files this process opened for writing, while they are open. */
struct Written {
    int fd;
    int journal;
    int dirty;
    long bytes;
    char path[1024];
};
static struct Written written[64];

static int Flag(const char* name, const char* value) {
    const char* v = getenv(name);
    return v && strcmp(v, value) == 0;
}

static int Below(const char* path) {
    const char* dir = getenv("KVL_SHIM_DIR");
    return path && dir && strncmp(path, dir, strlen(dir)) == 0;
}

static atomic_long links;

/* A link about to be made (made: counted) or an unlink about to be made. */
static void LinkPoint(int made) {
    const char* limit = getenv("KVL_SHIM_KILL_AFTER_LINKS");
    if (limit && (made ? atomic_fetch_add(&links, 1) : atomic_load(&links)) >= atol(limit))
        raise(SIGKILL);
}

static void CountRename(void) {
    const char* limit = getenv("KVL_SHIM_KILL_AFTER");
    if (limit && renames++ >= atol(limit))
        raise(SIGKILL);
    const char* slow = getenv("KVL_SHIM_SLOW_RENAME");
    if (slow)
        usleep((useconds_t)(atol(slow) * 1000));
}

typedef int (*OpenFn)(const char*, int, ...);

static int RealOpen(const char* path, int flags, mode_t mode) {
    static OpenFn real;
    if (!real)
        real = (OpenFn)dlsym(RTLD_NEXT, "open");
    return real(path, flags, mode);
}

static void Record(const char* line) {
    const char* record = getenv("KVL_SHIM_RECORD");
    if (!record)
        return;
    FILE* f = fopen(record, "a");
    if (f) {
        fprintf(f, "%s\n", line);
        fclose(f);
    }
}

/* Another program's file at path: created only when path is free. */
static void OtherCreates(const char* path) {
    const int fd = RealOpen(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, kOther, sizeof kOther - 1) < 0)
        perror("shim");
    close(fd);
    Record(path);
}

static struct Written* WrittenOf(int fd) {
    for (size_t i = 0; i < sizeof written / sizeof written[0]; ++i) {
        if (written[i].path[0] && written[i].fd == fd)
            return &written[i];
    }
    return NULL;
}

static void Track(int fd, const char* path, int flags) {
    if (fd < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return;
    if (!getenv("KVL_SHIM_JOURNAL_FULL") && !getenv("KVL_SHIM_CHECK_SYNC"))
        return;
    struct Written* w = WrittenOf(fd);
    for (size_t i = 0; !w && i < sizeof written / sizeof written[0]; ++i) {
        if (!written[i].path[0])
            w = &written[i];
    }
    if (!w)
        return;
    w->fd = fd;
    w->journal = strstr(path, ".journal") != NULL;
    w->dirty = 0;
    w->bytes = 0;
    snprintf(w->path, sizeof w->path, "%s", path);
}

static int Opened(const char* path, int flags, mode_t mode, const char* symbol) {
    if (Flag("KVL_SHIM_RACE", "replace") && Below(path)) {
        if ((flags & O_CREAT) && (flags & O_EXCL)) {
            snprintf(created, sizeof created, "%s", path);
        } else if ((flags & O_ACCMODE) == O_RDONLY && created[0] && strcmp(path, created) == 0) {
            created[0] = 0;
            unlink(path);
            OtherCreates(path);
        }
    }
    static OpenFn real[2];
    const int which = strcmp(symbol, "open") == 0 ? 0 : 1;
    if (!real[which])
        real[which] = (OpenFn)dlsym(RTLD_NEXT, symbol);
    const int fd = real[which](path, flags, mode);
    Track(fd, path, flags);
    return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
    typedef ssize_t (*Fn)(int, const void*, size_t);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "write");
    struct Written* w = WrittenOf(fd);
    if (w && w->journal && getenv("KVL_SHIM_JOURNAL_FULL")) {
        const long room = atol(getenv("KVL_SHIM_JOURNAL_FULL")) - w->bytes;
        if (room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        if ((long)size > room)
            size = (size_t)room;
    }
    const ssize_t n = real(fd, data, size);
    if (w && n > 0) {
        w->bytes += n;
        w->dirty = 1;
    }
    return n;
}

static void Flushed(int fd) {
    struct Written* w = WrittenOf(fd);
    if (w)
        w->dirty = 0;
}

int fsync(int fd) {
    typedef int (*Fn)(int);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "fsync");
    const int result = real(fd);
    if (result == 0)
        Flushed(fd);
    return result;
}

int fdatasync(int fd) {
    typedef int (*Fn)(int);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "fdatasync");
    const int result = real(fd);
    if (result == 0)
        Flushed(fd);
    return result;
}

int close(int fd) {
    typedef int (*Fn)(int);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "close");
    struct Written* w = WrittenOf(fd);
    if (w)
        w->path[0] = 0;
    return real(fd);
}

static void KillAtUnlink(const char* path) {
    const char* suffix = getenv("KVL_SHIM_KILL_AT_UNLINK");
    const size_t n = path ? strlen(path) : 0;
    if (suffix && n >= strlen(suffix) && strcmp(path + n - strlen(suffix), suffix) == 0)
        raise(SIGKILL);
}

int unlink(const char* path) {
    KillAtUnlink(path);
    LinkPoint(0);
    typedef int (*Fn)(const char*);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "unlink");
    return real(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    KillAtUnlink(path);
    LinkPoint(0);
    typedef int (*Fn)(int, const char*, int);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "unlinkat");
    return real(dirfd, path, flags);
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    return Opened(path, flags, mode, "open");
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    return Opened(path, flags, mode, "open64");
}

/* The full path of a name relative to an open folder. */
static void FullPath(int dirfd, const char* path, char* out, size_t size) {
    if (path[0] == '/' || dirfd == AT_FDCWD) {
        snprintf(out, size, "%s", path);
        return;
    }
    char link[64], folder[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    const ssize_t n = readlink(link, folder, sizeof folder - 1);
    folder[n > 0 ? n : 0] = 0;
    snprintf(out, size, "%s/%s", folder, path);
}

/* A file renamed with writes not yet flushed. */
static void CheckSynced(int dirfd, const char* path) {
    if (!getenv("KVL_SHIM_CHECK_SYNC"))
        return;
    char full[8192];
    FullPath(dirfd, path, full, sizeof full);
    for (size_t i = 0; i < sizeof written / sizeof written[0]; ++i) {
        if (written[i].path[0] && written[i].dirty && strcmp(written[i].path, full) == 0) {
            char line[8300];
            snprintf(line, sizeof line, "unsynced %s", full);
            Record(line);
        }
    }
}

static void Renamed(int olddirfd, const char* oldpath) {
    char old[8192];
    FullPath(olddirfd, oldpath, old, sizeof old);
    if (Flag("KVL_SHIM_RACE", "take-old") && Below(old))
        OtherCreates(old);
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags) {
    CountRename();
    CheckSynced(olddirfd, oldpath);
    if (Flag("KVL_SHIM_NOFLAG", "1") && (flags & RENAME_NOREPLACE)) {
        errno = EINVAL;
        return -1;
    }
    typedef int (*Fn)(int, const char*, int, const char*, unsigned int);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "renameat2");
    const int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
    if (result == 0)
        Renamed(olddirfd, oldpath);
    return result;
}

int rename(const char* oldpath, const char* newpath) {
    CountRename();
    CheckSynced(AT_FDCWD, oldpath);
    if (Flag("KVL_SHIM_RACE", "create") && Below(newpath))
        OtherCreates(newpath);
    typedef int (*Fn)(const char*, const char*);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "rename");
    return real(oldpath, newpath);
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
    CountRename();
    CheckSynced(olddirfd, oldpath);
    if (Flag("KVL_SHIM_RACE", "create") && Below(newpath))
        OtherCreates(newpath);
    typedef int (*Fn)(int, const char*, int, const char*);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "renameat");
    return real(olddirfd, oldpath, newdirfd, newpath);
}

int link(const char* oldpath, const char* newpath) {
    LinkPoint(1);
    if (Flag("KVL_SHIM_NOFLAG", "1")) {
        errno = EPERM;
        return -1;
    }
    typedef int (*Fn)(const char*, const char*);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "link");
    return real(oldpath, newpath);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
    LinkPoint(1);
    if (Flag("KVL_SHIM_NOFLAG", "1")) {
        errno = EPERM;
        return -1;
    }
    typedef int (*Fn)(int, const char*, int, const char*, int);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "linkat");
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}
