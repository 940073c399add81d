// Statuses with chains resolved, and the case rule of each target folder.
#include "core/model/file_list.h"
#include "core/platform/folder_case.h"
#include "fat_mount.h"
#include "list_fixture.h"

#include <QFile>

using namespace kvl;
using namespace kvl::test;

namespace {

class ChainStatus : public TListTest {
protected:
    ChainStatus() : TListTest({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "keep.jpg"}) {
        list.SetShowExt(true);
        list.SetResolveChains(true);
    }
};

// After a full check; a line that keeps its name while another asks for it
// is Double, with chains resolved or not.
TEST_F(ChainStatus, TargetsHeldByChangingLinesCountAsFree) {
    struct Case {
        const char* name;
        QString text;
        QList<int> off; // statuses with ResolveChains off
        QList<int> on;
    } cases[] = {
        {"a swap",
         "2.jpg\n1.jpg\n3.jpg\n4.jpg\nkeep.jpg",
         {stExists, stExists, stNone, stNone, stNone},
         {stChanging, stChanging, stNone, stNone, stNone}},
        {"a rotation",
         "2.jpg\n3.jpg\n4.jpg\n1.jpg\nkeep.jpg",
         {stExists, stExists, stExists, stExists, stNone},
         {stChanging, stChanging, stChanging, stChanging, stNone}},
        {"a shift by one to a free name",
         "2.jpg\n3.jpg\n4.jpg\n5.jpg\nkeep.jpg",
         {stExists, stExists, stExists, stChanging, stNone},
         {stChanging, stChanging, stChanging, stChanging, stNone}},
        // The last target is held by a line that keeps its name: nothing of
        // the chain can run.
        {"a shift onto an unchanged line",
         "2.jpg\n3.jpg\n4.jpg\nkeep.jpg\nkeep.jpg",
         {stExists, stExists, stExists, stExists, stDouble},
         {stExists, stExists, stExists, stExists, stDouble}},
        {"a shift onto a line with an error",
         "2.jpg\n3.jpg\n4.jpg\nkeep.jpg\nbad//name",
         {stExists, stExists, stExists, stExists, stError},
         {stExists, stExists, stExists, stExists, stError}},
        // Lines 1 and 3 ask for one name; line 2 waits for line 3, which
        // cannot move.
        {"two lines asking for one held target",
         "2.jpg\n3.jpg\n2.jpg\n5.jpg\nkeep.jpg",
         {stExists, stExists, stExists, stChanging, stNone},
         {stDouble, stExists, stDouble, stChanging, stNone}},
    };
    Load({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "keep.jpg"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.SetResolveChains(false);
        list.SetTextStr(c.text);
        list.RefreshAll();
        EXPECT_EQ(Statuses(), c.off);
        list.SetResolveChains(true);
        EXPECT_EQ(Statuses(), c.on);
        list.RefreshAll();
        EXPECT_EQ(Statuses(), c.on);
        list.ResetEdits();
    }
}

// One edit changes what the lines before it in the chain can do, in both
// directions; so do removing the line at the chain's end and adding one.
TEST_F(ChainStatus, OneEditSettlesTheWholeChain) {
    Load({"1.jpg", "2.jpg", "3.jpg", "4.jpg"});
    list.SetTextStr("2.jpg\n3.jpg\n4.jpg\n5.jpg");
    const QList<int> changing{stChanging, stChanging, stChanging, stChanging};
    EXPECT_EQ(Statuses(), changing);
    list.Put(3, "4.jpg");
    EXPECT_EQ(Statuses(), QList<int>({stExists, stExists, stExists, stDouble}));
    list.Put(3, "bad//");
    EXPECT_EQ(Statuses(), QList<int>({stExists, stExists, stExists, stError}));
    list.Put(3, "5.jpg");
    EXPECT_EQ(Statuses(), changing);
    list.Put(3, "1.jpg"); // now a rotation
    EXPECT_EQ(Statuses(), changing);
    list.DeleteEntry(3);
    EXPECT_EQ(Statuses(), QList<int>({stExists, stExists, stExists}));
    Load({"4.jpg"});
    EXPECT_EQ(Statuses(), QList<int>({stExists, stExists, stExists, stDouble}));
    list.Put(3, "6.jpg");
    EXPECT_EQ(Statuses(), changing);
}

// The case rule, with a stand-in for the folder query: the tree's folder
// answers as a FAT folder would.
class FoldingFolder : public TListTest {
protected:
    struct Query : TFolderCaseQuery {
        QString folder;
        TFolderCase rule{true, false};
        TFolderCase Of(const QString& f) const override {
            return f == folder ? rule : TFolderCase{};
        }
    } query;
    FoldingFolder() : TListTest({"T.txt", "a.txt", "b.txt", "sub/"}) {
        query.folder = tree.Path();
        SetFolderCaseQuery(&query);
        list.SetShowExt(true);
        Load({"T.txt", "a.txt", "b.txt"});
    }
    ~FoldingFolder() override { SetFolderCaseQuery(nullptr); }
};

// As exact names do, a line that keeps its name while another asks for it
// turns Double at the next full check.
TEST_F(FoldingFolder, NamesCompareWithoutRegardToCase) {
    struct Case {
        const char* name;
        QString text;
        QList<int> statuses;
        QList<int> refreshed;
    } cases[] = {
        {"two lines asking for one name",
         "T.txt\nx.TXT\nX.txt",
         {stNone, stDouble, stDouble},
         {stNone, stDouble, stDouble}},
        {"a name held under another case",
         "T.txt\nt.txt\nb.txt",
         {stNone, stExists, stNone},
         {stDouble, stExists, stNone}},
        {"a change of case of the item itself",
         "t.txt\nA.txt\nb.txt",
         {stChanging, stChanging, stNone},
         {stChanging, stChanging, stNone}},
        {"the folder below compares exactly",
         "T.txt\nsub/x.txt\nsub/X.txt",
         {stNone, stChanging, stChanging},
         {stNone, stChanging, stChanging}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.ResetEdits();
        list.SetTextStr(c.text);
        EXPECT_EQ(Statuses(), c.statuses);
        list.RefreshAll();
        EXPECT_EQ(Statuses(), c.refreshed);
    }
    // Double partners part again when one of them changes.
    list.SetTextStr("T.txt\nx.TXT\nX.txt");
    list.SetTextStr("T.txt\nx.TXT\ny.txt");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stChanging, stChanging}));
    // A folder that takes composed and decomposed forms for one name.
    query.rule = {false, true};
    const QString composed = QString::fromUtf8("caf\xc3\xa9");
    list.SetTextStr("T.txt\n" + composed + ".txt\n" +
                    composed.normalized(QString::NormalizationForm_D) + ".txt");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stDouble, stDouble}));
    list.SetTextStr("T.txt\nx.txt\nX.txt");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stChanging, stChanging}));
    query.rule = {true, false};
    // A swap that changes case as well, with chains resolved.
    list.SetResolveChains(true);
    list.SetTextStr("T.txt\nB.txt\nA.TXT");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stChanging, stChanging}));
}

