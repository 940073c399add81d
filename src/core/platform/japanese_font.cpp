/*
 * Asks fontconfig for its best match to a Japanese monospace pattern and keeps the match's family
 * name only if that font lists Japanese; a failure at any step leads to the plain "monospace".
 */
#include "core/platform/japanese_font.h"

#include <fontconfig/fontconfig.h>

namespace kvl {

namespace {

const FcChar8* FcText(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

} // namespace

QString JapaneseMonospaceFamily() {
    QString family;
    FcPattern* pattern = FcNameParse(FcText("monospace:lang=ja"));
    if (pattern == nullptr)
        return QStringLiteral("monospace");
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcLangSet* languages = nullptr;
        FcChar8* name = nullptr;
        // The language set and the name belong to match, so the family is copied into a QString
        // before match is destroyed.
        if (FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
            FcLangSetHasLang(languages, FcText("ja")) == FcLangEqual &&
            FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family.isEmpty() ? QStringLiteral("monospace") : family;
}

} // namespace kvl
