#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kvl::test {

// A small vfat image made with mkfs.vfat and mounted through FUSE (fusefat):
// a file system that ignores letter case and hands out a new inode number at
// every lookup, as USB sticks do. Needs /dev/fuse, fusefat, fusermount and
// mkfs.vfat; when any is missing, Path() is empty and Reason() says why.
// The image holds megabytes MiB; options are more mount options for
// fusefat, such as "uid=1234,umask=0000" for the owner and mode every item
// shows.
class FatMount {
public:
    explicit FatMount(int megabytes = 8, const QString& options = {});
    ~FatMount();
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    // The mount point, or empty when the image could not be mounted.
    QString Path() const { return m_mounted ? m_mountPoint : QString(); }
    QString Reason() const { return m_reason; }

private:
    QTemporaryDir m_dir;
    QString m_mountPoint;
    QString m_reason;
    bool m_mounted = false;
};

} // namespace kvl::test
