/*
 * Saves and loads TMainConfig and TMainFont through ini files in a temporary folder and compares
 * both the fields and the exact file text. Values go from the object through SaveToIni into a
 * TIniFile, reach the disk with UpdateFile, and come back through a new TIniFile and LoadFromIni.
 * Missing or unreadable entries yield the designed values, which the tests spell out as literals.
 * The last test reads the shared instances, the others work on local objects.
 */
#include "core/settings/main_config.h"

#include "core/settings/ini_file.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

// Every key with its section, in the order in which it is written.
const QList<std::pair<QString, QString>> kKeys = {
    {"MainConfig", "UseConfirm"},
    {"MainConfig", "MsgDispInSbar"},
    {"MainConfig", "RemoveAllACom"},
    {"MainConfig", "RemoveSelACom"},
    {"MainConfig", "RbLogRewrite"},
    {"MainConfig", "LogSize"},
    {"MainConfig", "LogPath"},
    {"MainConfig", "UseEn"},
    {"MainConfig", "UseErrorCheck"},
    {"MainConfig", "AlwaysAsk"},
    {"MainConfig", "DefTimeFormat"},
    {"MainConfig", "AutoSort"},
    {"MainConfig", "SortMixDir"},
    {"MainConfig", "SortRule"},
    {"MainConfig", "CanHasSuffBlank"},
    {"MainConfig", "DblClickSelection"},
    {"MainConfig", "ZeroNumbering"},
    {"MutexForm", "DoubleCreatable"},
    {"MainConfig", "ConfirmClose"},
    {"MainConfig", "ColInsSelDel"},
    {"MainConfig", "ColModeReleaseAtDel"},
    {"MainConfig", "ColModeReleaseAtClose"},
    {"MainConfig", "EscapeDoubleFormat"},
    {"MainConfig", "EditorPath"},
    {"MainConfig", "EditorParam"},
    {"MainConfig", "NaturalSort"},
    {"MainConfig", "LoadHidden"},
    {"MainConfig", "Language"},
    {"MainConfig", "ResolveChains"},
    {"MainConfig", "NormalizedDuplicates"},
};

// Keeps the order of the list, so the result can be compared directly with ReadSection.
// DoubleCreatable stands between MainConfig keys in the list and comes out alone for MutexForm.
QStringList KeysOf(const QList<std::pair<QString, QString>>& keys, const QString& section) {
    QStringList result;
    for (const auto& [s, k] : keys) {
        if (s == section)
            result.append(k);
    }
    return result;
}

TEST(MainConfig, FirstStartWritesEveryKeyWithItsDesignedValue) {
    test::TempTree tree;
    const QString path = tree.Path("kavolin.ini");
    {
        TIniFile ini(path);
        TMainConfig config;
        // No file exists yet, so the load has to leave the designed values in the fields.
        config.LoadFromIni(ini);
        EXPECT_TRUE(config.UseConfirm);
        EXPECT_EQ(config.LogSize, 5000);
        EXPECT_EQ(config.SortRule, 2);
        EXPECT_EQ(config.DefTimeFormat, "yymmdd_hhnnss");
        TMainFont font;
        font.LoadFromIni(ini);
        config.SaveToIni(ini);
        font.SaveToIni(ini);
        ini.UpdateFile();
    }
    // The whole text is compared, so a new key, a changed default or another order makes this
    // fail. MutexForm follows the last MainConfig key although kKeys lists its key among them,
    // since the file groups keys by section. EscapeDoubleFormat is quoted to keep its leading
    // blank.
    EXPECT_EQ(tree.Read("kavolin.ini"), "[MainConfig]\n"
                                        "UseConfirm=1\n"
                                        "MsgDispInSbar=0\n"
                                        "RemoveAllACom=0\n"
                                        "RemoveSelACom=0\n"
                                        "RbLogRewrite=0\n"
                                        "LogSize=5000\n"
                                        "LogPath=log\n"
                                        "UseEn=1\n"
                                        "UseErrorCheck=1\n"
                                        "AlwaysAsk=0\n"
                                        "DefTimeFormat=yymmdd_hhnnss\n"
                                        "AutoSort=0\n"
                                        "SortMixDir=0\n"
                                        "SortRule=2\n"
                                        "CanHasSuffBlank=1\n"
                                        "DblClickSelection=0\n"
                                        "ZeroNumbering=0\n"
                                        "ConfirmClose=1\n"
                                        "ColInsSelDel=0\n"
                                        "ColModeReleaseAtDel=0\n"
                                        "ColModeReleaseAtClose=0\n"
                                        "EscapeDoubleFormat=\" (*)\"\n"
                                        "EditorPath=\n"
                                        "EditorParam=\n"
                                        "NaturalSort=0\n"
                                        "LoadHidden=1\n"
                                        "Language=\n"
                                        "ResolveChains=0\n"
                                        "NormalizedDuplicates=0\n"
                                        "[MutexForm]\n"
                                        "DoubleCreatable=0\n"
                                        "[FrmMainConfig]\n"
                                        "MainFont_Name=Noto Sans Mono CJK JP\n"
                                        "MainFont_Size=10\n");
    // A new key has to go into kKeys as well as into the text above, at the place where it is
    // written.
    TIniFile ini(path);
    for (const QString& section : {"MainConfig", "MutexForm"})
        EXPECT_EQ(ini.ReadSection(section), KeysOf(kKeys, section));
}

