#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QString>

namespace kvl {

// A keyboard shortcut as the ini file and the key assignment know it: the
// low byte is the key's virtual-key code, 0x2000 adds Shift, 0x4000 Ctrl,
// 0x8000 Alt; 0 is no shortcut.
using TShortCut = quint16;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The text of a shortcut: "Shift+", "Ctrl+", "Alt+" in this order, each only
// when present, then the key's name ("BkSp", "Enter", "PgUp", "Del", "A",
// "F5" ...; the numeric keypad's digits are named as the main digits). Empty
// for 0 and for a key without a name.
QString ShortCutToText(TShortCut shortCut);

// The shortcut a text names: leading "Shift+", "^" or "Ctrl+", "Alt+" in any
// order and letter case, then a key name in any letter case (the first key
// code from 0x08 upwards of that name). 0 when the rest is empty or no name.
TShortCut TextToShortCut(const QString& text);

// The shortcut of a key pressed with modifiers, or 0 for a modifier on its
// own, a key without a code and any combination with the Meta key. A digit or
// punctuation key pressed with Shift counts as the key itself, as its
// unshifted character on a US layout, or as the digit the scan code (an
// X keyboard code) names on the digit row.
TShortCut ShortCutFromKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);
TShortCut ShortCutFromKey(QKeyCombination combination);

// The same shortcut as a key sequence, for menus to show; empty for 0 or a
// key that Qt has no code for.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);

} // namespace kvl
