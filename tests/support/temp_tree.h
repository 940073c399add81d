#pragma once

#include "qt_print.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kvl::test {

// A temporary folder filled from a list of relative paths. A path ending in
// "/" is a folder; any other path is a file (its parent folders are created).
// The folder and all it holds are removed when the object goes away.
class TempTree {
public:
    explicit TempTree(const QStringList& entries = {});

    // Creates more entries; a file gets the given content.
    void Make(const QStringList& entries, const QByteArray& content = {});
    void MakeFile(const QString& relative, const QByteArray& content);

    // Absolute path of a relative path inside the tree ("" gives the root).
    QString Path(const QString& relative = {}) const;
    // Every item below the tree (or below a relative folder), relative to
    // that folder, folders with a trailing "/", sorted.
    QStringList List(const QString& relative = {}) const;
    bool Exists(const QString& relative) const;
    QByteArray Read(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

} // namespace kvl::test
