#include "core/platform/item_reader.h"

#include "temp_tree.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

void ExpectSameReadings(const QStringList& paths,
                        const std::vector<std::optional<TSearchRec>>& readings) {
    ASSERT_EQ(readings.size(), size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const std::optional<TSearchRec> one = StatItem(paths[i]);
        ASSERT_EQ(bool(readings[size_t(i)]), bool(one));
        if (!one)
            continue;
        EXPECT_EQ(readings[size_t(i)]->Name, one->Name);
        EXPECT_EQ(readings[size_t(i)]->Attr, one->Attr);
        EXPECT_EQ(readings[size_t(i)]->Size, one->Size);
        EXPECT_EQ(readings[size_t(i)]->LastWriteTime, one->LastWriteTime);
    }
}

// Many names of one folder (read relative to it, or answered from its
// listing), mixed with a few of other folders, a folder, a link, letter-case
// variants, missing names and paths that name no item: every reading is the
// one StatItem makes, whether read together or one after another, and every
// kind the one its reading tells.
TEST(ItemReader, ReadingsAreThoseOfOneByOne) {
    TempTree tree({"big/", "big/dir/", "small/x.txt", "small/sub/"});
    QStringList files;
    for (int i = 0; i < 700; ++i)
        files << QStringLiteral("big/f%1.txt").arg(i);
    tree.Make(files, "data");
    ASSERT_EQ(symlink("f1.txt", tree.Path("big/link").toUtf8().constData()), 0);
    QStringList paths;
    for (int i = 0; i < 700; ++i) {
        paths << tree.Path(QStringLiteral("big/f%1.txt").arg(i));
        paths << tree.Path(QStringLiteral("big/new%1.txt").arg(i));
    }
    paths << tree.Path("big/F1.txt") << tree.Path("big/link") << tree.Path("big/dir")
          << tree.Path("small/x.txt") << tree.Path("small/sub") << tree.Path("small/none")
          << tree.Path("none/x") << "/" << tree.Path("small/");
    ExpectSameReadings(paths, StatItems(paths));
    TItemReader reader;
    std::vector<std::optional<TSearchRec>> inTurn;
    for (const QString& path : paths)
        inTurn.push_back(reader.Read(path));
    ExpectSameReadings(paths, inTurn);
    const std::vector<TItemKind> kinds = ItemKinds(paths);
    ASSERT_EQ(kinds.size(), size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_EQ(kinds[size_t(i)], KindOf(StatItem(paths[i]))) << paths[i].toStdString();
}

// Kinds told from listings made ahead are those of one by one, for the
// folders the listings were made of: a folder that another one has taken
// the place of since is listed again.
TEST(ItemReader, ListingsMadeAheadAnswerForTheirOwnFolders) {
    TempTree tree({"kept/", "moved/"});
    QStringList files, listed, asked;
    for (int i = 0; i < 600; ++i) {
        for (const char* folder : {"kept", "moved"}) {
            files << QStringLiteral("%1/f%2.txt").arg(QLatin1String(folder)).arg(i);
            listed << tree.Path(files.last());
            asked << tree.Path(files.last())
                  << tree.Path(QStringLiteral("%1/g%2.txt").arg(QLatin1String(folder)).arg(i));
        }
    }
    tree.Make(files);
    const TFolderListings ahead(ReadPaths(listed));
    ASSERT_EQ(
        ::rename(tree.Path("moved").toUtf8().constData(), tree.Path("gone").toUtf8().constData()),
        0);
    QStringList others = {"moved/"};
    for (int i = 0; i < 600; ++i)
        others << QStringLiteral("moved/g%1.txt").arg(i);
    tree.Make(others);
    const std::vector<TItemKind> kinds = ItemKinds(asked, nullptr, &ahead);
    ASSERT_EQ(kinds.size(), size_t(asked.size()));
    for (qsizetype i = 0; i < asked.size(); ++i)
        EXPECT_EQ(kinds[size_t(i)], KindOf(StatItem(asked[i]))) << asked[i].toStdString();
}

// The bytes handed to the system from a buffer on the stack are those
// EncodePath gives, broken UTF-16 and long names included.
TEST(ItemReader, StackBytesAreThoseOfEncodePath) {
    const QString names[] = {QStringLiteral("file.txt"), QStringLiteral("日本語のファイル名.txt"),
                             QString::fromUtf16(u"a\xD800"
                                                u"b\xDC00"),
                             QString(300, u'x') + QStringLiteral("終"), QString()};
    for (const QString& name : names) {
        const TPathBytes bytes(name);
        EXPECT_EQ(bytes.View(), QByteArrayView(EncodePath(name))) << name.toStdString();
        EXPECT_EQ(bytes.Data()[bytes.View().size()], '\0');
    }
}

} // namespace
