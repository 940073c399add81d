#include "core/platform/item_reader.h"

#include "core/platform/parallel.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/fs.h>
#include <linux/magic.h>
#include <memory>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace kvl {

namespace {

// Folders with fewer items asked about are not opened: opening costs about as
// much as walking the path a few times.
constexpr int kOpenFrom = 16;

// A folder is listed instead of asked about name by name only when that many
// names of it are asked about, and when it holds at most kListPerName times
// as many entries as that (a listing costs a fraction of a failed lookup per
// entry).
constexpr int kListFrom = 512;
constexpr qint64 kListPerName = 4;

// Fewer readings than this are made one after another even on a network
// file system.
constexpr int kNetworkReadsFrom = 32;

// Calls read(begin, end) over [0, n) as RunInStretches does for readings of
// the disk; where the paths (the first of them tells) are on a network file
// system, with RunWaiting.
void RunReads(const QStringList& paths, int n, const std::function<void(int, int)>& read) {
    if (n >= kNetworkReadsFrom && FolderOnNetworkFileSystem(paths[0])) {
        RunWaiting(n, read);
        return;
    }
    RunInStretches(n, kParallelReadsFrom, 8,
                   [&read](int begin, int end, int) { read(begin, end); });
}

// What a listing gave for a name: its entry type (DT_DIR, DT_REG, ...,
// DT_UNKNOWN when it gave none) and its inode number.
struct TListedName {
    unsigned char Type = DT_UNKNOWN;
    quint64 Inode = 0;
};

} // namespace

// The names a folder listed, as raw bytes, with what the listing gave each.
class TFolderNames {
public:
    // Lists the folder open as fd; false when it cannot be read.
    bool Read(int fd) {
        struct stat st;
        if (fstat(fd, &st) != 0)
            return false;
        m_device = st.st_dev;
        m_inode = st.st_ino;
        const int own = dup(fd);
        DIR* dir = own >= 0 ? fdopendir(own) : nullptr;
        if (!dir) {
            if (own >= 0)
                close(own);
            return false;
        }
        struct TSpan {
            size_t at, len;
            TListedName listed;
        };
        std::vector<TSpan> spans;
        while (dirent* de = readdir(dir)) {
            const size_t len = strlen(de->d_name);
            spans.push_back({size_t(m_bytes.size()), len, {de->d_type, quint64(de->d_ino)}});
            m_bytes.append(de->d_name, qsizetype(len));
        }
        closedir(dir);
        m_names.reserve(qsizetype(spans.size()));
        for (const TSpan& span : spans)
            m_names.insert(QByteArrayView(m_bytes.constData() + span.at, qsizetype(span.len)),
                           span.listed);
        return true;
    }

