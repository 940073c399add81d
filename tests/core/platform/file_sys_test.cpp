#include "core/platform/file_sys.h"

#include "temp_tree.h"

#include <QSet>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

// The names of a folder in the order the system lists them.
QStringList SystemOrder(const QString& folder) {
    QStringList names;
    DIR* dir = opendir(EncodePath(folder).constData());
    while (dirent* de = readdir(dir)) {
        const QString name = QString::fromUtf8(de->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    closedir(dir);
    return names;
}

// A folder of more names than are read at a time: every item once, in
// listing order, with its own reading; names the pattern leaves out are not
// read, and names that are not representable (a control character, bytes
// that are not UTF-8) are counted, not listed.
TEST(FileSys, ListFolderReadsEveryItemOnceInListingOrder) {
    TempTree tree({"sub/"});
    QStringList files;
    for (int i = 0; i < 1500; ++i)
        files << QStringLiteral("f%1.%2").arg(i).arg(i % 3 ? "txt" : "log");
    tree.Make(files, "12345");
    for (const char* bad : {"bad\x01.txt", "bad\xff.txt"})
        ::close(
            ::open((EncodePath(tree.Path()) + "/" + bad).constData(), O_CREAT | O_WRONLY, 0644));

    for (const QString& pattern : {QStringLiteral("*"), QStringLiteral("*.txt")}) {
        SCOPED_TRACE(pattern.toStdString());
        QList<TSearchRec> listed;
        int skipped = 0;
        ASSERT_TRUE(ListFolder(tree.Path(), pattern, listed, &skipped));
        QStringList expected;
        for (const QString& name : SystemOrder(tree.Path())) {
            const bool bad = name.startsWith(QLatin1String("bad"));
            if (!bad && (pattern == QLatin1String("*") || name.endsWith(QLatin1String(".txt"))))
                expected << name;
        }
        QStringList names;
        for (const TSearchRec& rec : listed) {
            names << rec.Name;
            const bool folder = rec.Name == QLatin1String("sub");
            EXPECT_EQ(bool(rec.Attr & kAttrDirectory), folder) << rec.Name.toStdString();
            if (!folder) {
                EXPECT_EQ(rec.Size, 5) << rec.Name.toStdString();
            }
        }
        EXPECT_EQ(names, expected);
        EXPECT_EQ(skipped, 2);
    }
    QList<TSearchRec> none;
    EXPECT_FALSE(ListFolder(tree.Path("missing"), QStringLiteral("*"), none, nullptr));
}

} // namespace
