#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kvl::test {

// A small ext4 image made with mkfs.ext4 and mounted through a loop device:
// a file system that records birth times and hands a freed inode number to
// the next file created. Remount mounts it again through another loop
// device, so that its device number changes as it may after a reboot.
// Needs the right to mount (root), losetup and mkfs.ext4; when it cannot
// mount, Path() is empty and Reason() says why.
class Ext4Mount {
public:
    Ext4Mount();
    ~Ext4Mount();
    Ext4Mount(const Ext4Mount&) = delete;
    Ext4Mount& operator=(const Ext4Mount&) = delete;

    // The mount point, or empty when the image is not mounted.
    QString Path() const { return m_mounted ? m_mountPoint : QString(); }
    QString Reason() const { return m_reason; }
    // Unmounts the image and mounts it at the same place through another
    // loop device; false (with the Reason) when it cannot.
    bool Remount();

private:
    bool Attach(QString& device);
    bool Mount(const QString& device);
    void Unmount();
    void Detach(const QString& device);

    QTemporaryDir m_dir;
    QString m_image;
    QString m_mountPoint;
    QString m_device;
    QString m_reason;
    bool m_mounted = false;
};

} // namespace kvl::test
