/*
 * Reads and writes the main font's two ini keys and holds the one shared font record, built on the
 * first call.
 */
#include "core/settings/main_config.h"

#include "core/platform/japanese_font.h"
#include "core/settings/ini_file.h"

namespace kvl {

namespace {

const QString kFontSection = QStringLiteral("FrmMainConfig");

} // namespace

QString TMainFont::DefaultName() {
    static const QString name = JapaneseMonospaceFamily();
    return name;
}

void TMainFont::LoadFromIni(const TIniFile& ini) {
    // The fallbacks passed below come from a fresh record, so the values this object already holds
    // never influence a load.
    const TMainFont d;
    Name = ini.ReadString(kFontSection, QStringLiteral("MainFont_Name"), d.Name);
    Size = ini.ReadInteger(kFontSection, QStringLiteral("MainFont_Size"), d.Size);
}

void TMainFont::SaveToIni(TIniFile& ini) const {
    ini.WriteString(kFontSection, QStringLiteral("MainFont_Name"), Name);
    ini.WriteInteger(kFontSection, QStringLiteral("MainFont_Size"), Size);
}

TMainFont& MainFont() {
    static TMainFont font;
    return font;
}

} // namespace kvl
