#include "core/search/replace_preview.h"

#include "core/model/file_list.h"

#include "core/search/vbs_reg_exp.h"
#include "core/search/wild_card.h"
#include "core/text/code_points.h"

#include <QCoreApplication>

namespace kvl {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kTop = QStringLiteral("<top>");
const QString kLast = QStringLiteral("<last>");
const QString kReferenceFormat = QStringLiteral("<%d>");

// Regular-expression mode, each line on its own: a match never spans or
// removes a line break. Returns false when the expression is illegal, with
// the engine's reason; the lines then stay as they are.
bool ReplaceByRegExp(QStringList& lines, const TReplaceRequest& request, QString& reason) {
    RegExpFlags flags = rfGlobal | rfMultiline;
    if (!request.CaseSensitive)
        flags |= rfIgnoreCase;
    QStringList replaced;
    replaced.reserve(lines.size());
    try {
        for (const QString& line : lines)
            replaced << RegExpReplace(line, request.Search, request.Replacement, flags);
    } catch (const EIllegalRegExpError& e) {
        reason = e.Reason();
        return false;
    }
    lines = std::move(replaced);
    return true;
}

bool HoldsLineBreak(const QStringList& lines) {
    for (const QString& line : lines) {
        if (line.contains(u'\n') || line.contains(u'\r'))
            return true;
    }
    return false;
}

// One line in wildcard mode with an anchor and a pattern: the first match
// when it begins the line, the last when it ends the line (both with both
// anchors; the first is replaced then).
QString ReplaceAnchored(const QString& line, const TWildCard& wild, bool top, bool last,
                        const QString& replacement) {
    const TWildMatches matches = wild.Execute(line);
    if (matches.isEmpty())
        return line;
    if (top && matches.first().FirstIndex != 1)
        return line;
    const TWildMatch& final = matches.last();
    if (last && final.FirstIndex + final.Length - 1 != CharCount(line))
        return line;
    const TWildMatch& chosen = top ? matches.first() : final;
    TCodePoints text = ToCodePoints(line);
    text.replace(size_t(chosen.FirstIndex - 1), size_t(chosen.Length),
                 ToCodePoints(ExpandReferences(replacement, chosen, kReferenceFormat)));
    return FromCodePoints(text);
}

void ReplaceByWildcard(QStringList& lines, const TReplaceRequest& request) {
    QString pattern = request.Search;
    const bool top = pattern.startsWith(kTop);
    if (top)
        pattern.remove(0, kTop.size());
    const bool last = pattern.endsWith(kLast);
    if (last)
        pattern.chop(kLast.size());

    TWildCard wild;
    wild.SubMatchFormat = kReferenceFormat;
    wild.IgnoreCase = !request.CaseSensitive;
    wild.Global = true;
    wild.Pattern = pattern;
    const QString& r = request.Replacement;
    for (QString& line : lines) {
        if (!top && !last)
            line = wild.Replace(line, r);
        else if (!pattern.isEmpty())
            line = ReplaceAnchored(line, wild, top, last, r);
        else if (top && last)
            line = line.isEmpty() ? r : line;
        else if (top)
            line = r + line;
        else
            line += r;
    }
}

} // namespace

QString MsgLineBreakInserted() {
    return QCoreApplication::translate(
        "ReplacePreview", "置換後の文字列に改行が含まれています。\n"
                          "1行が1つのファイルに対応するため、行数の変わる置換はできません。");
}

TReplacePreview MakeReplacePreview(const QStringList& lines, const TReplaceRequest& request,
                                   const TKvlFileList& list, const TVariableContext& context) {
    TReplacePreview preview;
    if (request.Search.isEmpty())
        return preview;

    QStringList work =
        request.Selection ? SelectedText(lines, *request.Selection).split(kLineBreak) : lines;
    int firstLine = 0;
    if (request.Selection)
        firstLine = std::min(request.Selection->StartLine, request.Selection->EndLine);

    const QStringList searched = work;
    if (request.UseRegExp) {
        QString reason;
        preview.IllegalRegExp = !ReplaceByRegExp(work, request, reason);
        if (preview.IllegalRegExp && request.OnIllegalRegExp)
            request.OnIllegalRegExp(reason);
    } else {
        ReplaceByWildcard(work, request);
    }
    // Each line is one item: a replacement may never add a line.
    if (HoldsLineBreak(work)) {
        preview.LineBreakInserted = true;
        return preview;
    }

    TVariableContext expansion = context;
    expansion.OnValueMissing = [&](int line, const QString& variable, const QString& reason) {
        preview.LeftOut << TMissingValue{line, variable, reason};
        if (context.OnValueMissing)
            context.OnValueMissing(line, variable, reason);
    };
    const qsizetype expandCount =
        request.LineEnd < 0 ? work.size()
                            : std::clamp<qsizetype>(request.LineEnd - firstLine, 0, work.size());
    QStringList expanded;
    if (expandCount > 0)
        expanded =
            ExpandVariables(work.first(expandCount).join(kLineBreak), firstLine, list, expansion)
                .split(kLineBreak);
    if (expandCount < work.size()) {
        // The lines not expanded yet follow in their places.
        while (expanded.size() < expandCount)
            expanded << QString();
        expanded << work.sliced(expandCount);
    }
    QString text = expanded.join(kLineBreak);
    // The lines the search, the replacement or the variables changed (the
    // expansion trims the end of the whole text; that is no change of a line).
    std::vector<char> touched(size_t(lines.size()), 0);
    for (qsizetype k = 0; k < work.size() && firstLine + k < lines.size(); ++k) {
        const bool replaced = work[k] != searched[k];
        const bool varied =
            k < expanded.size() && TrimRightBlanks(expanded[k]) != TrimRightBlanks(work[k]);
        touched[size_t(firstLine + k)] = replaced || varied;
    }
    if (request.Selection)
        text = MergeSelectionText(lines, *request.Selection, text);
    work = text.split(kLineBreak);
    // Not even the search changes a line left out.
    std::vector<char> leftOut(size_t(lines.size()), 0);
    for (const TMissingValue& missing : preview.LeftOut) {
        if (missing.Line < lines.size())
            leftOut[size_t(missing.Line)] = 1;
    }

    // Posix names may end in blanks: a line nothing changed is no rename of
    // its file, though it ends in blanks. Elsewhere the trim of the blanks is
    // a change of its own.
    const bool untouchedStay = list.Style() == PathStyle::Posix;
    qsizetype count = std::min(work.size(), lines.size());
    if (request.LineEnd >= 0)
        count = std::min<qsizetype>(count, request.LineEnd);
    for (qsizetype i = 0; i < count; ++i) {
        if (leftOut[size_t(i)] || (untouchedStay && !touched[size_t(i)]))
            continue;
        const QString newText = TrimRightBlanks(work[i]);
        if (newText != lines[i])
            preview.Items << TFindItem{int(i), lines[i], newText, QString()};
    }
    return preview;
}

QList<TFindItem> PreviewRows(const TReplacePreview& preview, const QStringList& lines) {
    QList<TFindItem> rows;
    rows.reserve(preview.Items.size() + preview.LeftOut.size());
    qsizetype k = 0;
    for (const TMissingValue& missing : preview.LeftOut) {
        for (; k < preview.Items.size() && preview.Items[k].Line < missing.Line; ++k)
            rows << preview.Items[k];
        const QString& line = missing.Line < lines.size() ? lines[missing.Line] : QString();
        rows << TFindItem{missing.Line, line, line, missing.Reason};
    }
    rows.append(preview.Items.mid(k));
    return rows;
}

} // namespace kvl
