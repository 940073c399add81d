/*
 * Creates, lists and reads files below one temporary folder. Relative names are turned into
 * absolute ones by Path, on which the other methods build. Setup failures throw, so a test does
 * not go on with an incomplete tree.
 */
#include "temp_tree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace kvl::test {

TempTree::TempTree(const QStringList& entries) {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    Make(entries);
}

void TempTree::Make(const QStringList& entries, const QByteArray& content) {
    for (const QString& e : entries) {
        if (e.endsWith(u'/'))
            QDir().mkpath(Path(e));
        else
            MakeFile(e, content);
    }
}

void TempTree::MakeFile(const QString& relative, const QByteArray& content) {
    QString full = Path(relative);
    // Parent folders are made first, because opening a file for writing does not create them.
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        throw std::runtime_error("cannot write " + full.toStdString());
}

QString TempTree::Path(const QString& relative) const {
    QString p = m_dir.path();
    if (!relative.isEmpty())
        p += u'/' + relative;
    // The slash of a folder name such as "sub/" is dropped; List relies on this when it cuts off
    // the base path.
    if (p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QStringList TempTree::List(const QString& relative) const {
    QString base = Path(relative);
    QStringList out;
    // Hidden and System bring in dot files and dangling links, which would otherwise be missing
    // from the list.
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString p = it.next();
        // The extra 1 skips the slash after the base.
        QString rel = p.mid(base.size() + 1);
        // A link to a folder is listed without a slash, which tells it from a real folder.
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink())
            rel += u'/';
        out << rel;
    }
    out.sort();
    return out;
}

bool TempTree::Exists(const QString& relative) const {
    // exists() follows links and is false for a dangling one, so links are checked separately.
    return QFileInfo(Path(relative)).exists() || QFileInfo(Path(relative)).isSymLink();
}

QByteArray TempTree::Read(const QString& relative) const {
    QFile f(Path(relative));
    // A file that cannot be opened reads as empty; use Exists to tell the two apart.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace kvl::test