TEST(FatStatus, LinesDifferingInCaseOnlyAreDouble) {
    FatMount fat;
    if (fat.Path().isEmpty())
        GTEST_SKIP() << "FUSE test skipped: " << fat.Reason().toStdString();
    for (const char* name : {"T.txt", "a.txt", "b.txt"}) {
        QFile f(fat.Path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TKvlFileList list;
    list.SetShowExt(true);
    list.Add(fat.Path() + "/T.txt\n" + fat.Path() + "/a.txt\n" + fat.Path() + "/b.txt");
    auto statuses = [&list] {
        QList<int> s;
        for (TKvlFile* e : list.Entries())
            s << e->Status;
        return s;
    };
    list.SetTextStr("T.txt\nx.txt\nX.TXT");
    EXPECT_EQ(statuses(), QList<int>({stNone, stDouble, stDouble}));
    list.SetTextStr("T.txt\nt.txt\nb.txt");
    EXPECT_EQ(statuses(), QList<int>({stNone, stExists, stNone}));
    list.SetTextStr("t.txt\nb.txt\nA.txt");
    EXPECT_EQ(statuses(), QList<int>({stChanging, stExists, stExists}));
    list.SetResolveChains(true);
    EXPECT_EQ(statuses(), QList<int>({stChanging, stChanging, stChanging}));
}

} // namespace
