/*
 * Runs the passthrough as a child process for the lifetime of a DelayMount. The constructor checks
 * what the mount needs, starts the program and polls until the mount point is live, leaving a
 * reason behind when a step fails. Counts asks the running process for fresh figures by signal and
 * reads them from a file both sides know. The destructor unmounts first, which lets the process
 * end by itself, and kills it only if it lingers.
 */
#include "delay_mount.h"

#include "mount_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl::test {

namespace {

// A file that does not exist yet gives an empty map, in which the generation reads as 0.
QMap<QString, quint64> ReadCounts(const QString& path) {
    QMap<QString, quint64> counts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            counts.insert(QString::fromLatin1(parts[0]), parts[1].toULongLong());
    }
    return counts;
}

} // namespace

DelayMount::DelayMount(int latencyUs) {
    const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        m_reason = QStringLiteral("/dev/fuse cannot be opened");
        return;
    }
    close(fd);
    const QString fusermount = FindSystemTool(QStringLiteral("fusermount3"));
    if (fusermount.isEmpty()) {
        m_reason = QStringLiteral("fusermount3 is not installed (package fuse3)");
        return;
    }
    const QString program = QStringLiteral(KVL_DELAY_FS_PATH);
    if (!QFile::exists(program)) {
        m_reason = QStringLiteral("kvl_delay_fs was not built (package libfuse3-dev)");
        return;
    }
    m_backing = m_dir.filePath(QStringLiteral("backing"));
    m_mountPoint = m_dir.filePath(QStringLiteral("mnt"));
    m_countsFile = m_dir.filePath(QStringLiteral("counts"));
    QDir().mkpath(m_backing);
    QDir().mkpath(m_mountPoint);
    m_process = new QProcess;
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f the program stays in the foreground, so the process id held here is the one that
    // serves the mount and takes the signal in Counts.
    m_process->start(program,
                     {QStringLiteral("--latency-us=%1").arg(latencyUs),
                      QStringLiteral("--counts=") + m_countsFile, m_backing, m_mountPoint,
                      QStringLiteral("-f"), QStringLiteral("-o"),
                      QStringLiteral("max_threads=64,max_idle_threads=64,fsname=kvl_delay_fs")});
    if (!m_process->waitForStarted(5000)) {
        m_reason = QStringLiteral("kvl_delay_fs did not start");
        return;
    }
    // A started process has not necessarily mounted yet: this waits up to about 2 s, less if the
    // process exits.
    for (int i = 0;
         i < 100 && !IsMountPoint(m_mountPoint) && m_process->state() == QProcess::Running; ++i)
        QThread::msleep(20);
    m_mounted = IsMountPoint(m_mountPoint);
    if (!m_mounted)
        m_reason = QStringLiteral("the passthrough did not appear as a mount");
}

DelayMount::~DelayMount() {
    if (m_mounted) {
        // Unmounting fails while something still uses the mount, hence the repeated tries.
        for (int i = 0; i < 50; ++i) {
            if (QProcess::execute(FindSystemTool(QStringLiteral("fusermount3")),
                                  {QStringLiteral("-u"), m_mountPoint}) == 0)
                break;
            QThread::msleep(50);
        }
    }
    if (m_process) {
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
        delete m_process;
    }
}

QMap<QString, quint64> DelayMount::Counts() {
    if (!m_mounted)
        return {};
    // Read before the signal: taken afterwards, it could already be the new generation, and the
    // loop below would wait for one that never comes.
    const quint64 before = ReadCounts(m_countsFile).value(QStringLiteral("generation"));
    ::kill(pid_t(m_process->processId()), SIGUSR1);
    for (int i = 0; i < 500; ++i) {
        QMap<QString, quint64> counts = ReadCounts(m_countsFile);
        if (counts.value(QStringLiteral("generation")) > before) {
            counts.remove(QStringLiteral("generation"));
            return counts;
        }
        QThread::msleep(2);
    }
    return {};
}

} // namespace kvl::test
