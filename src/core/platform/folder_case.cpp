#include "core/platform/folder_case.h"

#include "core/platform/file_sys.h"
#include "core/platform/parallel.h"
#include "core/platform/path_rules.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

const PathStyle kStyle = PathStyle::Posix;

// How many entries of a folder the probe reads to find one to ask about.
constexpr int kProbeEntries = 256;
// How many folders up a folder without a telling entry looks.
constexpr int kProbeDepth = 16;

std::atomic<const TFolderCaseQuery*> g_query{nullptr};

// The name in the other letter case (upper, or lower for a name in upper
// case), when that is another name of the same length whose letters differ
// in case only; else empty.
QString OtherCase(const QString& name) {
    QString other = name.toUpper();
    if (other == name)
        other = name.toLower();
    if (other == name || other.size() != name.size() ||
        other.compare(name, Qt::CaseInsensitive) != 0)
        return QString();
    return other;
}

// The name in the other normalisation form (decomposed for a composed name),
// when that is another text; else empty.
QString OtherForm(const QString& name) {
    const QString composed = name.normalized(QString::NormalizationForm_C);
    const QString other =
        composed == name ? name.normalized(QString::NormalizationForm_D) : composed;
    return other == name ? QString() : other;
}

// One existing folder, read once: its entries' names as far as read, and
// lookups of other names in it.
class TProbedFolder {
public:
    explicit TProbedFolder(const QString& folder)
        : m_dir(opendir(EncodePath(folder).constData())) {}
    ~TProbedFolder() {
        if (m_dir)
            closedir(m_dir);
    }
    TProbedFolder(const TProbedFolder&) = delete;
    TProbedFolder& operator=(const TProbedFolder&) = delete;

    bool Open() const { return m_dir != nullptr; }
    int Fd() const { return dirfd(m_dir); }

    // The next entry's name (neither "." nor ".."), or nothing at the end.
    std::optional<QByteArray> Next() {
        while (dirent* de = readdir(m_dir)) {
            const QByteArray name(de->d_name);
            if (name == "." || name == "..")
                continue;
            m_listed.insert(name);
            return name;
        }
        return std::nullopt;
    }

