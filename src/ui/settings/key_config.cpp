/*
 * Keeps an action's shortcuts as a primary value and secondary texts, and moves them between the
 * action and the ini file. Loading parses a stored list into a TActionShortcuts and hands it to
 * SetActionShortcuts, which writes two dynamic properties and the matching key sequences; saving
 * reads them back through ActionShortcuts and joins the texts. The label functions turn captions
 * and hints into display names.
 */
#include "ui/settings/key_config.h"

#include "core/settings/ini_file.h"
#include "core/text/delimited_list.h"

#include <QAction>

namespace kvl {

namespace {

const char* const kPrimary = "primaryShortCut";
const char* const kSecondary = "secondaryShortCuts";
constexpr QChar kDelimiter = u',';

} // namespace

// The primary's place is kept even when its text is empty, so the first item of a saved list is
// always the primary.
QStringList TActionShortcuts::Texts() const {
    return QStringList{ShortCutToText(Primary)} + Secondary;
}

bool TActionShortcuts::Holds(TShortCut value) const {
    // 0 stands for no shortcut; without this test it would match an action that has no primary.
    if (value == 0)
        return false;
    if (Primary == value)
        return true;
    for (const QString& text : Secondary) {
        if (TextToShortCut(text) == value)
            return true;
    }
    return false;
}

TActionShortcuts ActionShortcuts(const QAction* action) {
    TActionShortcuts shortcuts;
    const QVariant primary = action->property(kPrimary);
    // Valid once SetActionShortcuts has run, also for a primary of 0, so a cleared shortcut does
    // not fall back to the key sequences.
    if (primary.isValid()) {
        shortcuts.Primary = TShortCut(primary.toUInt());
        shortcuts.Secondary = action->property(kSecondary).toStringList();
        return shortcuts;
    }
    // Key sequences given to the action directly.
    const QList<QKeySequence> sequences = action->shortcuts();
    for (qsizetype k = 0; k < sequences.size(); ++k) {
        // Only the first key combination of a sequence counts. An empty first sequence gives a
        // primary of 0; later ones that give 0 are dropped.
        const TShortCut value = sequences[k].isEmpty() ? 0 : ShortCutFromKey(sequences[k][0]);
        if (k == 0)
            shortcuts.Primary = value;
        else if (value != 0)
            shortcuts.Secondary << ShortCutToText(value);
    }
    return shortcuts;
}

void SetActionShortcuts(QAction* action, const TActionShortcuts& shortcuts) {
    action->setProperty(kPrimary, uint(shortcuts.Primary));
    action->setProperty(kSecondary, shortcuts.Secondary);
    QList<QKeySequence> sequences{ShortCutToKeySequence(shortcuts.Primary)};
    for (const QString& text : shortcuts.Secondary)
        sequences << ShortCutToKeySequence(TextToShortCut(text));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcuts(sequences);
}

QString ActionCaption(const QAction* action) {
    return action->isSeparator() ? action->property("caption").toString() : action->text();
}

QString ActionLabel(const QString& caption, const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    if (bar >= 0)
        return hint.left(bar);
    QString label = caption;
    const qsizetype slash = label.indexOf(u'/');
    if (slash >= 0)
        label.truncate(slash);
    const qsizetype accelerator = label.indexOf(QLatin1String("(&"));
    if (accelerator >= 0)
        label.truncate(accelerator);
    return WithoutMnemonics(label);
}

QString WithoutMnemonics(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after the mark is copied without being tested, so Sa&ve && E&xit becomes
        // Save & Exit; a mark at the very end stays.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

void LoadShortcuts(const TIniFile& ini, const QList<QAction*>& actions, const QString& section) {
    for (QAction* action : actions) {
        const QString name = action->objectName();
        if (!ini.ValueExists(section, name))
            continue;
        bool wellFormed = false;
        const QStringList items =
            ParseDelimitedText(ini.ReadString(section, name, QString()), kDelimiter, &wellFormed);
        if (!wellFormed)
            continue;
        TActionShortcuts stored;
        bool damaged = false;
        for (qsizetype k = 0; k < items.size() && !damaged; ++k) {
            const TShortCut value = TextToShortCut(items[k]);
            // An empty first item leaves Primary at 0; any other item whose text gives 0 marks the
            // whole list as damaged.
            if (k == 0 && items[k].isEmpty())
                continue;
            damaged = value == 0;
            if (k == 0)
                stored.Primary = value;
            else
                stored.Secondary << items[k];
        }
        // Applied only after every item has passed, so a bad item never leaves the action half
        // changed.
        if (!damaged)
            SetActionShortcuts(action, stored);
    }
}

void SaveShortcuts(TIniFile& ini, const QList<QAction*>& actions, const QString& section) {
    for (const QAction* action : actions) {
        const QString list = DelimitedText(ActionShortcuts(action).Texts(), kDelimiter);
        ini.WriteString(section, action->objectName(), u'"' + list + u'"');
    }
}

} // namespace kvl
