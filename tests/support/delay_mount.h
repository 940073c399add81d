#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

class QProcess;

namespace kvl::test {

// A folder mounted through kvl_delay_fs, a FUSE passthrough that waits a
// fixed latency before every operation (a round trip to a server), with no
// caching in the kernel (entry, attribute and negative timeouts 0) and up to
// 64 requests served at once. It is a FUSE file system: an item is known
// there by its kind, size and time, and a rename with the no-replace flag
// is refused (EINVAL). Needs /dev/fuse, fusermount3 and the program built
// from delay_fs.c (libfuse3); when any is missing, Path() is empty and
// Reason() says why.
class DelayMount {
public:
    explicit DelayMount(int latencyUs);
    ~DelayMount();
    DelayMount(const DelayMount&) = delete;
    DelayMount& operator=(const DelayMount&) = delete;

    // The mount point, or empty when it could not be mounted.
    QString Path() const { return m_mounted ? m_mountPoint : QString(); }
    // The backing folder, reached without delay.
    QString Backing() const { return m_backing; }
    QString Reason() const { return m_reason; }

    // The operations served so far, by name ("getattr", "link", ...; "total"
    // for all; "peak" the most that waited their round trip at once;
    // "move-peak" the most renames, links and unlinks that waited at once
    // since the counts were asked for before), as the file system counts them.
    QMap<QString, quint64> Counts();

private:
    QTemporaryDir m_dir;
    QString m_mountPoint;
    QString m_backing;
    QString m_countsFile;
    QString m_reason;
    QProcess* m_process = nullptr;
    bool m_mounted = false;
};

} // namespace kvl::test
