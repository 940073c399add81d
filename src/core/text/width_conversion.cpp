#include "core/text/width_conversion.h"

#include <QHash>

#include <iterator>

namespace kvl {

namespace {

constexpr char16_t kHalfKanaFirst = 0xFF61;
constexpr char16_t kHalfKanaLast = 0xFF9F;
constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;
constexpr char16_t kWideOffset = 0xFEE0; // U+0021 + kWideOffset = U+FF01
constexpr char16_t kIdeographicSpace = 0x3000;
// The full-width solidus and reverse solidus stay in the half-width
// conversions: as "/" or "\\" they would be a path separator, and the line
// would move its item into a new folder.
constexpr char16_t kFullSolidus = 0xFF0F;
constexpr char16_t kFullReverseSolidus = 0xFF3C;

// The ASCII character of a full-width one that a half-width conversion
// takes to ASCII (the ideographic space among them); 0 for any other.
char16_t AsciiOf(char16_t c) {
    if (c == kIdeographicSpace)
        return u' ';
    if (c < 0x21 + kWideOffset || c > 0x7E + kWideOffset || c == kFullSolidus ||
        c == kFullReverseSolidus)
        return 0;
    return char16_t(c - kWideOffset);
}
// The combining voiced and semi-voiced marks of decomposed kana (ガ as カ +
// U+3099, as macOS stores names).
constexpr char16_t kCombiningVoicedMark = 0x3099;
constexpr char16_t kCombiningSemiVoicedMark = 0x309A;

bool IsHalfWidthKanaLetter(char16_t c) {
    return c >= 0xFF66 && c <= 0xFF9D;
}

// The half-width mark for a voiced or semi-voiced mark, spacing or
// combining; 0 for any other character.
char16_t HalfMarkOf(char16_t c) {
    if (c == kHalfVoicedMark || c == kCombiningVoicedMark)
        return kHalfVoicedMark;
    if (c == kHalfSemiVoicedMark || c == kCombiningSemiVoicedMark)
        return kHalfSemiVoicedMark;
    return 0;
}

// Full-width form of each half-width character U+FF61..U+FF9F, in code order.
constexpr char16_t kFullKana[] = u"。「」、・ヲァィゥェォャュョッー"
                                 u"アイウエオカキクケコサシスセソタチツテトナニヌネノ"
                                 u"ハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// The array ends with a zero, hence the - 1. Both sides are 63, so any code in the half-width
// range is a valid index.
static_assert(std::size(kFullKana) - 1 == kHalfKanaLast - kHalfKanaFirst + 1);

// Full-width letters that take a voiced (and for the h-row a semi-voiced)
// form, with those forms; 0 where there is none.
struct VoicedForms {
    char16_t base, voiced, semiVoiced;
};
// Read in both directions: from base to marked form when widening, from marked form to base plus
// mark when narrowing.
constexpr VoicedForms kVoiced[] = {
    {u'ウ', u'ヴ', 0},     {u'カ', u'ガ', 0},     {u'キ', u'ギ', 0},     {u'ク', u'グ', 0},
    {u'ケ', u'ゲ', 0},     {u'コ', u'ゴ', 0},     {u'サ', u'ザ', 0},     {u'シ', u'ジ', 0},
    {u'ス', u'ズ', 0},     {u'セ', u'ゼ', 0},     {u'ソ', u'ゾ', 0},     {u'タ', u'ダ', 0},
    {u'チ', u'ヂ', 0},     {u'ツ', u'ヅ', 0},     {u'テ', u'デ', 0},     {u'ト', u'ド', 0},
    {u'ハ', u'バ', u'パ'}, {u'ヒ', u'ビ', u'ピ'}, {u'フ', u'ブ', u'プ'}, {u'ヘ', u'ベ', u'ペ'},
    {u'ホ', u'ボ', u'ポ'}, {u'ワ', u'ヷ', 0},     {u'ヲ', u'ヺ', 0},
};

// Returns null for a letter that takes no mark; a non-null result may still have semiVoiced 0.
const VoicedForms* VoicedOf(char16_t full) {
    for (const VoicedForms& v : kVoiced) {
        if (v.base == full)
            return &v;
    }
    return nullptr;
}

// Half-width spelling of every full-width katakana and punctuation character
// of the tables, voiced letters as two characters.
const QHash<char16_t, QString>& HalfKanaTable() {
    // Built once, on the first call, and unchanged afterwards.
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        for (char16_t h = kHalfKanaFirst; h <= kHalfKanaLast; ++h)
            t.insert(kFullKana[h - kHalfKanaFirst], QString(QChar(h)));
        // This pass needs the single characters already in the table, since it looks up the base's
        // half-width spelling: ガ becomes ｶ followed by ﾞ.
        for (const VoicedForms& v : kVoiced) {
            QString base = t.value(v.base);
            t.insert(v.voiced, base + QChar(kHalfVoicedMark));
            // Without this test the 0 entries would add U+0000 as a key, and narrowing would
            // replace that character.
            if (v.semiVoiced)
                t.insert(v.semiVoiced, base + QChar(kHalfSemiVoicedMark));
        }
        return t;
    }();
    return table;
}

// Full width of the half-width kana, and of ASCII and the space when ascii.
QString FullWidthOf(const QString& text, bool ascii) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (ascii && c >= 0x21 && c <= 0x7E) {
            result += QChar(char16_t(c + kWideOffset));
        } else if (ascii && c == 0x20) {
            result += QChar(kIdeographicSpace);
        } else if (c >= kHalfKanaFirst && c <= kHalfKanaLast) {
            char16_t full = kFullKana[c - kHalfKanaFirst];
            const char16_t mark = i + 1 < text.size() ? HalfMarkOf(text[i + 1].unicode()) : 0;
            const VoicedForms* v = VoicedOf(full);
            if (v && mark == kHalfVoicedMark) {
                full = v->voiced;
                ++i;
            } else if (v && v->semiVoiced && mark == kHalfSemiVoicedMark) {
                full = v->semiVoiced;
                ++i;
            }
            result += QChar(full);
        } else {
            result += QChar(c);
        }
    }
    return result;
}

} // namespace

QString ToFullWidth(const QString& text) {
    return FullWidthOf(text, true);
}

QString ToFullWidthKana(const QString& text) {
    return FullWidthOf(text, false);
}

QString ToHalfWidth(const QString& text) {
    const QHash<char16_t, QString>& kana = HalfKanaTable();
    QString result;
    result.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // A combining mark after a letter that is half width now is written
        // as the half-width mark, never left behind the letter.
        const bool afterKana = !result.isEmpty() && IsHalfWidthKanaLetter(result.back().unicode());
        if (afterKana && (c == kCombiningVoicedMark || c == kCombiningSemiVoicedMark)) {
            result += QChar(HalfMarkOf(c));
        } else if (const char16_t ascii = AsciiOf(c)) {
            result += QChar(ascii);
        } else if (auto it = kana.constFind(c); it != kana.constEnd()) {
            result += *it;
        } else {
            result += ch;
        }
    }
    return result;
}

QString ToHalfWidthAscii(const QString& text) {
    QString result = text;
    for (QChar& ch : result) {
        if (const char16_t ascii = AsciiOf(ch.unicode()))
            ch = QChar(ascii);
    }
    return result;
}

} // namespace kvl
