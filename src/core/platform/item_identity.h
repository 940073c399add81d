#pragma once

#include "core/platform/file_sys.h"

#include <QHash>
#include <QString>
#include <optional>

namespace kvl {

// Which item a path held: its device and inode numbers (with its birth time
// where the file system records one, since a freed inode number is soon
// given to another item, and the file system's own id, which unlike the
// device number stays the same from one boot to the next), or, on a file
// system whose inode numbers do not survive a remount (FAT, exFAT, most FUSE
// file systems, some of which hand out a new number at every lookup), its
// kind, size and modification time.
struct TItemIdentity {
    enum TBy : quint8 {
        Unknown,      // nothing was read: matches nothing
        ByInode,      // Device (or FileSystem), Inode and BirthTime
        ByAttributes, // Folder, Size and WriteTime
    };
    TBy By = Unknown;
    bool Folder = false;
    // Each kind has its own fields, read only for that kind: they share
    // their room, as every file entry holds one identity.
    union {
        struct {
            quint64 Device;
            quint64 Inode;
            // Nanoseconds since the epoch; 0 when not known, and then not
            // compared.
            qint64 BirthTime;
            // The file system's id (statfs f_fsid); 0 when it gives none.
            quint64 FileSystem;
        };
        struct {
            qint64 Size;
            qint64 WriteTime; // milliseconds since the epoch, UTC
        };
    };

    bool Known() const { return By != Unknown; }
    // Whether a reading made since this identity was taken (the device
    // numbers have not changed) shows this item.
    bool Matches(const TSearchRec& rec) const;
    bool Matches(const std::optional<TSearchRec>& rec) const { return rec && Matches(*rec); }
    // The same for a reading made at any time, given the id of the file
    // system the reading was made on (0 when it gives none): the ids are
    // compared where both are known, the device numbers otherwise.
    bool Matches(const TSearchRec& rec, quint64 fileSystem) const;

    TItemIdentity() : Device(0), Inode(0), BirthTime(0), FileSystem(0) {}
};

// Whether the inode numbers of the file system that holds path survive a
// remount (false for FAT, exFAT and FUSE, and when it cannot be told).
bool InodesSurviveRemount(const QString& path);

// Identities of readings, asking the system once per device which kind of
// identity it gives. Meant for one batch, or one recovery: device numbers
// are reused after an unmount.
class TIdentityReader {
public:
    // The identity a reading of path shows.
    TItemIdentity Of(const QString& path, const TSearchRec& rec);
    // The identity of what stands at path now (Unknown when nothing does).
    TItemIdentity At(const QString& path);
    // Whether what stands at path now is the item, which may have been
    // read before the system was started again.
    bool Shows(const TItemIdentity& item, const QString& path);

private:
    struct TFileSystem {
        bool Stable = false;
        quint64 Id = 0;
    };
    const TFileSystem& FileSystemOf(const QString& path, quint64 device);

    QHash<quint64, TFileSystem> m_systems;
    // The device asked about last, which nearly every reading of a batch
    // shares.
    quint64 m_lastDevice = 0;
    TFileSystem m_last;
    bool m_hasLast = false;
};

} // namespace kvl