    // What the listing gave for the name, or nothing when it was not listed.
    std::optional<TListedName> Find(QByteArrayView name) const {
        const auto it = m_names.constFind(name);
        if (it == m_names.cend())
            return std::nullopt;
        return it.value();
    }
    quint64 Device() const { return m_device; }
    // Whether the listing is that of the folder open as fd.
    bool Lists(int fd) const {
        struct stat st;
        return fstat(fd, &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode;
    }

private:
    QByteArray m_bytes;
    QHash<QByteArrayView, TListedName> m_names;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

namespace {

// File systems on which two names that differ in letter case are always two
// names (unless a folder is marked to ignore case).
bool AlwaysTellsCase(int fd) {
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0)
        return false;
    if (fs.f_type != TMPFS_MAGIC && fs.f_type != EXT4_SUPER_MAGIC && fs.f_type != BTRFS_SUPER_MAGIC)
        return false;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        return fs.f_type == BTRFS_SUPER_MAGIC;
    return (flags & FS_CASEFOLD_FL) == 0;
}

// The most entries the folder can hold, from its size: at least 12 bytes per
// entry on ext4, 20 on tmpfs, and 2 per name on btrfs (its size counts each
// name twice).
qint64 MostEntries(int fd) {
    struct stat st;
    struct statfs fs;
    if (fstat(fd, &st) != 0 || fstatfs(fd, &fs) != 0)
        return std::numeric_limits<qint64>::max();
    const qint64 perEntry = fs.f_type == TMPFS_MAGIC ? 20 : fs.f_type == EXT4_SUPER_MAGIC ? 12 : 2;
    return qint64(st.st_size) / perEntry + 2;
}

struct TFolderGroup {
    int count = 0;
    int fd = -1;
    // Listed: a name it lacks is missing.
    std::shared_ptr<const TFolderNames> names;
};

// The paths grouped by folder, with the folders asked about often opened
// (and, when asked for, listed) once for all their names.
class TFolderGroups {
public:
    TFolderGroups(const QStringList& paths, bool list, const TFolderListings* ahead = nullptr)
        : m_paths(paths) {
        const int n = int(paths.size());
        m_groupOf.assign(size_t(n), -1);
        m_nameAt.assign(size_t(n), 0);
        // Where each name starts (0: the path has no folder to group by),
        // and whether the folder is that of the path before: found on
        // several threads when there are many paths, as it reads them all.
        std::vector<char> sameAsBefore(size_t(n), 0);
        RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) {
                const qsizetype slash = paths[i].lastIndexOf(u'/');
                if (slash >= 0 && slash + 1 < paths[i].size())
                    m_nameAt[size_t(i)] = int(slash + 1);
            }
        });
        RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
            for (int i = std::max(begin, 1); i < end; ++i) {
                const int at = m_nameAt[size_t(i)];
                sameAsBefore[size_t(i)] =
                    at > 0 && m_nameAt[size_t(i) - 1] == at &&
                    QStringView(paths[i]).left(at) == QStringView(paths[i - 1]).left(at);
            }
        });
        // Paths of one folder mostly follow each other: only where the
        // folder changes is it looked up.
        QList<QString> folders;
        QHash<QStringView, int> byFolder;
        for (int i = 0; i < n; ++i) {
            const int at = m_nameAt[size_t(i)];
            if (at == 0)
                continue;
            int g = sameAsBefore[size_t(i)] ? m_groupOf[size_t(i) - 1] : -1;
            if (g < 0) {
                const QStringView folder = QStringView(paths[i]).left(at - 1);
                const auto it = byFolder.constFind(folder);
                if (it != byFolder.cend()) {
                    g = it.value();
                } else {
                    g = int(m_groups.size());
                    m_groups.emplace_back();
                    folders.append(folder.toString());
                    byFolder.insert(QStringView(folders.last()), g);
                }
            }
            ++m_groups[size_t(g)].count;
            m_groupOf[size_t(i)] = g;
        }
        for (size_t g = 0; g < m_groups.size(); ++g) {
            TFolderGroup& group = m_groups[g];
            if (group.count < kOpenFrom)
                continue;
            const QString& folder = folders[qsizetype(g)];
            const QByteArray bytes = EncodePath(folder.isEmpty() ? QStringLiteral("/") : folder);
            const bool listed = list && group.count >= kListFrom;
            group.fd =
                open(bytes.constData(), (listed ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
            if (listed && group.fd >= 0 && AlwaysTellsCase(group.fd) &&
                MostEntries(group.fd) <= kListPerName * group.count) {
                std::shared_ptr<const TFolderNames> made = ahead ? ahead->Of(folder) : nullptr;
                if (made && made->Lists(group.fd)) {
                    group.names = std::move(made);
                } else {
                    auto names = std::make_shared<TFolderNames>();
                    if (names->Read(group.fd))
                        group.names = std::move(names);
                }
            }
        }
    }
    TFolderGroups(const TFolderGroups&) = delete;
    TFolderGroups& operator=(const TFolderGroups&) = delete;
    ~TFolderGroups() {
        for (const TFolderGroup& group : m_groups) {
            if (group.fd >= 0)
                close(group.fd);
        }
    }

    // StatItem of path i, relative to its folder when that is open.
    std::optional<TSearchRec> Read(int i) const {
        const int fd = FolderFd(i);
        if (fd < 0)
            return StatItem(m_paths[i]);
        const QString name = m_paths[i].mid(m_nameAt[size_t(i)]);
        return StatItemAt(fd, TPathBytes(name).Data(), name);
    }

    // What the listing of path i's folder says of it: nothing when the
    // folder was not listed or gave no type for the name. The numbers of a
    // listed item go to *numbers (a folder's device is the listed folder's:
    // another for a mount point, which a reading then tells apart).
    std::optional<TItemKind> Listed(int i, TItemNumbers* numbers) const {
        const int g = m_groupOf[size_t(i)];
        const TFolderNames* names = g >= 0 ? m_groups[size_t(g)].names.get() : nullptr;
        if (!names)
            return std::nullopt;
        const std::optional<TListedName> listed =
            names->Find(TPathBytes(QStringView(m_paths[i]).sliced(m_nameAt[size_t(i)])).View());
        if (!listed)
            return TItemKind::Missing;
        if (listed->Type == DT_UNKNOWN)
            return std::nullopt;
        if (numbers)
            *numbers = {names->Device(), listed->Inode};
        return listed->Type == DT_DIR ? TItemKind::Folder : TItemKind::File;
    }

private:
    int FolderFd(int i) const {
        const int g = m_groupOf[size_t(i)];
        return g >= 0 ? m_groups[size_t(g)].fd : -1;
    }

    const QStringList& m_paths;
    // Each path's folder group (-1: read by its whole path) and where its
    // name starts.
    std::vector<int> m_groupOf;
    std::vector<int> m_nameAt;
    std::vector<TFolderGroup> m_groups;
};

} // namespace

