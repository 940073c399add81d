#pragma once

#include "core/model/file_list.h"
#include "core/settings/main_config.h"
#include "temp_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvl::test {

// A program folder of its own (logs go to its "log" folder), a trash of its
// own, and a tree of files to rename through a list that shows extensions.
class LogFixture : public ::testing::Test {
protected:
    LogFixture() {
        qputenv("KAVOLIN_HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
        MainConfig() = TMainConfig();
        list.SetShowExt(true);
    }
    ~LogFixture() override { MainConfig() = TMainConfig(); }

    void Load(const QStringList& names) {
        QStringList paths;
        for (const QString& n : names)
            paths << tree.Path(n);
        list.Add(paths.join('\n'));
    }
    QString LogDir() const { return home.path() + "/log"; }
    QList<quint8> Statuses() const {
        QList<quint8> s;
        for (int i = 0; i < list.Count(); ++i)
            s << list.GetEntry(i)->Status;
        return s;
    }

    QTemporaryDir home;
    TempTree tree{{"a.txt", "b.txt", "c.txt", "d/", "d/x"}};
    TKvlFileList list;
};

} // namespace kvl::test
