#pragma once

#include <QString>

namespace kvl {

class TIniFile;

// The general settings, one field per ini key, named as the key. Fields start
// at their designed values. Keys live in section "MainConfig", except
// DoubleCreatable in section "MutexForm".
class TMainConfig {
public:
    bool UseConfirm = true;
    bool MsgDispInSbar = false;
    bool RemoveAllACom = false;
    bool RemoveSelACom = false;
    bool RbLogRewrite = false;
    int LogSize = 5000;
    QString LogPath = QStringLiteral("log");
    bool UseEn = true;
    bool UseErrorCheck = true;
    bool AlwaysAsk = false;
    QString DefTimeFormat = QStringLiteral("yymmdd_hhnnss");
    bool AutoSort = false;
    bool SortMixDir = false;
    // Header position of the sort column: 0 file name, 1 path, 2 edited text.
    int SortRule = 2;
    bool CanHasSuffBlank = true;
    // A double-click selects: 0 the outer block, 1 the inner block, 2 the
    // line's text, 3 what the editor itself selects.
    int DblClickSelection = 0;
    bool ZeroNumbering = false;
    bool DoubleCreatable = false;
    bool ConfirmClose = true;
    bool ColInsSelDel = false;
    bool ColModeReleaseAtDel = false;
    bool ColModeReleaseAtClose = false;
    // Suffix of the numbering of duplicates, "*" standing for the number.
    // Stored wrapped in double quotes so that its leading blank survives.
    QString EscapeDoubleFormat = QStringLiteral(" (*)");
    QString EditorPath;
    QString EditorParam;
    // Sorts compare runs of digits by their value (scan2 before scan10).
    bool NaturalSort = false;
    // Names that start with a dot are taken in with the other entries of a
    // folder; off, a folder's entries leave them out.
    bool LoadHidden = true;
    // The language of the user interface: empty for the Japanese texts the
    // program is written in, else a language code such as "en" (a
    // translation of the program's own). The command line's --lang and the
    // environment's KAVOLIN_LANG come before it.
    QString Language;
    // A target that another line's item holds counts as free when that line
    // is itself renamed: swaps, rotations and shifts along a numbered series
    // run in one commit, in an order that frees each target first (a cycle
    // through a temporary name). Off, such a target is Exists.
    bool ResolveChains = false;
    // Names beyond ASCII that are equal after Unicode normalisation (NFC)
    // count as one name in every folder: パ as ハ + U+309A beside a composed
    // パ is Double or Exists. A change of the normalisation alone stays a
    // rename.
    bool NormalizedDuplicates = false;

    // Reads every key, each defaulting to its designed value.
    void LoadFromIni(const TIniFile& ini);
    // Writes every key in the order of the fields above.
    void SaveToIni(TIniFile& ini) const;
};

// The text area's font: face name and point size, keys MainFont_Name and
// MainFont_Size in section "FrmMainConfig". The default face is the
// fixed-pitch font that fontconfig chooses for Japanese, asked once a run.
// Defined in main_font.cpp, so that a program without fonts never loads
// fontconfig.
struct TMainFont {
    static QString DefaultName();

    QString Name = DefaultName();
    int Size = 10;

    void LoadFromIni(const TIniFile& ini);
    void SaveToIni(TIniFile& ini) const;
};

// The program's one settings record and main font.
TMainConfig& MainConfig();
TMainFont& MainFont();

} // namespace kvl
