#include "core/platform/file_sys.h"

#include "core/platform/legacy_names.h"
#include "core/platform/parallel.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <linux/magic.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace kvl {

namespace {

qint64 ToMsecs(const struct statx_timestamp& t) {
    // The nanoseconds count forward even before 1970: -1 s and 500000000 ns give -1000 + 500 =
    // -500.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

TSearchRec RecordFromStatx(const QString& name, const struct statx& st) {
    TSearchRec rec;
    rec.Name = name;
    if (S_ISDIR(st.stx_mode))
        rec.Attr = kAttrDirectory;
    else if (S_ISLNK(st.stx_mode))
        rec.Attr = kAttrNormal | kAttrSymlink;
    else
        rec.Attr = kAttrNormal;
    rec.Size = S_ISDIR(st.stx_mode) ? 0 : qint64(st.stx_size);
    rec.LastWriteTime = ToMsecs(st.stx_mtime);
    rec.LastAccessTime = ToMsecs(st.stx_atime);
    // Not every file system records a birth time; the write time stands in.
    rec.CreationTime = (st.stx_mask & STATX_BTIME) ? ToMsecs(st.stx_btime) : rec.LastWriteTime;
    rec.Device = makedev(st.stx_dev_major, st.stx_dev_minor);
    rec.Inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME)
        rec.BirthTime = qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
    return rec;
}

constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_ATIME | STATX_BTIME | STATX_INO;

bool Statx(int dirfd, const char* path, struct statx& st) {
    // Reading an automount point this way does not trigger the mount.
    return statx(dirfd, path, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &st) == 0;
}

} // namespace

QByteArray EncodePath(const QString& path) {
    return EncodePath(QStringView(path));
}

QByteArray EncodePath(QStringView path) {
    // The encoder writes "?" for a lone surrogate: only a path whose bytes
    // hold one is looked at again, for the bytes of a legacy name.
    QByteArray bytes = path.toUtf8();
    if (Q_UNLIKELY(bytes.contains('?')) && HoldsKeptBytes(path))
        return LegacyPathBytes(path);
    return bytes;
}

TPathBytes::TPathBytes(QStringView path) {
    // A UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair takes 4 for its two), plus
    // one for the NUL. Up to 85 units this is 3 * 85 + 1 = 256 bytes, which still fits the inline
    // buffer.
    m_bytes.resize(3 * path.size() + 1);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char* end = encoder.appendToBuffer(m_bytes.data(), path);
    if (encoder.hasError()) {
        // The bytes of a legacy name, or broken UTF-16 replaced as
        // EncodePath replaces it.
        const QByteArray bytes = EncodePath(path);
        m_bytes.resize(bytes.size() + 1);
        // The range runs one past cend() to take along the NUL that QByteArray keeps after its
        // data.
        std::copy(bytes.cbegin(), bytes.cend() + 1, m_bytes.data());
        return;
    }
    *end++ = '\0';
    // The size counts the NUL, which is why View() takes one off.
    m_bytes.resize(end - m_bytes.data());
}

bool IsRepresentableName(const QByteArray& name) {
    for (char c : name) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // each non-ASCII name would be refused as holding control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec(name);
    return !dec.hasError() && s.toUtf8() == name;
}

std::optional<TSearchRec> StatItem(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    struct statx st;
    if (!Statx(AT_FDCWD, EncodePath(path).constData(), st))
        return std::nullopt;
    // Without a slash lastIndexOf gives -1, so the whole path becomes the name.
    qsizetype slash = path.lastIndexOf(u'/');
    return RecordFromStatx(path.mid(slash + 1), st);
}

std::optional<TSearchRec> StatItemAt(int dirFd, const char* name, const QString& recName) {
    struct statx st;
    if (!Statx(dirFd, name, st))
        return std::nullopt;
    return RecordFromStatx(recName, st);
}

bool FileOrDirExists(const QString& path) {
    struct stat st;
    return !path.isEmpty() && lstat(EncodePath(path).constData(), &st) == 0;
}

