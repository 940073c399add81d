/*
 * Checks how a folder's rule for comparing names is found, applied and cached. A probe of a folder
 * yields a TFolderCase of two flags, one for letter case and one for the Unicode form, and
 * FoldedName applies them so that names the folder treats as one become equal strings. The probe
 * runs on real folders, in a temporary tree and on a FAT mount, while the folding tests need only
 * strings. The cache test installs a query of its own for the whole process and has to take it out
 * again.
 */
#include "core/platform/folder_case.h"

#include "fat_mount.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvl;
using namespace kvl::test;

namespace {

// This holds only where the temporary folder is on a file system that tells letter case apart.
TEST(FolderCase, AnOrdinaryFolderComparesExactly) {
    TempTree tree({"Photo.jpg", "sub/", "empty/", "123/4"});
    // The empty name stands for the root of the tree, "123" has no letters whose case could be
    // swapped, and the last path does not exist.
    for (const QString& folder : {QString(), QStringLiteral("sub"), QStringLiteral("empty"),
                                  QStringLiteral("123"), QStringLiteral("not/yet/made")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(ProbeFolderCase(tree.Path(folder)), TFolderCase{});
    }
    // Both spellings as entries of their own: the name is no other spelling.
    tree.Make({"README", "readme"});
    EXPECT_FALSE(ProbeFolderCase(tree.Path()).IgnoresCase);
    EXPECT_FALSE(ProbeFolderCase(tree.Path(), "README").IgnoresCase);
    EXPECT_FALSE(ProbeFolderCase(tree.Path(), "Photo.jpg").IgnoresCase);
}

TEST(FolderCase, FoldedNamesFollowTheRule) {
    const QString composed = QString::fromUtf8("Caf\xc3\xa9.TXT");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    EXPECT_EQ(FoldedName(composed, {}), composed);
    EXPECT_EQ(FoldedName(composed, {true, false}), QString::fromUtf8("caf\xc3\xa9.txt"));
    // Lower-casing alone leaves the accent of the decomposed name a character of its own, so the
    // two spellings stay different until the second flag composes them.
    EXPECT_NE(FoldedName(decomposed, {true, false}), FoldedName(composed, {true, false}));
    EXPECT_EQ(FoldedName(decomposed, {true, true}), FoldedName(composed, {true, true}));
    EXPECT_EQ(FoldedName(decomposed, {false, true}), composed);
}

// The composed form skips the normalisation where it surely changes
// nothing; it must still agree with NFC everywhere.
TEST(FolderCase, TheComposedFormIsNfcForEveryCharacterAndMark) {
    const TFolderCase normalises{false, true};
    for (char32_t c = 1; c < 0x10000; ++c) {
        // Surrogates are halves of a UTF-16 pair and no characters by themselves.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        // U+3099 is the Japanese voicing mark and U+0301 the acute accent. Each can fuse with the
        // character before it, as か and U+3099 become が, so a character that is unchanged alone
        // may still change here.
        for (const QString& text : {one, one + QChar(0x3099), one + QChar(0x0301)}) {
            ASSERT_EQ(FoldedName(text, normalises), text.normalized(QString::NormalizationForm_C))
                << std::hex << unsigned(c);
        }
    }
}

TEST(FolderCase, DiffersInCaseOrFormOnly) {
    const QString composed = QString::fromUtf8("/d/\xE3\x83\x91.txt"); // パ
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    const struct {
        QString a, b;
        bool only;
    } cases[] = {
        {"/d/a.txt", "/d/A.TXT", true},
        {"/d/a.txt", "/d/a.txt", false},
        {"/d/a.txt", "/d/b.txt", false},
        {composed, decomposed, true},
        {QString::fromUtf8("/d/\xEF\xBC\xA1"), QString::fromUtf8("/d/\xEF\xBD\x81"), true}, // Ａ ａ
        {QString::fromUtf8("/d/Caf\xC3\xA9"), QString::fromUtf8("/d/CAFE\xCC\x81"), true},
        {composed, QString::fromUtf8("/d/\xE3\x83\x8F.txt"), false}, // ハ
    };
    // The paths are compared as strings and need not exist.
    for (const auto& c : cases)
        EXPECT_EQ(DiffersInCaseOrFormOnly(c.a, c.b), c.only)
            << c.a.toStdString() << " " << c.b.toStdString();
}

// A stand-in answers for the probe; the cache asks it once per folder.
TEST(FolderCase, TheCacheAsksEachFolderOnce) {
    struct Counting : TFolderCaseQuery {
        // Of is const, so the record of the calls has to be mutable.
        mutable QStringList asked;
        TFolderCase Of(const QString& folder) const override {
            asked << folder;
            return {folder.endsWith("fat"), false};
        }
    } query;
    SetFolderCaseQuery(&query);
    TFolderCaseCache cache;
    EXPECT_EQ(cache.FoldedKey("/m/fat/T.txt"), "/m/fat/t.txt");
    EXPECT_EQ(cache.FoldedKey("/m/fat/U.txt"), "/m/fat/u.txt");
    EXPECT_EQ(cache.FoldedKey("/m/disk/T.txt"), QString());
    // Coming back to the first folder after another one shows that more than the last answer is
    // remembered.
    EXPECT_EQ(cache.FoldedKey("/m/fat/V.txt"), "/m/fat/v.txt");
    // The query is a local object, so the pointer to it must be gone before the test returns.
    SetFolderCaseQuery(nullptr);
    EXPECT_EQ(query.asked, QStringList({"/m/fat", "/m/disk"}));
}

TEST(FolderCase, AFatFolderIgnoresCase) {
    FatMount fat;
    if (fat.Path().isEmpty())
        GTEST_SKIP() << "FUSE test skipped: " << fat.Reason().toStdString();
    ASSERT_TRUE(QDir(fat.Path()).mkpath("Photos/2024"));
    QFile f(fat.Path() + "/Photos/IMG_1.JPG");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A folder without a name that has letters answers as the one above it;
    // one not made yet as the nearest that exists.
    for (const QString& folder : {QString("/Photos"), QString("/Photos/2024"), QString(""),
                                  QString("/Photos/new/deeper")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(ProbeFolderCase(fat.Path() + folder).IgnoresCase);
    }
    EXPECT_TRUE(ProbeFolderCase(fat.Path() + "/Photos", "IMG_1.JPG").IgnoresCase);
}

} // namespace
