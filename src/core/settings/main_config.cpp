/*
 * Copies the program's settings between the fields of a TMainConfig and an ini file. LoadFromIni
 * and SaveToIni name the same sections and keys, so a setting that is added, renamed or moved must
 * be changed in both, or it is lost between runs. MainConfig() hands out the one object that
 * callers share; it holds the built-in defaults until something loads or assigns it.
 */
#include "core/settings/main_config.h"

#include "core/settings/ini_file.h"

namespace kvl {

namespace {

const QString kMainSection = QStringLiteral("MainConfig");
// Holds a single setting, DoubleCreatable; the others are in the main section.
const QString kMutexSection = QStringLiteral("MutexForm");

// ReadString drops blanks around a value and then removes one pair of enclosing quotes. The added
// pair therefore protects blanks at either end, and quotes that belong to the value: "a" with its
// quotes is written as ""a"" and reads back as "a". Inner quotes need no doubling, since only the
// outer pair is removed.
QString Quoted(const QString& text) {
    return u'"' + text + u'"';
}

} // namespace

void TMainConfig::LoadFromIni(const TIniFile& ini) {
    // A fresh object supplies the defaults, so they are stated only in the class. A key missing
    // from the file sets its field back to the default instead of leaving the value it had before
    // the call.
    const TMainConfig d;
    const QString& s = kMainSection;
    UseConfirm = ini.ReadBool(s, QStringLiteral("UseConfirm"), d.UseConfirm);
    MsgDispInSbar = ini.ReadBool(s, QStringLiteral("MsgDispInSbar"), d.MsgDispInSbar);
    RemoveAllACom = ini.ReadBool(s, QStringLiteral("RemoveAllACom"), d.RemoveAllACom);
    RemoveSelACom = ini.ReadBool(s, QStringLiteral("RemoveSelACom"), d.RemoveSelACom);
    RbLogRewrite = ini.ReadBool(s, QStringLiteral("RbLogRewrite"), d.RbLogRewrite);
    LogSize = ini.ReadInteger(s, QStringLiteral("LogSize"), d.LogSize);
    LogPath = ini.ReadString(s, QStringLiteral("LogPath"), d.LogPath);
    UseEn = ini.ReadBool(s, QStringLiteral("UseEn"), d.UseEn);
    UseErrorCheck = ini.ReadBool(s, QStringLiteral("UseErrorCheck"), d.UseErrorCheck);
    AlwaysAsk = ini.ReadBool(s, QStringLiteral("AlwaysAsk"), d.AlwaysAsk);
    DefTimeFormat = ini.ReadString(s, QStringLiteral("DefTimeFormat"), d.DefTimeFormat);
    AutoSort = ini.ReadBool(s, QStringLiteral("AutoSort"), d.AutoSort);
    SortMixDir = ini.ReadBool(s, QStringLiteral("SortMixDir"), d.SortMixDir);
    SortRule = ini.ReadInteger(s, QStringLiteral("SortRule"), d.SortRule);
    CanHasSuffBlank = ini.ReadBool(s, QStringLiteral("CanHasSuffBlank"), d.CanHasSuffBlank);
    DblClickSelection =
        ini.ReadInteger(s, QStringLiteral("DblClickSelection"), d.DblClickSelection);
    ZeroNumbering = ini.ReadBool(s, QStringLiteral("ZeroNumbering"), d.ZeroNumbering);
    // Read from the other section; SaveToIni writes it there as well, and existing files hold it
    // there.
    DoubleCreatable =
        ini.ReadBool(kMutexSection, QStringLiteral("DoubleCreatable"), d.DoubleCreatable);
    ConfirmClose = ini.ReadBool(s, QStringLiteral("ConfirmClose"), d.ConfirmClose);
    ColInsSelDel = ini.ReadBool(s, QStringLiteral("ColInsSelDel"), d.ColInsSelDel);
    ColModeReleaseAtDel =
        ini.ReadBool(s, QStringLiteral("ColModeReleaseAtDel"), d.ColModeReleaseAtDel);
    ColModeReleaseAtClose =
        ini.ReadBool(s, QStringLiteral("ColModeReleaseAtClose"), d.ColModeReleaseAtClose);
    // Reading removes the quotes that SaveToIni puts around this value. A value written without
    // quotes is accepted too, but loses blanks at its ends.
    EscapeDoubleFormat =
        ini.ReadString(s, QStringLiteral("EscapeDoubleFormat"), d.EscapeDoubleFormat);
    EditorPath = ini.ReadString(s, QStringLiteral("EditorPath"), d.EditorPath);
    EditorParam = ini.ReadString(s, QStringLiteral("EditorParam"), d.EditorParam);
    NaturalSort = ini.ReadBool(s, QStringLiteral("NaturalSort"), d.NaturalSort);
    LoadHidden = ini.ReadBool(s, QStringLiteral("LoadHidden"), d.LoadHidden);
    Language = ini.ReadString(s, QStringLiteral("Language"), d.Language);
    ResolveChains = ini.ReadBool(s, QStringLiteral("ResolveChains"), d.ResolveChains);
    NormalizedDuplicates =
        ini.ReadBool(s, QStringLiteral("NormalizedDuplicates"), d.NormalizedDuplicates);
}

// Changes only the copy that ini keeps in memory; the caller runs UpdateFile() to bring it to disk
// and to learn of a failure. Every setting is written, even one that equals its default, so a
// default changed later in the class does not reach users whose file was already saved.
void TMainConfig::SaveToIni(TIniFile& ini) const {
    const QString& s = kMainSection;
    ini.WriteBool(s, QStringLiteral("UseConfirm"), UseConfirm);
    ini.WriteBool(s, QStringLiteral("MsgDispInSbar"), MsgDispInSbar);
    ini.WriteBool(s, QStringLiteral("RemoveAllACom"), RemoveAllACom);
    ini.WriteBool(s, QStringLiteral("RemoveSelACom"), RemoveSelACom);
    ini.WriteBool(s, QStringLiteral("RbLogRewrite"), RbLogRewrite);
    ini.WriteInteger(s, QStringLiteral("LogSize"), LogSize);
    ini.WriteString(s, QStringLiteral("LogPath"), LogPath);
    ini.WriteBool(s, QStringLiteral("UseEn"), UseEn);
    ini.WriteBool(s, QStringLiteral("UseErrorCheck"), UseErrorCheck);
    ini.WriteBool(s, QStringLiteral("AlwaysAsk"), AlwaysAsk);
    ini.WriteString(s, QStringLiteral("DefTimeFormat"), DefTimeFormat);
    ini.WriteBool(s, QStringLiteral("AutoSort"), AutoSort);
    ini.WriteBool(s, QStringLiteral("SortMixDir"), SortMixDir);
    ini.WriteInteger(s, QStringLiteral("SortRule"), SortRule);
    ini.WriteBool(s, QStringLiteral("CanHasSuffBlank"), CanHasSuffBlank);
    ini.WriteInteger(s, QStringLiteral("DblClickSelection"), DblClickSelection);
    ini.WriteBool(s, QStringLiteral("ZeroNumbering"), ZeroNumbering);
    ini.WriteBool(kMutexSection, QStringLiteral("DoubleCreatable"), DoubleCreatable);
    ini.WriteBool(s, QStringLiteral("ConfirmClose"), ConfirmClose);
    ini.WriteBool(s, QStringLiteral("ColInsSelDel"), ColInsSelDel);
    ini.WriteBool(s, QStringLiteral("ColModeReleaseAtDel"), ColModeReleaseAtDel);
    ini.WriteBool(s, QStringLiteral("ColModeReleaseAtClose"), ColModeReleaseAtClose);
    // The one value written in quotes, because blanks at its ends must survive the next load.
    ini.WriteString(s, QStringLiteral("EscapeDoubleFormat"), Quoted(EscapeDoubleFormat));
    ini.WriteString(s, QStringLiteral("EditorPath"), EditorPath);
    ini.WriteString(s, QStringLiteral("EditorParam"), EditorParam);
    ini.WriteBool(s, QStringLiteral("NaturalSort"), NaturalSort);
    ini.WriteBool(s, QStringLiteral("LoadHidden"), LoadHidden);
    ini.WriteString(s, QStringLiteral("Language"), Language);
    ini.WriteBool(s, QStringLiteral("ResolveChains"), ResolveChains);
    ini.WriteBool(s, QStringLiteral("NormalizedDuplicates"), NormalizedDuplicates);
}

// Created on the first call, so it can be used regardless of the order in which other static
// objects are set up. Callers get a reference: a change made through it is seen by all of them at
// once, but reaches an ini file only through SaveToIni.
TMainConfig& MainConfig() {
    static TMainConfig config;
    return config;
}

} // namespace kvl
