#pragma once

#include "core/search/variable_expander.h"
#include "core/text/selection_merge.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kvl {

class TKvlFileList;

// One line that a replacement would change.
struct TFindItem {
    int Line = 0; // 0-based line index
    QString OldText;
    QString NewText; // after replacement and variables, trailing blanks removed
    // A row of a line left as it is tells why ("撮影日時がありません"); its
    // NewText is its OldText and it is never applied. Empty for a change.
    QString Reason;
};

struct TReplaceRequest {
    // A wildcard pattern, which may begin with "<top>" and end with "<last>"
    // (anchored at the start or end of the line), or a regular expression.
    QString Search;
    // In wildcard mode "<0>", "<1>", ... refer to the match and what each
    // wildcard took; in regular-expression mode "$0", "$1", ...; in both
    // modes the variables follow.
    QString Replacement;
    bool UseRegExp = false;
    // Letter case distinguished.
    bool CaseSensitive = false;
    // Only the selected text is searched; without one, the whole text.
    std::optional<TTextSelection> Selection;
    // Told at once when the regular expression is illegal, before the
    // variables are expanded (which may ask a question), with the engine's
    // reason.
    std::function<void(const QString& reason)> OnIllegalRegExp;
    // Lines from this index on are neither expanded nor listed (a preview
    // made as the metadata of its files arrive); -1 for every line.
    int LineEnd = -1;
};

// A line left as it was because its file lacks a metadata value.
struct TMissingValue {
    int Line = 0;     // 0-based line index
    QString Variable; // as written: "<taken>", "<tag:COMPOSER>"
    QString Reason;   // "撮影日時がありません", "タグを読めません: ..."
};

struct TReplacePreview {
    QList<TFindItem> Items;
    // In line order; none of them is among the items.
    QList<TMissingValue> LeftOut;
    // The regular expression did not compile or exceeded the engine's limits:
    // the items were computed without the replacement.
    bool IllegalRegExp = false;
    // The replacement would put a line break into a line, which would shift
    // every line after it onto another item: nothing is listed.
    bool LineBreakInserted = false;
};

// What the user is told when a replacement would insert a line break.
QString MsgLineBreakInserted();

// The lines of the text that the replacement would change, in line order.
// A wildcard search applies to each line: every match is replaced, or with an
// anchor only the first match (which must begin the line) or the last (which
// must end it); an anchor with nothing else puts the replacement in front of
// or behind the line, and "<top><last>" alone replaces an empty line. A
// regular expression also applies to each line on its own, so no match spans
// a line break. A replacement that would insert a line break gives no items.
// Then the variables are expanded with the entries of the file list (raising
// what ExpandVariables raises); a line whose file lacks a metadata value the
// replacement uses stays as it is, and is listed in LeftOut. An empty search
// text gives no items.
TReplacePreview MakeReplacePreview(const QStringList& lines, const TReplaceRequest& request,
                                   const TKvlFileList& list, const TVariableContext& context);

// The rows a preview lists: its items and its lines left out (their reason
// given), in line order.
QList<TFindItem> PreviewRows(const TReplacePreview& preview, const QStringList& lines);

} // namespace kvl
