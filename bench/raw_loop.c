/* The plain C loops the whole-process benchmarks measure kavolin-cli against,
 * each run as a process of its own:
 *   raw_loop rename FOLDER FROM TO N  renameat2 (no replace) of FOLDER/FROM%06d.txt
 *                                      to FOLDER/TO%06d.txt for 0 <= i < N
 *   raw_loop list FOLDER              readdir of FOLDER, lstat of every entry,
 *                                      its name on standard output
 * Exit status 0 when every call succeeded. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int RenameAll(const char* folder, const char* from, const char* to, int n) {
    char a[4096], b[4096];
    for (int i = 0; i < n; ++i) {
        snprintf(a, sizeof a, "%s/%s%06d.txt", folder, from, i);
        snprintf(b, sizeof b, "%s/%s%06d.txt", folder, to, i);
        if (renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_NOREPLACE) != 0) {
            perror(a);
            return 1;
        }
    }
    return 0;
}

static int ListAll(const char* folder) {
    DIR* dir = opendir(folder);
    if (!dir) {
        perror(folder);
        return 1;
    }
    char path[4096];
    struct stat st;
    struct dirent* de;
    while ((de = readdir(dir))) {
        if (!strcmp(de->d_name, ".") || !strcmp(de->d_name, ".."))
            continue;
        snprintf(path, sizeof path, "%s/%s", folder, de->d_name);
        if (lstat(path, &st) != 0) {
            perror(path);
            return 1;
        }
        fputs(de->d_name, stdout);
        fputc('\n', stdout);
    }
    closedir(dir);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 6 && !strcmp(argv[1], "rename"))
        return RenameAll(argv[2], argv[3], argv[4], atoi(argv[5]));
    if (argc == 3 && !strcmp(argv[1], "list"))
        return ListAll(argv[2]);
    fputs("usage: raw_loop rename FOLDER FROM TO N | raw_loop list FOLDER\n", stderr);
    return 2;
}
