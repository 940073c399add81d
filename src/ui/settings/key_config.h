#pragma once

#include "core/settings/shortcut_text.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAction;

namespace kvl {

class TIniFile;

// The shortcuts of a command: the primary one as a value and the secondary
// ones as texts, kept as they were given.
struct TActionShortcuts {
    TShortCut Primary = 0;
    QStringList Secondary;

    // The primary's text (empty without one), then the secondary texts.
    QStringList Texts() const;
    // Whether the value is the primary or one of the secondaries.
    bool Holds(TShortCut value) const;
};

// An action's shortcuts, kept in its properties "primaryShortCut" and
// "secondaryShortCuts" (before they are set, the key sequences the action
// was given). Setting them also gives the action the key sequences that its
// menu items show; those never fire by themselves (the context is the
// action's own widget), since the window's shortcut table dispatches the
// keys.
TActionShortcuts ActionShortcuts(const QAction* action);
void SetActionShortcuts(QAction* action, const TActionShortcuts& shortcuts);

// The caption of an action: its text, or "-" for a separator.
QString ActionCaption(const QAction* action);
// How the key assignment names an action: the part of its hint before the
// first "|" when the hint has one; else the caption cut before its first "/"
// and then before its first "(&".
QString ActionLabel(const QString& caption, const QString& hint);
// The text without its mnemonic marks: a single "&" goes, "&&" becomes "&"
// (an English caption carries its mnemonic inside a word).
QString WithoutMnemonics(const QString& text);

// The shortcuts of every action, one key per action named as the action: a
// delimited list (delimiter ",") of the primary's text and the secondary
// texts, wrapped in double quotes. Loading leaves an action without a stored
// key as it is, and also one whose value is damaged (a list that is not as
// written, or an item that names no key), so that it keeps the shortcuts it
// has; an empty first item is no primary shortcut.
void LoadShortcuts(const TIniFile& ini, const QList<QAction*>& actions, const QString& section);
void SaveShortcuts(TIniFile& ini, const QList<QAction*>& actions, const QString& section);

} // namespace kvl
