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
#include <numeric>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_set>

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

// The names a folder listed, as raw bytes.
class TFolderNames {
public:
    // Lists the folder open as fd; false when it cannot be read.
    bool Read(int fd) {
        const int own = dup(fd);
        DIR* dir = own >= 0 ? fdopendir(own) : nullptr;
        if (!dir) {
            if (own >= 0)
                close(own);
            return false;
        }
        std::vector<std::pair<size_t, size_t>> spans;
        while (dirent* de = readdir(dir)) {
            const size_t len = strlen(de->d_name);
            spans.emplace_back(size_t(m_bytes.size()), len);
            m_bytes.append(de->d_name, qsizetype(len));
        }
        closedir(dir);
        m_names.reserve(spans.size());
        for (const auto& [at, len] : spans)
            m_names.insert(std::string_view(m_bytes.constData() + at, len));
        return true;
    }

    bool Contains(const QByteArray& name) const {
        return m_names.count(std::string_view(name.constData(), size_t(name.size()))) != 0;
    }

private:
    QByteArray m_bytes;
    std::unordered_set<std::string_view> m_names;
};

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
    std::unique_ptr<TFolderNames> names;
};

std::vector<std::optional<TSearchRec>> ReadItems(const QStringList& paths, bool mostlyMissing) {
    const int n = int(paths.size());
    // Each path's folder group (-1: read by its whole path) and where its
    // name starts.
    std::vector<int> groupOf(size_t(n), -1);
    std::vector<int> nameAt(size_t(n), 0);
    std::vector<TFolderGroup> groups;
    QList<QString> folders;
    QHash<QStringView, int> byFolder;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        const QString& path = paths[i];
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash < 0 || slash + 1 == path.size())
            continue;
        const QStringView folder = QStringView(path).left(slash);
        // Paths of one folder mostly follow each other.
        if (last < 0 || folder != QStringView(folders[last])) {
            const auto it = byFolder.constFind(folder);
            if (it != byFolder.cend()) {
                last = it.value();
            } else {
                last = int(groups.size());
                groups.emplace_back();
                folders.append(folder.toString());
                byFolder.insert(QStringView(folders.last()), last);
            }
        }
        ++groups[size_t(last)].count;
        groupOf[size_t(i)] = last;
        nameAt[size_t(i)] = int(slash + 1);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].count < kOpenFrom)
            continue;
        const QString& folder = folders[qsizetype(g)];
        const QByteArray bytes = EncodePath(folder.isEmpty() ? QStringLiteral("/") : folder);
        const bool list = mostlyMissing && groups[g].count >= kListFrom;
        const int fd =
            open(bytes.constData(), (list ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
        groups[g].fd = fd;
        if (list && fd >= 0 && AlwaysTellsCase(fd) &&
            MostEntries(fd) <= kListPerName * groups[g].count) {
            auto names = std::make_unique<TFolderNames>();
            if (names->Read(fd))
                groups[g].names = std::move(names);
        }
    }
    // The paths of listed folders are first looked up in the listings, in
    // memory (and so in parallel only when there are many); the system is
    // then asked about the rest, and about the names a listing holds.
    std::vector<int> asked;
    const bool anyListed = std::any_of(groups.begin(), groups.end(),
                                       [](const TFolderGroup& g) { return bool(g.names); });
    if (anyListed) {
        std::vector<char> listedMissing(size_t(n), 0);
        RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) {
                const int g = groupOf[size_t(i)];
                const TFolderNames* names = g >= 0 ? groups[size_t(g)].names.get() : nullptr;
                listedMissing[size_t(i)] =
                    names &&
                    !names->Contains(EncodePath(QStringView(paths[i]).sliced(nameAt[size_t(i)])));
            }
        });
        for (int i = 0; i < n; ++i) {
            if (!listedMissing[size_t(i)])
                asked.push_back(i);
        }
    } else {
        asked.resize(size_t(n));
        std::iota(asked.begin(), asked.end(), 0);
    }
    std::vector<std::optional<TSearchRec>> readings(static_cast<size_t>(n));
    RunInStretches(int(asked.size()), kParallelReadsFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k) {
            const int i = asked[size_t(k)];
            const int g = groupOf[size_t(i)];
            const int fd = g >= 0 ? groups[size_t(g)].fd : -1;
            if (fd < 0) {
                readings[size_t(i)] = StatItem(paths[i]);
                continue;
            }
            const QString name = paths[i].mid(nameAt[size_t(i)]);
            readings[size_t(i)] = StatItemAt(fd, EncodePath(name).constData(), name);
        }
    });
    for (const TFolderGroup& group : groups) {
        if (group.fd >= 0)
            close(group.fd);
    }
    return readings;
}

} // namespace

std::vector<std::optional<TSearchRec>> StatItems(const QStringList& paths) {
    return ReadItems(paths, false);
}

std::vector<std::optional<TSearchRec>> StatItemsMostlyMissing(const QStringList& paths) {
    return ReadItems(paths, true);
}

} // namespace kvl
