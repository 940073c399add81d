/*
 * Makes a FAT image in a temporary folder and mounts it in user space. The constructor checks the
 * device and the tools before it creates anything, then formats, mounts and waits until the mount
 * is visible. Only that last check sets m_mounted, on which the destructor's unmounting depends.
 */
#include "fat_mount.h"

#include "mount_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl::test {

FatMount::FatMount(int megabytes, const QString& options) {
    const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        m_reason = QStringLiteral("/dev/fuse cannot be opened");
        return;
    }
    close(fd);
    const QString mkfs = FindSystemTool(QStringLiteral("mkfs.vfat"));
    const QString fusefat = FindSystemTool(QStringLiteral("fusefat"));
    // fusermount is not used until the destructor, but is required here so that nothing is mounted
    // that could not be unmounted later.
    if (mkfs.isEmpty() || fusefat.isEmpty() ||
        FindSystemTool(QStringLiteral("fusermount")).isEmpty()) {
        m_reason = QStringLiteral("mkfs.vfat, fusefat or fusermount is not installed "
                                  "(packages dosfstools, fusefat)");
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("fat.img"));
    QFile img(image);
    // Widened before multiplying: 2048 megabytes would already overflow a 32-bit int.
    if (!img.open(QIODevice::WriteOnly) || !img.resize(qint64(megabytes) * 1024 * 1024)) {
        m_reason = QStringLiteral("cannot create the image");
        return;
    }
    img.close();
    QString output;
    if (!RunSystemTool(mkfs, {image}, output)) {
        m_reason = QStringLiteral("mkfs.vfat failed: ") + output;
        return;
    }
    m_mountPoint = m_dir.filePath(QStringLiteral("mnt"));
    QDir().mkpath(m_mountPoint);
    if (!RunSystemTool(fusefat,
                       {QStringLiteral("-o"),
                        QStringLiteral("rw+") + (options.isEmpty() ? QString() : u',' + options),
                        image, m_mountPoint},
                       output)) {
        m_reason = QStringLiteral("fusefat failed: ") + output;
        return;
    }
    // Polls up to 50 times with 20 ms pauses, about one second in all, and stops as soon as the
    // mount shows.
    for (int i = 0; i < 50 && !IsMountPoint(m_mountPoint); ++i)
        QThread::msleep(20);
    m_mounted = IsMountPoint(m_mountPoint);
    if (!m_mounted)
        m_reason = QStringLiteral("the image did not appear as a mount");
}

FatMount::~FatMount() {
    if (!m_mounted)
        return;
    QString output;
    // Unmounting can fail while the file system is busy, so it is tried up to 50 times. This runs
    // before m_dir is destroyed and removes its folder.
    for (int i = 0; i < 50; ++i) {
        if (RunSystemTool(FindSystemTool(QStringLiteral("fusermount")),
                          {QStringLiteral("-u"), m_mountPoint}, output))
            break;
        QThread::msleep(50);
    }
}

} // namespace kvl::test
