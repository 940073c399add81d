/*
 * Builds a formatted image file in a temporary folder, attaches it to a loop device and mounts it,
 * all through RunSystemTool. Each step needs the one before it, so the constructor stops at the
 * first failure and leaves the cause in m_reason. The teardown runs in reverse: unmount, then
 * detach.
 */
#include "ext4_mount.h"

#include "mount_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace kvl::test {

Ext4Mount::Ext4Mount() {
    if (geteuid() != 0) {
        m_reason = QStringLiteral("mounting a loop device needs root");
        return;
    }
    m_image = m_dir.filePath(QStringLiteral("ext4.img"));
    QFile img(m_image);
    if (!img.open(QIODevice::WriteOnly) || !img.resize(16 * 1024 * 1024)) {
        m_reason = QStringLiteral("cannot create the image");
        return;
    }
    img.close();
    QString output;
    // Inodes of 256 bytes hold the birth time.
    if (!RunSystemTool(QStringLiteral("mkfs.ext4"),
                       {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"),
                        QStringLiteral("256"), m_image},
                       output)) {
        m_reason = output;
        return;
    }
    m_mountPoint = m_dir.filePath(QStringLiteral("mnt"));
    QDir().mkpath(m_mountPoint);
    QString device;
    // m_device is set only once both steps succeed. If mounting fails after attaching, the device
    // is released here, and the empty m_device keeps the destructor from detaching it again.
    if (Attach(device) && Mount(device))
        m_device = device;
    else if (!device.isEmpty())
        Detach(device);
}

Ext4Mount::~Ext4Mount() {
    Unmount();
    if (!m_device.isEmpty())
        Detach(m_device);
}

bool Ext4Mount::Attach(QString& device) {
    QString output;
    if (!RunSystemTool(QStringLiteral("losetup"),
                       {QStringLiteral("--find"), QStringLiteral("--show"), m_image}, output)) {
        m_reason = output;
        return false;
    }
    // RunSystemTool has trimmed the output, so the device name carries no newline and can serve as
    // an argument as it is.
    device = output;
    return true;
}

bool Ext4Mount::Mount(const QString& device) {
    QString output;
    m_mounted = RunSystemTool(QStringLiteral("mount"), {device, m_mountPoint}, output);
    if (!m_mounted)
        m_reason = output;
    return m_mounted;
}

void Ext4Mount::Unmount() {
    QString output;
    if (m_mounted)
        RunSystemTool(QStringLiteral("umount"), {m_mountPoint}, output);
    m_mounted = false;
}

void Ext4Mount::Detach(const QString& device) {
    QString output;
    RunSystemTool(QStringLiteral("losetup"), {QStringLiteral("--detach"), device}, output);
}

bool Ext4Mount::Remount() {
    if (!m_mounted)
        return false;
    Unmount();
    // Attached again while the first device still holds the image, so that
    // it gets another device.
    QString device;
    if (!Attach(device))
        return false;
    Detach(m_device);
    // Stored before mounting, so that the destructor still detaches the new device when Mount
    // fails.
    m_device = device;
    return Mount(device);
}

} // namespace kvl::test