bool DirectoryExists(const QString& path) {
    struct stat st;
    return !path.isEmpty() && lstat(EncodePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const QString& path) {
    struct stat st;
    // A dangling link or a link to a folder counts as a file here, so for one unchanged item this
    // and DirectoryExists are never both true.
    return !path.isEmpty() && lstat(EncodePath(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

// Not in every version of linux/magic.h.
constexpr long kFuseMagic = 0x65735546;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;

bool IsNetworkType(const struct statfs& fs) {
    const long type = long(fs.f_type);
    return type == NFS_SUPER_MAGIC || type == SMB_SUPER_MAGIC || type == kCifsMagic ||
           type == kSmb2Magic || type == V9FS_MAGIC || type == kFuseMagic;
}

} // namespace

bool OnNetworkFileSystem(int fd) {
    struct statfs fs;
    return fstatfs(fd, &fs) == 0 && IsNetworkType(fs);
}

bool FolderOnNetworkFileSystem(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    struct statfs fs;
    return statfs(EncodePath(slash > 0 ? path.left(slash) : QStringLiteral("/")).constData(),
                  &fs) == 0 &&
           IsNetworkType(fs);
}

namespace {

// Names as listed, raw bytes one after another, and what reading each found
// (nothing: removed while listing, or, Attr 0 with no name, not
// representable).
struct TListedBatch {
    QByteArray bytes;
    std::vector<qsizetype> starts;
    std::vector<std::optional<TSearchRec>> found;
    // Names in this encoding are read by their bytes (NameKeepingBytes).
    TLegacyEncoding legacy = TLegacyEncoding::None;

    void Read(int dirFd) {
        found.resize(starts.size());
        ReadPart(dirFd, 0, starts.size());
    }

    // The readings of names begin .. end - 1, once found is sized.
    void ReadPart(int dirFd, size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const char* n = bytes.constData() + starts[k];
            const QByteArray raw = QByteArray::fromRawData(n, qsizetype(std::strlen(n)));
            const bool kept = !IsRepresentableName(raw);
            if (kept && !DecodeLegacyName(raw, legacy)) {
                found[k].emplace();
                continue;
            }
            struct statx st;
            if (Statx(dirFd, n, st))
                found[k] =
                    RecordFromStatx(kept ? NameKeepingBytes(raw) : QString::fromUtf8(raw), st);
        }
    }
};

// Names handed to a worker at a time: small enough that the last batch,
// read after the listing ends, is short.
constexpr size_t kListedBatch = 256;

} // namespace

bool ListFolder(const QString& folder, const QString& pattern, QList<TSearchRec>& out, int* skipped,
                TLegacyEncoding legacy) {
    QByteArray dirBytes = EncodePath(folder.isEmpty() ? QStringLiteral("/") : folder);
    int fd = open(dirBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    // Each batch of names is read relative to the open folder on a worker
    // thread while the listing goes on; the last one here. The items found
    // are taken in listing order.
    QByteArray pat = pattern.toUtf8();
    bool matchAll = pattern == QLatin1String("*");
    std::vector<std::unique_ptr<TListedBatch>> batches;
    batches.push_back(std::make_unique<TListedBatch>());
    batches.back()->legacy = legacy;
    TTaskGroup reads;
    const bool network = OnNetworkFileSystem(fd);
    while (dirent* de = readdir(dir)) {
        const char* n = de->d_name;
        if (!std::strcmp(n, ".") || !std::strcmp(n, ".."))
            continue;
        if (!matchAll && fnmatch(pat.constData(), n, 0) != 0)
            continue;
        TListedBatch& batch = *batches.back();
        batch.starts.push_back(batch.bytes.size());
        batch.bytes.append(n, qsizetype(std::strlen(n)) + 1);
        if (!network && batch.starts.size() == kListedBatch) {
            reads.Start([&batch, fd] { batch.Read(fd); });
            batches.push_back(std::make_unique<TListedBatch>());
            batches.back()->legacy = legacy;
        }
    }
    if (network) {
        TListedBatch& all = *batches.back();
        all.found.resize(all.starts.size());
        RunWaiting(int(all.starts.size()), [&all, fd](int begin, int end) {
            all.ReadPart(fd, size_t(begin), size_t(end));
        });
    } else {
        batches.back()->Read(fd);
    }
    reads.Wait();
    closedir(dir);
    qsizetype count = 0;
    for (const auto& batch : batches)
        count += qsizetype(batch->starts.size());
    out.reserve(out.size() + count);
    for (const auto& batch : batches) {
        for (std::optional<TSearchRec>& rec : batch->found) {
            if (!rec)
                continue;
            if (rec->Attr == 0) {
                if (skipped)
                    ++*skipped;
                continue;
            }
            out.append(std::move(*rec));
        }
    }
    return true;
}

bool SameEntryByCase(const QString& current, const QString& other) {
    struct stat a, b;
    if (lstat(EncodePath(current).constData(), &a) != 0 ||
        lstat(EncodePath(other).constData(), &b) != 0)
        return false;
    if (a.st_dev != b.st_dev)
        return false;
    // One name for the inode: both paths reach the same entry.
    if (a.st_ino == b.st_ino && a.st_nlink == 1)
        return true;
    // A hard link, or a FUSE file system that hands out a new inode number at
    // every lookup: the name is another entry only when the folder lists it
    // exactly.
    qsizetype slash = other.lastIndexOf(u'/');
    QString folder = slash > 0 ? other.left(slash) : QStringLiteral("/");
    QByteArray name = EncodePath(other.mid(slash + 1));
    DIR* dir = opendir(EncodePath(folder).constData());
    // A folder that cannot be listed gives false, so ValidStatus goes on treating the target as
    // taken.
    if (!dir)
        return false;
    bool listed = false;
    while (dirent* de = readdir(dir)) {
        if (name == de->d_name) {
            listed = true;
            break;
        }
    }
    closedir(dir);
    // On a file system that ignores case, "A.txt" reaches "a.txt" but the folder lists only the
    // latter, so the result is true.
    return !listed;
}

QString SystemErrorText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace kvl
