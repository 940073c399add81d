/*
 * Tests an ini file reader and writer that must leave alone whatever it does not own. Writes are
 * held in the TIniFile object, where later reads already see them, and reach the disk through
 * UpdateFile or the destructor. At that point they are merged into the file as it is then, not as
 * it was when opened. Comments, unknown keys and stray lines keep their places. The fixture gives
 * each test its own temporary folder, and the tests compare the exact bytes written, since layout
 * and line endings are part of what is checked.
 */
#include "core/settings/ini_file.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

// No ini file exists until a test calls WriteIni or an object with pending writes saves.
class IniFileTest : public ::testing::Test {
protected:
    QString IniPath() const { return tree.Path("kavolin.ini"); }
    void WriteIni(const QByteArray& content) { tree.MakeFile("kavolin.ini", content); }
    QByteArray ReadIni() const { return tree.Read("kavolin.ini"); }

    test::TempTree tree;
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    {
        // The inner block makes the destructor run before the check that no file was created.
        TIniFile ini(IniPath());
        EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
        EXPECT_EQ(ini.ReadInteger("S", "K", 7), 7);
        EXPECT_TRUE(ini.ReadBool("S", "K", true));
        EXPECT_FALSE(ini.SectionExists("S"));
    }
    EXPECT_FALSE(tree.Exists("kavolin.ini")) << "reading alone never creates the file";

    WriteIni("[S]\nOther=1\n");
    TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
    // The key Other exists, but only in section S; a lookup must not stray into another section.
    EXPECT_EQ(ini.ReadInteger("T", "Other", -3), -3);
    EXPECT_TRUE(ini.SectionExists("S"));
    EXPECT_FALSE(ini.ValueExists("S", "K"));
}

TEST_F(IniFileTest, ReadsIntegersAndBooleans) {
    // A number is accepted only if the whole value is one: 12a, a bare 0x, a sign after 0x and an
    // empty value all fall back to the default. So does 99999999999, which does not fit an int,
    // instead of being cut to some other number.
    WriteIni("[N]\nhex=0x1F\nupper=0XfF\nneg=-12\nplus=+5\nspaced=  42  \nbad=12a\n"
             "short=0x\nsigned=0x-1\nempty=\nquoted=\"9\"\nbig=99999999999\n"
             "[B]\none=1\nzero=0\ntwo=2\nminus=-1\nhex=0x10\nword=yes\n");
    TIniFile ini(IniPath());
    struct IntCase {
        const char* key;
        int expected;
    } ints[] = {{"hex", 31},    {"upper", 255}, {"neg", -12},  {"plus", 5},
                {"spaced", 42}, {"bad", 77},    {"short", 77}, {"signed", 77},
                {"empty", 77},  {"quoted", 9},  {"big", 77}};
    // The default 77 differs from all the valid results, so a fallback cannot pass for a value
    // that was read.
    for (const IntCase& c : ints)
        EXPECT_EQ(ini.ReadInteger("N", c.key, 77), c.expected) << c.key;
    // Any integer other than zero counts as true, negative and hexadecimal ones included. The word
    // yes is no integer and gives the default, which is why it appears with both defaults.
    struct BoolCase {
        const char* key;
        bool def, expected;
    } bools[] = {{"one", false, true},   {"zero", true, false}, {"two", false, true},
                 {"minus", false, true}, {"hex", false, true},  {"word", true, true},
                 {"word", false, false}, {"none", true, true}};
    for (const BoolCase& c : bools)
        EXPECT_EQ(ini.ReadBool("B", c.key, c.def), c.expected) << c.key;
}

