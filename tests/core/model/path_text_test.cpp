// The file model as pure path arithmetic, in the Windows style (no disk).
#include "core/model/file_helpers.h"
#include "core/model/file_list.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace kvl;

namespace {

// Naming the style explicitly keeps the expected results the same on every platform the tests run
// on.
constexpr auto W = PathStyle::Windows;

// Path holds the folder without a closing separator, even for a drive root ("C:", not "C:\"), and
// GetFullPath puts the separator back. A record made from text alone has zero attributes and size.
TEST(FileRecord, PartsOfWindowsPaths) {
    TMDataObj root("C:\\x.txt", W);
    EXPECT_EQ(root.Path, "C:");
    EXPECT_EQ(root.GetFullPath(), "C:\\x.txt");

    TMDataObj share("\\\\srv\\share\\x.txt", W);
    EXPECT_EQ(share.Path, "\\\\srv\\share");
    EXPECT_EQ(share.GetFullPath(), "\\\\srv\\share\\x.txt");

    TMDataObj missing("D:\\a\\b.txt", W);
    EXPECT_EQ(missing.GetName(), "b.txt");
    EXPECT_EQ(missing.SearchRec.Attr, 0u);
    EXPECT_EQ(missing.GetSize(), 0);
    EXPECT_EQ(missing.GetBaseName(), "b");
    EXPECT_EQ(missing.GetExtension(), ".txt");

    // The last dot splits the name, so archive.tar.gz gives "archive.tar" and ".gz". A name whose
    // only dot comes first is all extension, with an empty base name.
    TMDataObj archive("C:\\d\\archive.tar.gz", W);
    EXPECT_EQ(archive.GetBaseName(), "archive.tar");
    EXPECT_EQ(archive.GetExtension(), ".gz");
    TMDataObj profile("C:\\d\\.profile", W);
    EXPECT_EQ(profile.GetBaseName(), "");
    EXPECT_EQ(profile.GetExtension(), ".profile");

    // Once the directory attribute is set, the dot no longer splits the name: "a.b" is all base
    // name and the extension is empty.
    TMDataObj folder("C:\\d\\a.b", W);
    TSearchRec rec = folder.SearchRec;
    rec.Attr = kAttrDirectory;
    folder.SetSearchRec(rec);
    EXPECT_EQ(folder.GetBaseName(), "a.b");
    EXPECT_EQ(folder.GetExtension(), "");
}

// Sizes above 1,024 bytes show three significant digits: 1536 / 1024 gives 1.50 KB, 153600 / 1024
// gives 150 KB. A unit is left only when its count exceeds 1,024, so 1024 is still in Bytes and
// 1048576 is still 1,024 KB.
TEST(FileHelpers, FormatFileSize) {
    // The expected texts use a comma for thousands and a point for decimals, so the default locale
    // is pinned; it is process-wide and is set to the system's at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 Bytes"},       {1024, "1,024 Bytes"},     {1025, "1.00 KB"},
        {1536, "1.50 KB"},    {20480, "20.0 KB"},        {153600, "150 KB"},
        {2000000, "1.91 MB"}, {5000000000LL, "4.66 GB"}, {1048576, "1,024 KB"},
    };
    for (auto [size, text] : cases)
        EXPECT_EQ(FormatFileSize(size), QString::fromUtf8(text)) << size;
    QLocale::setDefault(QLocale::system());
}

// In the Windows style a colon passes in second place, as after a drive letter, but not first or
// third. Doubled separators are refused even at the start, so a network path fails here. Empty
// text passes.
TEST(FileHelpers, IsValidPathText) {
    const std::pair<const char*, bool> cases[] = {
        {"log", true},   {"", true},        {"C:\\logs", true},    {"C:\\a:b", true},
        {"a|b", false},  {"a\\\\b", false}, {"\\\\srv\\x", false}, {":a", false},
        {"ab:c", false}, {"a/b", false},    {"a*b", false},        {"a\"b", false},
    };
    for (auto [text, valid] : cases)
        EXPECT_EQ(IsValidPathText(QString::fromUtf8(text), W), valid) << text;
    EXPECT_TRUE(IsValidPathText("/var/log/kavolin", PathStyle::Posix));
    EXPECT_FALSE(IsValidPathText("/var//log", PathStyle::Posix));
}

