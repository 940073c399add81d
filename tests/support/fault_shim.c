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
 *   KVL_SHIM_SLOW_RENAME=MS  each rename call of any kind first waits MS
 *                         milliseconds (a batch that takes its time).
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
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char kOther[] = "other program\n";
static long renames;
static char created[4096];

static int Flag(const char* name, const char* value) {
    const char* v = getenv(name);
    return v && strcmp(v, value) == 0;
}

static int Below(const char* path) {
    const char* dir = getenv("KVL_SHIM_DIR");
    return path && dir && strncmp(path, dir, strlen(dir)) == 0;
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

/* Another program's file at path: created only when path is free. */
static void OtherCreates(const char* path) {
    const int fd = RealOpen(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, kOther, sizeof kOther - 1) < 0)
        perror("shim");
    close(fd);
    const char* record = getenv("KVL_SHIM_RECORD");
    if (record) {
        FILE* f = fopen(record, "a");
        if (f) {
            fprintf(f, "%s\n", path);
            fclose(f);
        }
    }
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
    return real[which](path, flags, mode);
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

static void Renamed(int olddirfd, const char* oldpath) {
    char old[8192];
    FullPath(olddirfd, oldpath, old, sizeof old);
    if (Flag("KVL_SHIM_RACE", "take-old") && Below(old))
        OtherCreates(old);
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags) {
    CountRename();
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
    if (Flag("KVL_SHIM_RACE", "create") && Below(newpath))
        OtherCreates(newpath);
    typedef int (*Fn)(int, const char*, int, const char*);
    static Fn real;
    if (!real)
        real = (Fn)dlsym(RTLD_NEXT, "renameat");
    return real(olddirfd, oldpath, newdirfd, newpath);
}

int link(const char* oldpath, const char* newpath) {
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
