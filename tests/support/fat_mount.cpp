#include "fat_mount.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl::test {

namespace {

QString FindTool(const QString& name) {
    return QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                           QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

bool RunTool(const QString& program, const QStringList& args, QString& output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        output = QStringLiteral("timeout");
        return false;
    }
    output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool IsMountPoint(const QString& path) {
    struct stat a, b;
    return stat(QFile::encodeName(path).constData(), &a) == 0 &&
           stat(QFile::encodeName(path + QStringLiteral("/..")).constData(), &b) == 0 &&
           a.st_dev != b.st_dev;
}

} // namespace

FatMount::FatMount(int megabytes, const QString& options) {
    const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        m_reason = QStringLiteral("/dev/fuse cannot be opened");
        return;
    }
    close(fd);
    const QString mkfs = FindTool(QStringLiteral("mkfs.vfat"));
    const QString fusefat = FindTool(QStringLiteral("fusefat"));
    if (mkfs.isEmpty() || fusefat.isEmpty() || FindTool(QStringLiteral("fusermount")).isEmpty()) {
        m_reason = QStringLiteral("mkfs.vfat, fusefat or fusermount is not installed "
                                  "(packages dosfstools, fusefat)");
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("fat.img"));
    QFile img(image);
    if (!img.open(QIODevice::WriteOnly) || !img.resize(qint64(megabytes) * 1024 * 1024)) {
        m_reason = QStringLiteral("cannot create the image");
        return;
    }
    img.close();
    QString output;
    if (!RunTool(mkfs, {image}, output)) {
        m_reason = QStringLiteral("mkfs.vfat failed: ") + output;
        return;
    }
    m_mountPoint = m_dir.filePath(QStringLiteral("mnt"));
    QDir().mkpath(m_mountPoint);
    if (!RunTool(fusefat,
                 {QStringLiteral("-o"),
                  QStringLiteral("rw+") + (options.isEmpty() ? QString() : u',' + options), image,
                  m_mountPoint},
                 output)) {
        m_reason = QStringLiteral("fusefat failed: ") + output;
        return;
    }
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
    for (int i = 0; i < 50; ++i) {
        if (RunTool(FindTool(QStringLiteral("fusermount")), {QStringLiteral("-u"), m_mountPoint},
                    output))
            break;
        QThread::msleep(50);
    }
}

} // namespace kvl::test