    // Whether other, another spelling of the entry name, reaches the same
    // entry. Where the inode numbers say nothing (a hard link, or a FUSE file
    // system that hands out a new number at every lookup), the folder is
    // read to its end: other is an entry of its own exactly when it is
    // listed.
    bool SameEntry(const QByteArray& name, const QByteArray& other) {
        struct stat a, b;
        if (fstatat(Fd(), other.constData(), &b, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (fstatat(Fd(), name.constData(), &a, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (a.st_dev != b.st_dev)
            return false;
        if (a.st_ino == b.st_ino && a.st_nlink == 1)
            return true;
        while (!m_listed.contains(other)) {
            if (!Next())
                return true;
        }
        return false;
    }

private:
    DIR* m_dir;
    QSet<QByteArray> m_listed;
};

// Whether the folder carries the system's case-folding flag (casefold ext4
// and f2fs folders, which also compare names in one normalisation form).
bool HasCaseFoldFlag(int fd) {
    int flags = 0;
    return ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
}

struct TProbeAnswer {
    TFolderCase Rule;
    bool CaseKnown = false;
    bool FormKnown = false;
};

// knownName: a name the folder holds, or empty. Without withForm the
// normalisation counts as known (not normalising).
TProbeAnswer ProbeExisting(const QString& folder, const QString& knownName, bool withForm) {
    TProbeAnswer answer;
    answer.FormKnown = !withForm;
    TProbedFolder dir(folder);
    if (!dir.Open())
        return answer;
    if (HasCaseFoldFlag(dir.Fd())) {
        answer.Rule = {true, true};
        answer.CaseKnown = answer.FormKnown = true;
        return answer;
    }
    const QString other = knownName.isEmpty() ? QString() : OtherCase(knownName);
    if (!other.isEmpty()) {
        answer.Rule.IgnoresCase = dir.SameEntry(EncodePath(knownName), EncodePath(other));
        answer.CaseKnown = true;
    }
    for (int read = 0; read < kProbeEntries && !(answer.CaseKnown && answer.FormKnown); ++read) {
        const std::optional<QByteArray> bytes = dir.Next();
        if (!bytes)
            break;
        // Only a name beyond ASCII has another normalisation form.
        const bool ascii = std::all_of(bytes->begin(), bytes->end(),
                                       [](char c) { return (unsigned char)c < 0x80; });
        if (answer.CaseKnown && ascii)
            continue;
        const QString name = QString::fromUtf8(*bytes);
        if (!answer.CaseKnown) {
            const QString other = OtherCase(name);
            if (!other.isEmpty()) {
                answer.Rule.IgnoresCase = dir.SameEntry(*bytes, EncodePath(other));
                answer.CaseKnown = true;
            }
        }
        if (!answer.FormKnown && !ascii) {
            const QString other = OtherForm(name);
            if (!other.isEmpty()) {
                answer.Rule.Normalises = dir.SameEntry(*bytes, EncodePath(other));
                answer.FormKnown = true;
            }
        }
    }
    return answer;
}

dev_t DeviceOf(const QString& path) {
    struct stat st;
    return lstat(EncodePath(path).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

} // namespace

TFolderCase ProbeFolderCase(const QString& folder, const QString& knownName, bool withForm) {
    QString current = folder.isEmpty() ? QStringLiteral("/") : folder;
    // A name of the folder asked about; above it, the name of the folder
    // below.
    QString known = knownName;
    while (!DirectoryExists(current)) {
        const qsizetype slash = LastSeparatorPos(current, kStyle);
        if (slash < 0)
            return {};
        current = slash == 0 ? QStringLiteral("/") : current.left(slash);
        known.clear();
    }
    TFolderCase rule;
    bool caseKnown = false, formKnown = !withForm;
    for (int depth = 0; depth < kProbeDepth; ++depth) {
        const TProbeAnswer answer = ProbeExisting(current, known, withForm && !formKnown);
        if (!caseKnown && answer.CaseKnown) {
            rule.IgnoresCase = answer.Rule.IgnoresCase;
            caseKnown = true;
        }
        if (!formKnown && answer.FormKnown) {
            rule.Normalises = answer.Rule.Normalises;
            formKnown = true;
        }
        // A folder whose names all lie within ASCII tells nothing of
        // normalisation; the folder above is asked about case only.
        if (caseKnown || current == u"/")
            break;
        // The folder above answers for this one while both are on one file
        // system; its entries include this folder's own name.
        const QString parent = FolderPart(current, kStyle);
        const QString above = parent.isEmpty() ? QStringLiteral("/") : parent;
        if (DeviceOf(above) != DeviceOf(current))
            break;
        known = NamePart(current, kStyle);
        current = above;
    }
    return rule;
}

void SetFolderCaseQuery(const TFolderCaseQuery* query) {
    g_query.store(query);
}

TFolderCase QueryFolderCase(const QString& folder, const QString& knownName, bool withForm) {
    if (const TFolderCaseQuery* query = g_query.load())
        return query->Of(folder);
    return ProbeFolderCase(folder, knownName, withForm);
}

bool IsAsciiName(QStringView name) {
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

namespace {

// Whether the name is surely in composed form (NFC) without normalising it:
// every character lies where NFC changes nothing and nothing composes with a
// character before it. Below U+0300 (Latin with its precomposed letters),
// the kana and CJK punctuation but the two combining voiced marks, the
// unified ideographs and the full- and half-width forms. Other names are
// left to the normalisation.
bool IsSurelyComposed(QStringView name) {
    return std::all_of(name.begin(), name.end(), [](QChar ch) {
        const char16_t c = ch.unicode();
        return c < 0x300 || (c >= 0x3000 && c <= 0x30FF && c != 0x3099 && c != 0x309A) ||
               (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
               (c >= 0xFF00 && c <= 0xFFEF);
    });
}

// Whether the name has no decomposed form other than itself: no character
// with a canonical decomposition (Hangul syllables decompose by rule) and no
// combining mark to reorder.
bool HasNoOtherDecomposedForm(QStringView name) {
    return std::all_of(name.begin(), name.end(), [](QChar ch) {
        return ch.decompositionTag() != QChar::Canonical && ch.combiningClass() == 0 &&
               !(ch.unicode() >= 0xAC00 && ch.unicode() <= 0xD7A3) && !ch.isSurrogate();
    });
}

QString Composed(QStringView name) {
    return IsSurelyComposed(name) ? name.toString()
                                  : name.toString().normalized(QString::NormalizationForm_C);
}

} // namespace

QString FoldedName(QStringView name, const TFolderCase& rule) {
    QString folded = rule.Normalises ? Composed(name) : name.toString();
    if (rule.IgnoresCase) {
        folded = folded.toCaseFolded();
        if (rule.Normalises)
            folded = Composed(folded);
    }
    return folded;
}

bool DiffersInCaseOrFormOnly(QStringView a, QStringView b) {
    if (a == b)
        return false;
    if (IsAsciiName(a) && IsAsciiName(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    const TFolderCase both{true, true};
    return FoldedName(a, both) == FoldedName(b, both);
}

bool TakenInOtherForm(const QString& current, const QString& path) {
    const qsizetype slash = LastSeparatorPos(path, kStyle);
    const QStringView name = QStringView(path).sliced(slash + 1);
    if (IsAsciiName(name))
        return false;
    // Most names are in both forms already: nothing to look up then.
    const bool composed = IsSurelyComposed(name);
    if (composed && HasNoOtherDecomposedForm(name))
        return false;
    for (QString::NormalizationForm form :
         {QString::NormalizationForm_C, QString::NormalizationForm_D}) {
        if (composed && form == QString::NormalizationForm_C)
            continue;
        const QString other = path.left(slash + 1) + name.toString().normalized(form);
        if (other == path || other == current)
            continue;
        // Where the folder normalises, the other form reaches the item itself.
        if (FileOrDirExists(other) && !SameEntryByCase(current, other))
            return true;
    }
    return false;
}

TFolderCase TFolderCaseCache::Of(QStringView folder, QStringView knownName, bool withForm) {
    if (m_hasLast && m_lastFolder == folder && (m_last.FormKnown || !withForm))
        return m_last.Rule;
    const QString path = folder.toString();
    auto it = m_known.find(path);
    if (it == m_known.end()) {
        it = m_known.insert(path, {QueryFolderCase(path, knownName.toString(), withForm),
                                   withForm || g_query.load() != nullptr});
    } else if (withForm && !it->FormKnown) {
        it->Rule.Normalises = QueryFolderCase(path, knownName.toString(), true).Normalises;
        it->FormKnown = true;
    }
    m_lastFolder = path;
    m_last = it.value();
    m_hasLast = true;
    return m_last.Rule;
}

QString TFolderCaseCache::FoldedKey(const QString& path) {
    const qsizetype slash = LastSeparatorPos(path, kStyle);
    if (slash < 0)
        return QString();
    const bool beyondAscii = !IsAsciiName(QStringView(path).sliced(slash + 1));
    // The folder's own normalisation matters only when not every folder
    // counts as normalising.
    const bool withForm = beyondAscii && !m_normalisesAll;
    TFolderCase rule = slash == 0 ? Of(QStringView(u"/"), {}, withForm)
                                  : Of(QStringView(path).left(slash), {}, withForm);
    if (beyondAscii && m_normalisesAll)
        rule.Normalises = true;
    if (!rule.Folds())
        return QString();
    const QStringView name = QStringView(path).sliced(slash + 1);
    // A composed name where case counts is its own key (no copy made).
    if (!rule.IgnoresCase && IsSurelyComposed(name))
        return path;
    return path.left(slash + 1) + FoldedName(name, rule);
}

QString TFolderCaseCache::FoldedKeyIn(const QString& folder, const QString& name) {
    const bool beyondAscii = !IsAsciiName(name);
    const bool withForm = beyondAscii && !m_normalisesAll;
    TFolderCase rule = Of(folder.isEmpty() ? QStringView(u"/") : QStringView(folder), {}, withForm);
    if (beyondAscii && m_normalisesAll)
        rule.Normalises = true;
    if (!rule.Folds() || (!rule.IgnoresCase && IsSurelyComposed(name)))
        return QString();
    return JoinPath(folder, FoldedName(name, rule), kStyle);
}

QStringList TFolderCaseCache::Keys(const QStringList& paths) {
    QStringList keys;
    keys.reserve(paths.size());
    for (const QString& path : paths) {
        const QString folded = FoldedKey(path);
        keys.append(folded.isEmpty() ? path : folded);
    }
    return keys;
}

void TFolderCaseCache::Learn(const std::vector<TFolderAsked>& folders) {
    std::vector<const TFolderAsked*> asked;
    for (const TFolderAsked& f : folders) {
        const auto it = m_known.constFind(f.Folder);
        if (it == m_known.cend() || (f.WithForm && !it->FormKnown))
            asked.push_back(&f);
    }
    if (asked.size() < 2 || !FolderOnNetworkFileSystem(asked.front()->Folder + u'/'))
        return;
    std::vector<TKnown> answers(asked.size());
    RunWaiting(int(asked.size()), [&asked, &answers](int begin, int end) {
        for (int k = begin; k < end; ++k) {
            const TFolderAsked& f = *asked[size_t(k)];
            answers[size_t(k)] = {QueryFolderCase(f.Folder, f.KnownName, f.WithForm),
                                  f.WithForm || g_query.load() != nullptr};
        }
    });
    for (size_t k = 0; k < asked.size(); ++k)
        m_known.insert(asked[k]->Folder, answers[k]);
    m_hasLast = false;
}

void TFolderCaseCache::Clear() {
    m_known.clear();
    m_hasLast = false;
}

} // namespace kvl
