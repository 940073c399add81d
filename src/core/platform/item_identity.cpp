/*
 * Tells whether a directory entry read now is the one recorded earlier. Taking an identity first
 * asks statfs about the entry's folder, and the answer picks inode numbers or attributes; matching
 * then follows the kind stored in the identity. The reader keeps each answer by device number, so
 * taking identities and checking them share it.
 */
#include "core/platform/item_identity.h"

#include <cstring>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace kvl {

namespace {

// Not in every version of linux/magic.h.
constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kFuseMagic = 0x65735546;

bool Stable(const struct statfs& fs) {
    const long type = long(fs.f_type);
    return type != MSDOS_SUPER_MAGIC && type != kExfatMagic && type != kFuseMagic;
}

// Halves 1 and 2 give 0x200000001. Going through quint32 keeps a negative half from spreading its
// sign bits over the other.
quint64 IdOf(const struct statfs& fs) {
    int parts[2];
    static_assert(sizeof parts == sizeof fs.f_fsid);
    std::memcpy(parts, &fs.f_fsid, sizeof parts);
    return quint64(quint32(parts[0])) | quint64(quint32(parts[1])) << 32;
}

// A zero on either side counts as agreement: 0 and 5 match, 4 and 5 do not.
bool SameBirth(qint64 recorded, qint64 read) {
    return recorded == 0 || read == 0 || recorded == read;
}

} // namespace

bool TItemIdentity::Matches(const TSearchRec& rec) const {
    switch (By) {
    case ByInode:
        return rec.Device == Device && rec.Inode == Inode && SameBirth(BirthTime, rec.BirthTime);
    case ByAttributes:
        return bool(rec.Attr & kAttrDirectory) == Folder && rec.Size == Size &&
               rec.LastWriteTime == WriteTime;
    case Unknown:
        break;
    }
    return false;
}

bool TItemIdentity::Matches(const TSearchRec& rec, quint64 fileSystem) const {
    // By is tested first because FileSystem shares its storage with the attribute fields and means
    // something only for ByInode.
    if (By != ByInode || FileSystem == 0 || fileSystem == 0)
        return Matches(rec);
    return fileSystem == FileSystem && rec.Inode == Inode && SameBirth(BirthTime, rec.BirthTime);
}

bool InodesSurviveRemount(const QString& path) {
    struct statfs fs;
    return statfs(EncodePath(path).constData(), &fs) == 0 && Stable(fs);
}

const TIdentityReader::TFileSystem& TIdentityReader::FileSystemOf(const QString& path,
                                                                  quint64 device) {
    // The flag is needed since m_lastDevice starts at 0, which a reading could also carry.
    if (!m_hasLast || device != m_lastDevice) {
        auto it = m_systems.constFind(device);
        if (it == m_systems.cend()) {
            // The file system of the folder that holds the entry (a link is
            // not followed to another one).
            const qsizetype slash = path.lastIndexOf(u'/');
            struct statfs fs;
            // If statfs fails, these defaults are kept for the device, and its entries are
            // identified by attributes.
            TFileSystem system;
            if (statfs(EncodePath(slash > 0 ? path.left(slash) : QStringLiteral("/")).constData(),
                       &fs) == 0)
                system = {Stable(fs), IdOf(fs)};
            it = m_systems.insert(device, system);
        }
        m_lastDevice = device;
        // Callers get a reference to this copy, which a call for another device overwrites.
        m_last = it.value();
        m_hasLast = true;
    }
    return m_last;
}

TItemIdentity TIdentityReader::Of(const QString& path, const TSearchRec& rec) {
    TItemIdentity id;
    if (rec.Attr == 0)
        return id;
    const TFileSystem& system = FileSystemOf(path, rec.Device);
    if (system.Stable) {
        id.By = TItemIdentity::ByInode;
        id.Device = rec.Device;
        id.Inode = rec.Inode;
        id.BirthTime = rec.BirthTime;
        id.FileSystem = system.Id;
    } else {
        id.By = TItemIdentity::ByAttributes;
        id.Folder = rec.Attr & kAttrDirectory;
        id.Size = rec.Size;
        id.WriteTime = rec.LastWriteTime;
    }
    return id;
}

TItemIdentity TIdentityReader::At(const QString& path) {
    const std::optional<TSearchRec> rec = StatItem(path);
    return rec ? Of(path, *rec) : TItemIdentity();
}

bool TIdentityReader::Shows(const TItemIdentity& item, const QString& path) {
    const std::optional<TSearchRec> rec = StatItem(path);
    if (!rec)
        return false;
    // Without an id to compare, the file system is not asked.
    if (item.By != TItemIdentity::ByInode || item.FileSystem == 0)
        return item.Matches(*rec);
    return item.Matches(*rec, FileSystemOf(path, rec->Device).Id);
}

} // namespace kvl
