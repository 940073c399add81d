#include "core/platform/item_identity.h"

#include <linux/magic.h>
#include <sys/vfs.h>

namespace kvl {

namespace {

// Not in every version of linux/magic.h.
constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kFuseMagic = 0x65735546;

} // namespace

bool TItemIdentity::Matches(const TSearchRec& rec) const {
    switch (By) {
    case ByInode:
        return rec.Device == Device && rec.Inode == Inode &&
               (BirthTime == 0 || rec.BirthTime == 0 || rec.BirthTime == BirthTime);
    case ByAttributes:
        return bool(rec.Attr & kAttrDirectory) == Folder && rec.Size == Size &&
               rec.LastWriteTime == WriteTime;
    case Unknown:
        break;
    }
    return false;
}

bool InodesSurviveRemount(const QString& path) {
    struct statfs fs;
    if (statfs(EncodePath(path).constData(), &fs) != 0)
        return false;
    const long type = long(fs.f_type);
    return type != MSDOS_SUPER_MAGIC && type != kExfatMagic && type != kFuseMagic;
}

TItemIdentity TIdentityReader::Of(const QString& path, const TSearchRec& rec) {
    TItemIdentity id;
    if (rec.Attr == 0)
        return id;
    if (!m_hasLast || rec.Device != m_lastDevice) {
        auto it = m_stable.constFind(rec.Device);
        if (it == m_stable.cend()) {
            // The file system of the folder that holds the entry (a link is
            // not followed to another one).
            const qsizetype slash = path.lastIndexOf(u'/');
            it = m_stable.insert(rec.Device, InodesSurviveRemount(slash > 0 ? path.left(slash)
                                                                            : QStringLiteral("/")));
        }
        m_lastDevice = rec.Device;
        m_lastStable = it.value();
        m_hasLast = true;
    }
    if (m_lastStable) {
        id.By = TItemIdentity::ByInode;
        id.Device = rec.Device;
        id.Inode = rec.Inode;
        id.BirthTime = rec.BirthTime;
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

} // namespace kvl