// GoogleTest builds a new fixture for each test, so every test starts with its own empty list.
class WindowsList : public ::testing::Test {
protected:
    // Gives null when Add returns -1, that is, when the path was skipped.
    TKvlFile* AddOne(const QString& path) {
        int i = list.Add(path);
        return i >= 0 ? list.GetEntry(i) : nullptr;
    }
    TKvlFileList list{W};
};

// The level is the number of folders moved from RootPath into the line: at 1, "C:\a\b" splits into
// root "C:\a" and line "b\f.txt". At 3 the drive has moved too and the root is empty; 5 gives the
// same. The steps go up and down on one entry, and the new full path must never change.
TEST_F(WindowsList, LevelsMoveTheBoundaryBetweenRootPathAndLine) {
    list.SetShowExt(true);
    TKvlFile* e = AddOne("C:\\a\\b\\f.txt");
    ASSERT_TRUE(e);
    EXPECT_EQ(list.Strings(0), "f.txt");
    EXPECT_EQ(e->RootPath, "C:\\a\\b");
    const struct {
        int level;
        const char* line;
        const char* root;
    } steps[] = {{1, "b\\f.txt", "C:\\a"}, {2, "a\\b\\f.txt", "C:"},   {5, "C:\\a\\b\\f.txt", ""},
                 {0, "f.txt", "C:\\a\\b"}, {3, "C:\\a\\b\\f.txt", ""}, {1, "b\\f.txt", "C:\\a"}};
    for (const auto& s : steps) {
        e->SetLevel(s.level);
        EXPECT_EQ(list.Strings(0), QString::fromUtf8(s.line)) << s.level;
        EXPECT_EQ(e->RootPath, QString::fromUtf8(s.root)) << s.level;
        EXPECT_EQ(e->GetNewFullPath(), "C:\\a\\b\\f.txt") << s.level;
    }
}

// At every level, shown with or without its extension, a line asks for the
// current path exactly when its new path is that path.
TEST_F(WindowsList, LinesAskingForTheCurrentPath) {
    // The two entries differ in depth: levels 2 and 3 exceed what top has, since only "C:" stands
    // above its name.
    TKvlFile* deep = AddOne("C:\\a\\b\\f.txt");
    TKvlFile* top = AddOne("C:\\g.txt");
    ASSERT_TRUE(deep && top);
    const char* lines[] = {"f",
                           "f.txt",
                           "F",
                           "g",
                           "g.txt",
                           "b\\f",
                           "b\\f.txt",
                           "c\\f",
                           "a\\b\\f",
                           "C:\\a\\b\\f",
                           "C:\\a\\b\\f.txt",
                           "C:\\g",
                           "C:\\g.txt",
                           "C:\\a\\bf",
                           "C:\\a\\b\\f.t"};
    for (bool showExt : {false, true}) {
        list.SetShowExt(showExt);
        for (int level = 0; level <= 3; ++level) {
            for (TKvlFile* e : {deep, top}) {
                e->SetLevel(level);
                for (const char* text : lines) {
                    const QString line = QString::fromUtf8(text);
                    // Checks the direct answer against the long way, building the new path and
                    // comparing it exactly. Near misses such as "F", "C:\a\bf" and "C:\a\b\f.t"
                    // catch a comparison that ignores case, a separator or the end of the text.
                    EXPECT_EQ(e->AsksCurrentPath(line), e->NewFullPathFor(line) == e->GetFullPath())
                        << e->GetFullPath().toStdString() << " " << text << " level " << level
                        << " ext " << showExt;
                }
                // The text an entry itself displays, when unedited, has to ask for its current
                // path at every level.
                EXPECT_TRUE(e->AsksCurrentPath(e->GetDisplayText()));
            }
        }
    }
}

// Changing the level re-splits the edited path, not the original one: "g.txt" gains "b\" at level
// 1 and loses it again at level 0, keeping the new name.
TEST_F(WindowsList, EditsSurviveLevelChanges) {
    list.SetShowExt(true);
    TKvlFile* e = AddOne("C:\\a\\b\\f.txt");
    list.SetTextStr("g.txt");
    e->SetLevel(1);
    EXPECT_EQ(list.Strings(0), "b\\g.txt");
    EXPECT_EQ(e->GetNewFullPath(), "C:\\a\\b\\g.txt");
    e->SetLevel(0);
    EXPECT_EQ(list.Strings(0), "g.txt");
}