TEST_F(IniFileTest, ReadsStringsTrimmedAndUnquoted) {
    // Blanks around the value are trimmed first, then one enclosing pair of quotes is removed,
    // which is how a value keeps its leading space. Quotes without a partner at the other end
    // stay, and a doubled pair loses only the outer one.
    WriteIni("[S]\nplain=  a b  \nquoted=\" (*)\"\nhalf=\"x\none=\"\ntwice=\"\"y\"\"\n"
             "inner=a\"b\"\nkeyspaced  =  v\n");
    TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("S", "plain", ""), "a b");
    EXPECT_EQ(ini.ReadString("S", "quoted", ""), " (*)");
    EXPECT_EQ(ini.ReadString("S", "half", ""), "\"x");
    EXPECT_EQ(ini.ReadString("S", "one", ""), "\"");
    EXPECT_EQ(ini.ReadString("S", "twice", ""), "\"y\"");
    EXPECT_EQ(ini.ReadString("S", "inner", ""), "a\"b\"");
    EXPECT_EQ(ini.ReadString("S", "keyspaced", ""), "v");
}

TEST_F(IniFileTest, ReadsAtMost2047Bytes) {
    // 700 three-byte characters are 2100 bytes: 682 of them fit.
    const QString long3(700, QChar(0x3042));
    const QString ascii(3000, u'a');
    {
        TIniFile ini(IniPath());
        ini.WriteString("S", "kana", long3);
        ini.WriteString("S", "ascii", ascii);
        ini.UpdateFile();
    }
    // A new object, so that the values come from the file and not from pending writes.
    TIniFile ini(IniPath());
    // 682 characters take 2046 bytes and one more would need 2049, so the cut falls between
    // characters and leaves no broken one at the end.
    EXPECT_EQ(ini.ReadString("S", "kana", ""), long3.left(682));
    EXPECT_EQ(ini.ReadString("S", "ascii", ""), ascii.left(2047));
    // Values the program writes longer itself are read whole.
    EXPECT_EQ(ini.ReadWholeString("S", "kana", ""), long3);
    EXPECT_EQ(ini.ReadWholeString("S", "missing", "def"), "def");
}

TEST_F(IniFileTest, NamesIgnoreLetterCase) {
    WriteIni("[MainConfig]\nUseConfirm=0\n");
    TIniFile ini(IniPath());
    EXPECT_FALSE(ini.ReadBool("mainconfig", "USECONFIRM", true));
    ini.WriteBool("MAINCONFIG", "useconfirm", true);
    ini.UpdateFile();
    // The existing line is updated rather than a second one added, and the file's own spelling of
    // both names is kept.
    EXPECT_EQ(ReadIni(), "[MainConfig]\nUseConfirm=1\n");
}

TEST_F(IniFileTest, WritesOnlyItsOwnKeysAndKeepsEverythingElseInPlace) {
    WriteIni("; comment at the top\r\n"
             "[FrmMain]\r\n"
             "Top=10\r\n"
             "; a comment\r\n"
             "Unknown=keep me\r\n"
             "\r\n"
             "[Other]\r\n"
             "garbage line without equals\r\n"
             "x=1\r\n"
             "[MainConfig]\r\n"
             "LogPath=log\r\n");
    TIniFile ini(IniPath());
    ini.WriteInteger("FrmMain", "Top", 20);
    // A new key goes behind the last filled line of its section, before the blank line that
    // separates it from the next. A new section goes to the end of the file.
    ini.WriteInteger("FrmMain", "Left", 5);
    ini.WriteString("MainConfig", "LogPath", "logs");
    ini.WriteString("KeyConfig", "ActExeCommit", "Ctrl+Enter");
    ini.UpdateFile();
    // The input has CRLF line ends, but the whole file is written back with LF.
    EXPECT_EQ(ReadIni(), "; comment at the top\n"
                         "[FrmMain]\n"
                         "Top=20\n"
                         "; a comment\n"
                         "Unknown=keep me\n"
                         "Left=5\n"
                         "\n"
                         "[Other]\n"
                         "garbage line without equals\n"
                         "x=1\n"
                         "[MainConfig]\n"
                         "LogPath=logs\n"
                         "[KeyConfig]\n"
                         "ActExeCommit=Ctrl+Enter\n");
}