std::vector<std::optional<TSearchRec>> StatItems(const QStringList& paths) {
    const TFolderGroups groups(paths, false);
    std::vector<std::optional<TSearchRec>> readings(static_cast<size_t>(paths.size()));
    RunReads(paths, int(paths.size()), [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            readings[size_t(i)] = groups.Read(i);
    });
    return readings;
}

std::vector<TPathReading> ReadPaths(const QStringList& paths) {
    std::vector<std::optional<TSearchRec>> readings = StatItems(paths);
    std::vector<TPathReading> items(readings.size());
    RunInStretches(int(paths.size()), kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k) {
            TPathReading& item = items[size_t(k)];
            item.Path = paths[k];
            if (readings[size_t(k)])
                item.Rec = std::move(*readings[size_t(k)]);
            else
                item.Rec.Name = paths[k].mid(paths[k].lastIndexOf(u'/') + 1);
        }
    });
    return items;
}

TItemReader::~TItemReader() {
    if (m_fd >= 0)
        close(m_fd);
}

std::optional<TSearchRec> TItemReader::Read(const QString& path, bool named) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0 || slash + 1 == path.size()) {
        std::optional<TSearchRec> rec = StatItem(path);
        if (rec && !named)
            rec->Name.clear();
        return rec;
    }
    const QStringView folder = QStringView(path).left(slash);
    if (m_fd < 0 || folder != m_folder) {
        if (m_fd >= 0)
            close(m_fd);
        m_folder = folder.toString();
        m_fd = open(TPathBytes(folder).Data(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_fd < 0) {
        std::optional<TSearchRec> rec = StatItem(path);
        if (rec && !named)
            rec->Name.clear();
        return rec;
    }
    const QStringView name = QStringView(path).sliced(slash + 1);
    return StatItemAt(m_fd, TPathBytes(name).Data(), named ? name.toString() : QString());
}

std::optional<TSearchRec> TItemReader::ReadIn(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return Read(u'/' + name, false);
    if (m_fd < 0 || folder != m_folder) {
        if (m_fd >= 0)
            close(m_fd);
        m_folder = folder;
        m_fd = open(TPathBytes(folder).Data(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_fd < 0) {
        std::optional<TSearchRec> rec = StatItem(folder + u'/' + name);
        if (rec)
            rec->Name.clear();
        return rec;
    }
    return StatItemAt(m_fd, TPathBytes(name).Data(), QString());
}

std::vector<std::optional<TSearchRec>>
StatItemsIn(int count, const std::function<const QString&(int)>& folderOf,
            const std::function<const QString&(int)>& nameOf) {
    std::vector<std::optional<TSearchRec>> readings(static_cast<size_t>(count));
    auto read = [&](int begin, int end) {
        TItemReader reader;
        for (int k = begin; k < end; ++k)
            readings[size_t(k)] = reader.ReadIn(folderOf(k), nameOf(k));
    };
    if (count >= kNetworkReadsFrom && FolderOnNetworkFileSystem(folderOf(0) + u'/' + nameOf(0)))
        RunWaiting(count, read);
    else
        RunInStretches(count, kParallelReadsFrom, 8,
                       [&read](int begin, int end, int) { read(begin, end); });
    return readings;
}

TItemKind KindOf(const std::optional<TSearchRec>& reading) {
    if (!reading)
        return TItemKind::Missing;
    return (reading->Attr & kAttrDirectory) ? TItemKind::Folder : TItemKind::File;
}

struct TFolderListings::TState {
    QStringList Folders;
    std::vector<std::shared_ptr<const TFolderNames>> Names;
    TTaskGroup Tasks;
    std::once_flag Waited;
};

TFolderListings::TFolderListings(const std::vector<TPathReading>& items)
    : m_state(std::make_unique<TState>()) {
    // The items of a folder mostly follow each other.
    QHash<QStringView, int> counts;
    QStringView last;
    int run = 0;
    auto count = [&] {
        if (run > 0)
            counts[last] += run;
    };
    for (const TPathReading& item : items) {
        const qsizetype slash = item.Path.lastIndexOf(u'/');
        const QStringView folder = QStringView(item.Path).left(std::max<qsizetype>(slash, 0));
        if (folder != last) {
            count();
            last = folder;
            run = 0;
        }
        ++run;
    }
    count();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() >= kListFrom)
            m_state->Folders.append(it.key().toString());
    }
    m_state->Names.resize(size_t(m_state->Folders.size()));
    for (qsizetype k = 0; k < m_state->Folders.size(); ++k) {
        m_state->Tasks.Start([state = m_state.get(), k] {
            const QString& folder = state->Folders[k];
            const int fd =
                open(EncodePath(folder.isEmpty() ? QStringLiteral("/") : folder).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return;
            // A listing answers only where letter case always tells names
            // apart; elsewhere it would be read for nothing.
            auto names = std::make_shared<TFolderNames>();
            if (AlwaysTellsCase(fd) && names->Read(fd))
                state->Names[size_t(k)] = std::move(names);
            close(fd);
        });
    }
}

TFolderListings::~TFolderListings() {
    std::call_once(m_state->Waited, [this] { m_state->Tasks.Wait(); });
}

std::shared_ptr<const TFolderNames> TFolderListings::Of(const QString& folder) const {
    std::call_once(m_state->Waited, [this] { m_state->Tasks.Wait(); });
    const qsizetype k = m_state->Folders.indexOf(folder);
    return k >= 0 ? m_state->Names[size_t(k)] : nullptr;
}

std::vector<TItemKind> ItemKinds(const QStringList& paths, std::vector<TItemNumbers>* numbers,
                                 const TFolderListings* ahead) {
    const int n = int(paths.size());
    const TFolderGroups groups(paths, true, ahead);
    if (numbers)
        numbers->assign(size_t(n), TItemNumbers());
    // The listings answer first, in memory (and so in parallel only when
    // there are many); the system is then asked about the rest.
    std::vector<TItemKind> kinds(static_cast<size_t>(n), TItemKind::Missing);
    std::vector<char> answered(static_cast<size_t>(n), 0);
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            if (const std::optional<TItemKind> kind =
                    groups.Listed(i, numbers ? &(*numbers)[size_t(i)] : nullptr)) {
                kinds[size_t(i)] = *kind;
                answered[size_t(i)] = 1;
            }
        }
    });
    std::vector<int> asked;
    for (int i = 0; i < n; ++i) {
        if (!answered[size_t(i)])
            asked.push_back(i);
    }
    RunReads(paths, int(asked.size()), [&](int begin, int end) {
        for (int k = begin; k < end; ++k) {
            const int i = asked[size_t(k)];
            const std::optional<TSearchRec> reading = groups.Read(i);
            kinds[size_t(i)] = KindOf(reading);
            if (numbers && reading)
                (*numbers)[size_t(i)] = {reading->Device, reading->Inode};
        }
    });
    return kinds;
}

} // namespace kvl