TEST_F(WindowsList, NetworkPathLevels) {
    TKvlFile* e = AddOne("\\\\srv\\share\\x");
    // The full depth moves the whole path into the line and leaves the root empty; server and
    // share move together, as the root "\\srv\share" at level 0 shows.
    e->SetLevel(PathDepth(e->GetFullPath(), W));
    EXPECT_EQ(list.Strings(0), "\\\\srv\\share\\x");
    EXPECT_EQ(e->RootPath, "");
    e->SetLevel(e->Level); // same level: unchanged
    EXPECT_EQ(list.Strings(0), "\\\\srv\\share\\x");
    e->SetLevel(0);
    EXPECT_EQ(list.Strings(0), "x");
    EXPECT_EQ(e->RootPath, "\\\\srv\\share");
}

// A drive root and an empty text name no file, so Add returns -1 for them, as it does for a path
// already listed in other letter case.
TEST_F(WindowsList, RootsAndRepeatsAreSkipped) {
    EXPECT_EQ(list.Add("C:\\"), -1);
    EXPECT_EQ(list.Add(""), -1);
    EXPECT_EQ(list.Add("C:\\a\\x.txt"), 0);
    EXPECT_EQ(list.Add("c:\\A\\X.TXT"), -1);
    // Add takes several paths, one per line. Only y.txt is new here: x.txt is already listed and
    // the second y.txt repeats the first, so the count ends at 2.
    EXPECT_EQ(list.Add("C:\\a\\y.txt\r\nC:\\a\\x.txt\r\nC:\\a\\y.txt"), 1);
    EXPECT_EQ(list.Count(), 2);
}

// With extensions hidden, the line holds the base name and the new path takes its extension from
// the current file, so "memo" means memo.txt.
TEST_F(WindowsList, HiddenExtensionIsKeptInTheNewPath) {
    TKvlFile* e = AddOne("C:\\work\\report.txt");
    EXPECT_EQ(list.Strings(0), "report");
    list.SetTextStr("memo");
    EXPECT_EQ(e->GetNewFullPath(), "C:\\work\\memo.txt");
    list.SetShowExt(true);
    EXPECT_EQ(list.Strings(0), "memo.txt");
    list.SetTextStr("memo.doc");
    // Hiding extensions drops the typed ".doc": the new path returns to the file's own ".txt".
    list.SetShowExt(false);
    EXPECT_EQ(list.Strings(0), "memo");
    EXPECT_EQ(e->GetNewFullPath(), "C:\\work\\memo.txt");
    EXPECT_EQ(list.NewPathOf(0), "C:\\work\\memo.txt");
}

TEST_F(WindowsList, InvalidLineTexts) {
    TKvlFile* rel = AddOne("C:\\work\\a.txt");
    TKvlFile* full = AddOne("C:\\work\\b.txt");
    // At full depth this entry's line holds the whole path, so drive and network forms are tested
    // on it, while the other entry's line is a bare name.
    full->SetLevel(PathDepth(full->GetFullPath(), W));
    const struct {
        TKvlFile* entry;
        const char* text;
        bool useEn;
        bool invalid;
    } cases[] = {
        {rel, "", true, true},
        {rel, "x", true, false},
        {rel, "sub\\x", true, false},
        {rel, "sub\\x", false, true},
        {rel, "a:b", true, true},
        {rel, "a\\\\b", true, true},
        {rel, "..\\x", true, false},
        {rel, "a?b", true, true},
        {rel, "a<b", true, true},
        {rel, "a/b", true, true},
        {full, "C:\\work\\b", true, false},
        {full, "C:\\wo:rk\\b", true, true},
        {full, "C:\\work\\\\b", true, true},
        {full, "\\\\srv\\s\\b", true, false},
    };
    // Whether "sub\x" is valid depends on useEn alone, while "..\x" passes with it on. A colon
    // inside a folder name is invalid even in a full path.
    for (const auto& c : cases) {
        list.SetUseEn(c.useEn);
        QStringList lines = list.Lines();
        // Replaces only the tested entry's line, 0 or 1 in the order of adding; the other keeps
        // its text from earlier cases, because SetTextStr takes the text of the whole list.
        lines[c.entry == rel ? 0 : 1] = QString::fromUtf8(c.text);
        list.SetTextStr(lines.join(u'\n'));
        EXPECT_EQ(IsInvalidText(c.entry, c.useEn), c.invalid) << c.text;
    }
}

} // namespace