TEST_F(IniFileTest, KeepsWhatAnotherWriterChangedMeanwhile) {
    WriteIni("[A]\nx=1\n");
    // Opened before the other writer saves, so this object first knows only section A. Saving its
    // old view as a whole would lose section B.
    TIniFile mine(IniPath());
    {
        TIniFile other(IniPath());
        other.WriteString("B", "y", "2");
        other.UpdateFile();
    }
    mine.WriteString("A", "x", "3");
    mine.UpdateFile();
    EXPECT_EQ(ReadIni(), "[A]\nx=3\n[B]\ny=2\n");
    // After the update the object also reads what the other writer added.
    EXPECT_EQ(mine.ReadString("B", "y", ""), "2");
}

TEST_F(IniFileTest, WritesReachTheFileAtUpdateOrDestruction) {
    {
        TIniFile ini(IniPath());
        ini.WriteBool("S", "b", false);
        EXPECT_FALSE(ini.ReadBool("S", "b", true)) << "a write is seen by the next read";
        EXPECT_FALSE(tree.Exists("kavolin.ini"));
    }
    EXPECT_EQ(ReadIni(), "[S]\nb=0\n");
}

TEST_F(IniFileTest, SectionsAndErasing) {
    WriteIni("[T]\nb=1\na=2\nB=3\n[U]\nz=0\n[t]\nc=4\n");
    TIniFile ini(IniPath());
    // Of the two sections that differ only in case, the first is used, and a repeated key is
    // listed once, so neither c nor B appears.
    EXPECT_EQ(ini.ReadSection("t"), (QStringList{"b", "a"}));
    EXPECT_TRUE(ini.ValueExists("T", "A"));
    // Removes both b and B. If the second line stayed, the erased key would come back with the
    // value 3 at the next read.
    ini.EraseKey("T", "b");
    EXPECT_EQ(ini.ReadSection("T"), (QStringList{"a"}));
    ini.EraseSection("U");
    EXPECT_FALSE(ini.SectionExists("U"));
    // Erasing from a section that does not exist changes nothing and does not create it.
    ini.EraseKey("Missing", "k");
    ini.UpdateFile();
    EXPECT_EQ(ReadIni(), "[T]\na=2\n[t]\nc=4\n");
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddLines) {
    TIniFile ini(IniPath());
    ini.WriteString("S", "k", "a\r\n[Evil]\nx=1");
    ini.UpdateFile();
    // Each CR and each LF becomes one space, so the CRLF leaves two and the single LF one.
    EXPECT_EQ(ReadIni(), "[S]\nk=a  [Evil] x=1\n");
    EXPECT_FALSE(ini.SectionExists("Evil"));
}

TEST_F(IniFileTest, ReadsAnIniWrittenInCodePage932) {
    // These bytes are not valid UTF-8, since 0x82 cannot begin a character there, so the value
    // must be read as code page 932 to give the expected font name.
    WriteIni(
        "[FrmMainConfig]\r\nMainFont_Name=\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\r\n");
    TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("FrmMainConfig", "MainFont_Name", ""),
              QString::fromUtf8("ＭＳ ゴシック"));
}

TEST(IniFileWriteError, NamesTheFileAndLeavesItAlone) {
    // Root may write anywhere, so the file is made unwritable by its shape:
    // the ini path is a folder, or its parent folder is a regular file.
    test::TempTree tree({"ini_is_a_folder.ini/", "plain_file"});
    for (const QString& path :
         {tree.Path("ini_is_a_folder.ini"), tree.Path("plain_file/kavolin.ini")}) {
        // Destroyed at the end of each pass, after its write has failed. An exception leaving the
        // destructor would normally end the program, so the error may come only from UpdateFile.
        TIniFile ini(path);
        ini.WriteString("S", "k", "v");
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EIniWriteError& e) {
            EXPECT_EQ(e.Message(), path + QString::fromUtf8(" に書き込めません"));
            EXPECT_EQ(QString::fromUtf8(e.what()), e.Message());
        }
    }
    // The listing also shows that the failed attempts left no extra files behind.
    EXPECT_EQ(tree.List(), (QStringList{"ini_is_a_folder.ini/", "plain_file"}));
    EXPECT_EQ(tree.Read("plain_file"), QByteArray());
}

} // namespace
