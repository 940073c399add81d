/*
 * Checks the conversions around TShortCut, a number made of a key code with scShift, scCtrl and
 * scAlt as flags on top. ShortCutToText and TextToShortCut lead to the written form and back.
 * ShortCutFromKey makes the number from a Qt key press, and ShortCutToKeySequence makes a Qt
 * sequence from the number. In each of them 0, or its empty counterpart, stands for no shortcut.
 */
#include "core/settings/shortcut_text.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

TEST(ShortcutText, ValuesAndTextsOfTheKeyTable) {
    // Each row is checked in both directions, so it needs the exact spelling that is written, with
    // modifiers in the order Shift, Ctrl, Alt.
    const struct {
        TShortCut value;
        const char* text;
    } cases[] = {
        {0x08, "BkSp"},
        {0x09, "Tab"},
        {0x0D, "Enter"},
        {0x1B, "Esc"},
        {0x20, "Space"},
        {0x21, "PgUp"},
        {0x22, "PgDn"},
        {0x23, "End"},
        {0x24, "Home"},
        {0x25, "Left"},
        {0x28, "Down"},
        {0x2D, "Ins"},
        {0x2E, "Del"},
        {0x30, "0"},
        {0x39, "9"},
        {0x41, "A"},
        {0x5A, "Z"},
        {0x70, "F1"},
        {0x87, "F24"},
        {0xBC, ","},
        {scCtrl | 0x4E, "Ctrl+N"},
        {scShift | scCtrl | 0x41, "Shift+Ctrl+A"},
        {scShift | scCtrl | scAlt | 0x74, "Shift+Ctrl+Alt+F5"},
        {scAlt | 0x0D, "Alt+Enter"},
        {scShift | 0x2E, "Shift+Del"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.value), QString(c.text)) << c.text;
        EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
    }
    // The keypad's digits read as the main digits, which win when parsed.
    EXPECT_EQ(ShortCutToText(scCtrl | 0x60), QString("Ctrl+0"));
    // A keypad shortcut thus does not survive a trip through text: 0x60 goes out and 0x30 comes
    // back.
    EXPECT_EQ(TextToShortCut("Ctrl+0"), TShortCut(scCtrl | 0x30));
    // Keys without a name have no text.
    EXPECT_EQ(ShortCutToText(0), QString());
    // The modifier is dropped along with the unknown key; a lone "Ctrl+" is not returned.
    EXPECT_EQ(ShortCutToText(scCtrl | 0x07), QString());
}

TEST(ShortcutText, ParsingTakesModifiersInAnyOrderAndCase) {
    // Text that cannot be read whole gives 0 and not the part that was understood, so "Ctrl+F25"
    // becomes neither Ctrl+F2 nor a bare Ctrl. Only the names of the table count: "BkSp" is a key,
    // "Backspace" is not.
    const struct {
        const char* text;
        TShortCut value;
    } cases[] = {
        {"ctrl+q", scCtrl | 0x51},
        {"^Q", scCtrl | 0x51},
        {"alt+SHIFT+ctrl+pgup", scShift | scCtrl | scAlt | 0x21},
        {"Ctrl+Shift+R", scShift | scCtrl | 0x52},
        {"del", 0x2E},
        {"f12", 0x7B},
        {"", 0},
        {"Ctrl+", 0},
        {"Ctrl+Foo", 0},
        {"Ctrl+F25", 0},
        {"Ctrl+Backspace", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
}

TEST(ShortcutText, KeysPressedGiveTheirValues) {
    // The keypad flag changes the code of a digit, so 5 gives 0x65 and not 0x35, but Home and
    // Enter keep their usual codes.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        // Helps where the key symbol does not settle which key was pressed: the shifted double
        // quote with scan code 11 is the key of the digit 2, 0x32. The other rows pass 0.
        quint32 scanCode;
        TShortCut value;
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 0, scShift | scCtrl | 0x41},
        {Qt::Key_Insert, Qt::ControlModifier, 0, scCtrl | 0x2D},
        {Qt::Key_Return, Qt::AltModifier, 0, scAlt | 0x0D},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, 0x0D},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, scShift | 0x09},
        {Qt::Key_5, Qt::KeypadModifier, 0, 0x65},
        {Qt::Key_Home, Qt::KeypadModifier, 0, 0x24},
        {Qt::Key_Asterisk, Qt::KeypadModifier | Qt::ShiftModifier, 0, scShift | 0x6A},
        // Shift gives another character; the key is the unshifted one.
        {Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, 0, scShift | scCtrl | 0x31},
        {Qt::Key_Colon, Qt::ShiftModifier, 0, scShift | 0xBA},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, scShift | 0x32},
        {Qt::Key_F5, Qt::NoModifier, 0, 0x74},
        // A modifier alone, the Meta key and keys without a code.
        {Qt::Key_Control, Qt::ControlModifier, 0, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, 0, 0},
        {Qt::Key_S, Qt::MetaModifier, 0, 0},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutFromKey(c.key, c.modifiers, c.scanCode), c.value)
            << std::hex << c.key << " " << c.modifiers.toInt();
    }
}

TEST(ShortcutText, KeySequencesForTheMenusRoundTrip) {
    for (TShortCut value : {TShortCut(scCtrl | 0x4E), TShortCut(scShift | scCtrl | 0x52),
                            TShortCut(scAlt | 0x0D), TShortCut(0x74), TShortCut(scCtrl | 0x2D),
                            TShortCut(scCtrl | scAlt | 0x27), TShortCut(scCtrl | 0xBC)}) {
        const QKeySequence sequence = ShortCutToKeySequence(value);
        // Has to stop the test on failure, as sequence[0] below needs an entry to read.
        ASSERT_EQ(sequence.count(), 1) << ShortCutToText(value).toStdString();
        EXPECT_EQ(ShortCutFromKey(sequence[0]), value) << ShortCutToText(value).toStdString();
    }
    EXPECT_TRUE(ShortCutToKeySequence(0).isEmpty());
    // Compared with Qt's own reading of the text, since a mistake made alike in both directions
    // would pass the round trip above.
    EXPECT_EQ(ShortCutToKeySequence(scShift | scCtrl | 0x5A), QKeySequence("Ctrl+Shift+Z"));
}

} // namespace