TEST(MainConfig, SaveAndLoadRoundTripEveryField) {
    test::TempTree tree;
    TMainConfig saved;
    // Each value set here differs from the one a first start writes, so a field that is not read
    // back shows up as its default in the comparison below.
    saved.UseConfirm = false;
    saved.MsgDispInSbar = true;
    saved.RemoveAllACom = true;
    saved.RemoveSelACom = true;
    saved.RbLogRewrite = true;
    // No lower bound applies: if loading raised -7 to some minimum, the two files below would
    // differ.
    saved.LogSize = -7;
    saved.LogPath = QString::fromUtf8("/var/ログ folder");
    saved.UseEn = false;
    saved.UseErrorCheck = false;
    saved.AlwaysAsk = true;
    saved.DefTimeFormat = "yyyy-mm-dd hh:nn";
    saved.AutoSort = true;
    saved.SortMixDir = true;
    saved.SortRule = 1;
    saved.CanHasSuffBlank = false;
    saved.DblClickSelection = 3;
    saved.ZeroNumbering = true;
    saved.DoubleCreatable = true;
    saved.ConfirmClose = false;
    saved.ColInsSelDel = true;
    saved.ColModeReleaseAtDel = true;
    saved.ColModeReleaseAtClose = true;
    saved.EscapeDoubleFormat = "  [*] ";
    saved.EditorPath = "/usr/bin/gedit";
    // Ends in a quote of its own, which reading must not take for the closing quote of a quoted
    // value.
    saved.EditorParam = "--new-window \"*\"";
    saved.LoadHidden = false;
    saved.Language = "en";
    saved.ResolveChains = true;
    saved.NormalizedDuplicates = true;
    TMainFont font{"Sans", 16};
    {
        TIniFile ini(tree.Path("kavolin.ini"));
        saved.SaveToIni(ini);
        font.SaveToIni(ini);
        ini.UpdateFile();
    }
    TIniFile ini(tree.Path("kavolin.ini"));
    TMainConfig loaded;
    loaded.LoadFromIni(ini);
    TMainFont loadedFont;
    loadedFont.LoadFromIni(ini);
    EXPECT_EQ(loadedFont.Name, "Sans");
    EXPECT_EQ(loadedFont.Size, 16);

    // Compare field by field through a second save: both files must be equal.
    TIniFile a(tree.Path("a.ini")), b(tree.Path("b.ini"));
    // a.ini comes from the original fields and b.ini from the loaded ones, so a value lost or
    // altered on the way gives different lines.
    saved.SaveToIni(a);
    loaded.SaveToIni(b);
    a.UpdateFile();
    b.UpdateFile();
    EXPECT_EQ(tree.Read("a.ini"), tree.Read("b.ini"));
    // A key that SaveToIni left out would be absent from both files and go unnoticed above, so
    // these fields are checked directly.
    EXPECT_EQ(loaded.EscapeDoubleFormat, "  [*] ");
    EXPECT_EQ(loaded.EditorParam, "--new-window \"*\"");
    EXPECT_TRUE(loaded.DoubleCreatable);
    EXPECT_FALSE(loaded.LoadHidden);
    EXPECT_EQ(loaded.Language, "en");
    EXPECT_TRUE(loaded.ResolveChains);
    EXPECT_EQ(ini.ReadString("MutexForm", "DoubleCreatable", ""), "1");
}

TEST(MainConfig, UnreadableValuesFallBackToTheDesignedValues) {
    test::TempTree tree;
    tree.MakeFile("kavolin.ini", "[MainConfig]\nLogSize=lots\nSortRule=0x1\nUseConfirm=2\n"
                                 "UseEn=no\nEscapeDoubleFormat= (*)\n");
    TIniFile ini(tree.Path("kavolin.ini"));
    TMainConfig config;
    // Set to the opposite first, so the check shows that "no" falls back to the designed value and
    // not to what the field held before.
    config.UseEn = false;
    config.LoadFromIni(ini);
    // "lots" is no number and gives the default 5000, while 0x1 is read as hexadecimal 1 and not
    // replaced by the default 2.
    EXPECT_EQ(config.LogSize, 5000);
    EXPECT_EQ(config.SortRule, 1);
    EXPECT_TRUE(config.UseConfirm);
    EXPECT_TRUE(config.UseEn);
    // Without the quotes the leading blank is lost, as the file says.
    EXPECT_EQ(config.EscapeDoubleFormat, "(*)");
}

TEST(MainConfig, GlobalInstancesStartWithDesignedValues) {
    EXPECT_EQ(&MainConfig(), &MainConfig());
    // Nothing is loaded here, so these values come from construction. They hold only while no
    // earlier test in the same process changes the shared instances.
    EXPECT_EQ(MainConfig().EscapeDoubleFormat, " (*)");
    EXPECT_EQ(MainFont().Size, 10);
}

} // namespace
