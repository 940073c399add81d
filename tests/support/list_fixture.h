#pragma once

#include "temp_tree.h"

#include "core/model/file_list.h"

#include <gtest/gtest.h>

namespace kvl::test {

// Adds the entries for paths relative to the tree, in the given order.
inline void AddTreeFiles(TKvlFileList& list, const TempTree& tree, const QStringList& names) {
    QStringList paths;
    for (const QString& n : names)
        paths << tree.Path(n);
    list.Add(paths.join(u'\n'));
}

// A file list over the files of a temporary tree.
class TListTest : public ::testing::Test {
protected:
    explicit TListTest(const QStringList& files) : tree(files) {}

    // Adds the entries for paths relative to the tree, in the given order.
    void Load(const QStringList& names) { AddTreeFiles(list, tree, names); }
    QStringList Paths() const {
        QStringList out;
        for (TKvlFile* e : list.Entries())
            out << e->GetFullPath();
        return out;
    }
    QList<int> Statuses() const {
        QList<int> out;
        for (TKvlFile* e : list.Entries())
            out << e->Status;
        return out;
    }

    TempTree tree;
    TKvlFileList list;
};

} // namespace kvl::test
