/*
 * Converts shortcuts between a 16-bit value, its text, Qt key presses and Qt key sequences. The
 * 16-bit value is the hub: texts and key presses are turned into it, and texts and key sequences
 * are made from it. Digits, letters and function keys are computed from runs of codes, while the
 * other keys come from one table that is searched in both directions. KeyName() and KeyCode() deal
 * with the bare key, and the public functions handle the modifier bits around it.
 */
#include "core/settings/shortcut_text.h"

#include <array>

namespace kvl {

namespace {

// Bits 8 to 12 belong to neither the key nor a modifier and are ignored when a value is converted.
constexpr TShortCut kKeyMask = 0x00FF;

// A key: its virtual-key code, its name and the Qt key (with the keypad
// modifier for keys of the numeric keypad).
struct TKeyName {
    quint8 code;
    const char* name;
    int key;
    // Tells apart entries with the same Qt key: Qt::Key_Minus is 0x6D on the keypad and 0xBD on
    // the main block.
    bool keypad;
};

// The named keys outside the runs of digits, letters and function keys, in
// code order. Punctuation keys carry the codes and the unshifted characters
// of a US layout.
constexpr TKeyName kNamedKeys[] = {
    {0x08, "BkSp", Qt::Key_Backspace, false}, {0x09, "Tab", Qt::Key_Tab, false},
    {0x0D, "Enter", Qt::Key_Return, false},   {0x13, "Pause", Qt::Key_Pause, false},
    {0x1B, "Esc", Qt::Key_Escape, false},     {0x20, "Space", Qt::Key_Space, false},
    {0x21, "PgUp", Qt::Key_PageUp, false},    {0x22, "PgDn", Qt::Key_PageDown, false},
    {0x23, "End", Qt::Key_End, false},        {0x24, "Home", Qt::Key_Home, false},
    {0x25, "Left", Qt::Key_Left, false},      {0x26, "Up", Qt::Key_Up, false},
    {0x27, "Right", Qt::Key_Right, false},    {0x28, "Down", Qt::Key_Down, false},
    {0x2D, "Ins", Qt::Key_Insert, false},     {0x2E, "Del", Qt::Key_Delete, false},
    {0x6A, "Num *", Qt::Key_Asterisk, true},  {0x6B, "Num +", Qt::Key_Plus, true},
    {0x6D, "Num -", Qt::Key_Minus, true},     {0x6E, "Num .", Qt::Key_Period, true},
    {0x6F, "Num /", Qt::Key_Slash, true},     {0xBA, ";", Qt::Key_Semicolon, false},
    {0xBB, "=", Qt::Key_Equal, false},        {0xBC, ",", Qt::Key_Comma, false},
    {0xBD, "-", Qt::Key_Minus, false},        {0xBE, ".", Qt::Key_Period, false},
    {0xBF, "/", Qt::Key_Slash, false},        {0xC0, "`", Qt::Key_QuoteLeft, false},
    {0xDB, "[", Qt::Key_BracketLeft, false},  {0xDC, "\\", Qt::Key_Backslash, false},
    {0xDD, "]", Qt::Key_BracketRight, false}, {0xDE, "'", Qt::Key_Apostrophe, false},
};

// Characters that Shift gives on a US layout, with the key they are on.
constexpr std::array<std::pair<char, char>, 21> kShifted = {{
    {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'},  {'^', '6'}, {'&', '7'},
    {'*', '8'}, {'(', '9'}, {')', '0'}, {':', ';'}, {'+', '='},  {'<', ','}, {'_', '-'},
    {'>', '.'}, {'?', '/'}, {'~', '`'}, {'{', '['}, {'|', '\\'}, {'}', ']'}, {'"', '\''},
}};

// X keyboard codes of the digit row, "1" to "9" and then "0".
constexpr quint32 kFirstDigitScanCode = 10;
constexpr quint32 kLastDigitScanCode = 19;

// An empty result means that the code has no name. Names are not unique: 0x35 and 0x65 both give
// "5", so a keypad digit turned into text and back becomes the main digit.
QString KeyName(quint8 code) {
    if (code >= 0x30 && code <= 0x39)
        return QString(QChar(u'0' + (code - 0x30)));
    if (code >= 0x41 && code <= 0x5A)
        return QString(QChar(u'A' + (code - 0x41)));
    if (code >= 0x60 && code <= 0x69)
        return QString(QChar(u'0' + (code - 0x60)));
    // 0x70 gives "F1" and 0x87 gives "F24".
    if (code >= 0x70 && code <= 0x87)
        return QStringLiteral("F%1").arg(code - 0x70 + 1);
    for (const TKeyName& k : kNamedKeys) {
        if (k.code == code)
            return QString::fromLatin1(k.name);
    }
    return QString();
}

// The code of a key without its modifiers, or 0.
quint8 KeyCode(int key, bool keypad) {
    // Qt gives keypad keys the same key values as the main ones, so the keypad codes have to be
    // tried first. A key without a keypad code of its own falls through to the general rules
    // below.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return quint8(0x60 + (key - Qt::Key_0));
        // Some layouts have a comma on the keypad's decimal key; it gets the code of "Num .".
        if (key == Qt::Key_Comma)
            return 0x6E;
        for (const TKeyName& k : kNamedKeys) {
            if (k.keypad && k.key == key)
                return k.code;
        }
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return quint8(0x30 + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint8(0x41 + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return quint8(0x70 + (key - Qt::Key_F1));
    switch (key) {
    // Qt reports Shift+Tab as Backtab. The Shift bit is added by ShortCutFromKey(), so only the
    // code of Tab is needed here.
    case Qt::Key_Backtab:
        return 0x09;
    // This is the Enter key of the keypad. The table lists only Qt::Key_Return, and both keys
    // share one code.
    case Qt::Key_Enter:
        return 0x0D;
    default:
        break;
    }
    // The keys of the keypad that double as cursor keys count as those.
    for (const TKeyName& k : kNamedKeys) {
        // Keypad entries are passed over, since "Num -" stands before "-" in the table and would
        // otherwise be found for the main key.
        if (!k.keypad && k.key == key)
            return k.code;
    }
    return 0;
}

} // namespace

QString ShortCutToText(TShortCut shortCut) {
    const QString name = KeyName(quint8(shortCut & kKeyMask));
    // Modifiers without a named key give no text at all, so scCtrl alone does not become "Ctrl+".
    if (name.isEmpty())
        return QString();
    QString text;
    if (shortCut & scShift)
        text += QLatin1String("Shift+");
    if (shortCut & scCtrl)
        text += QLatin1String("Ctrl+");
    if (shortCut & scAlt)
        text += QLatin1String("Alt+");
    return text + name;
}

TShortCut TextToShortCut(const QString& text) {
    static const struct {
        const char* prefix;
        TShortCut modifier;
    } prefixes[] = {{"Shift+", scShift}, {"^", scCtrl}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}};
    TShortCut modifiers = 0;
    QStringView rest(text);
    // Rounds repeat until one finds no prefix, which allows any order. "Alt+Ctrl+A" loses "Alt+"
    // in the first round and "Ctrl+" in the second, giving 0xC041. A repeated prefix just sets its
    // bit again.
    for (bool found = true; found;) {
        found = false;
        for (const auto& p : prefixes) {
            const QLatin1String prefix(p.prefix);
            if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= p.modifier;
                rest = rest.mid(prefix.size());
                found = true;
            }
        }
    }
    // An empty rest has to stop here, because KeyName() is empty for codes without a name and the
    // search below would match the first of them.
    if (rest.isEmpty())
        return 0;
    for (int code = 0x08; code <= 0xFF; ++code) {
        if (rest.compare(KeyName(quint8(code)), Qt::CaseInsensitive) == 0)
            return TShortCut(code | modifiers);
    }
    return 0;
}

TShortCut ShortCutFromKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    // The value has no bit for Meta; ignoring the modifier would make Meta+A act as plain A.
    if (modifiers & Qt::MetaModifier)
        return 0;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool keypad = modifiers & Qt::KeypadModifier;
    // With Shift held, Qt reports the character typed and not the key's plain one. Only ASCII
    // characters off the keypad are traced back; keys such as F5 have larger values.
    if (shift && !keypad && key < 0x80) {
        // The scan code goes before the table because shifted digits differ between layouts. A
        // double quote with scan code 11 is the "2" key, while the table would make it an
        // apostrophe.
        if (nativeScanCode >= kFirstDigitScanCode && nativeScanCode <= kLastDigitScanCode) {
            key = nativeScanCode == kLastDigitScanCode
                      ? Qt::Key_0
                      : int(Qt::Key_1 + (nativeScanCode - kFirstDigitScanCode));
        } else {
            for (const auto& [shifted, plain] : kShifted) {
                if (key == shifted) {
                    key = plain;
                    break;
                }
            }
        }
    }
    const quint8 code = KeyCode(key, keypad);
    if (code == 0)
        return 0;
    // Ctrl+Shift with ":" has become ";" by now, so 0xBA with both bits added gives 0x60BA.
    TShortCut value = code;
    if (shift)
        value |= scShift;
    if (modifiers & Qt::ControlModifier)
        value |= scCtrl;
    if (modifiers & Qt::AltModifier)
        value |= scAlt;
    return value;
}

// A combination carries no scan code, so shifted digits are recognized by the US table alone.
TShortCut ShortCutFromKey(QKeyCombination combination) {
    return ShortCutFromKey(combination.key(), combination.keyboardModifiers());
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut) {
    const quint8 code = quint8(shortCut & kKeyMask);
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    if (code >= 0x30 && code <= 0x39) {
        key = Qt::Key_0 + (code - 0x30);
    } else if (code >= 0x41 && code <= 0x5A) {
        key = Qt::Key_A + (code - 0x41);
    } else if (code >= 0x60 && code <= 0x69) {
        key = Qt::Key_0 + (code - 0x60);
        // Keeps the digits apart: 0x65 becomes Qt::Key_5 with the keypad modifier, 0x35 the same
        // key without it.
        modifiers |= Qt::KeypadModifier;
    } else if (code >= 0x70 && code <= 0x87) {
        key = Qt::Key_F1 + (code - 0x70);
    } else {
        // Keys that KeyCode() folds together come back as the one in the table: 0x09 is
        // Qt::Key_Tab even with Shift.
        for (const TKeyName& k : kNamedKeys) {
            if (k.code == code) {
                key = k.key;
                if (k.keypad)
                    modifiers |= Qt::KeypadModifier;
                break;
            }
        }
    }
    if (key == 0)
        return QKeySequence();
    if (shortCut & scShift)
        modifiers |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortCut & scAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

} // namespace kvl
