#include "core/search/escape_double.h"

#include "core/model/file_list.h"
#include "core/model/status.h"
#include "core/search/wild_card.h"
#include "core/text/code_points.h"

namespace kvl {

namespace {

// Splits a line into the text before a numbered suffix at its very end and the
// suffix's number; without such a suffix the whole line and 0.
std::pair<QString, int> SplitNumberedSuffix(const QString& text, const QString& format) {
    const qsizetype length = CharCount(text);
    qsizetype pos = 1;
    while (pos <= length) {
        const TWildSpan found = WildcardFind(format, text, pos);
        if (found.Pos == 0)
            break;
        if (found.Pos + found.Length - 1 < length) {
            pos = found.Pos + found.Length;
            continue;
        }
        const TCodePoints chars = ToCodePoints(text);
        const QString matched = FromCodePoints(TCodePointsView(chars).substr(found.Pos - 1));
        const TWildSubMatches subs = WildcardSubMatches(format, matched);
        bool isNumber = false;
        const int number = subs.isEmpty() ? 0 : subs.first().toInt(&isNumber);
        if (isNumber)
            return {FromCodePoints(TCodePointsView(chars).substr(0, found.Pos - 1)), number};
        break;
    }
    return {text, 0};
}

} // namespace

bool EscapeDoubleLine(TKvlFile* entry, const QString& format) {
    QString text = entry->GetLineText();
    // A file's line that shows its extension is numbered before it
    // ('photo (1).JPG'), as the name itself would be.
    QString ext;
    if (entry->Owner && entry->Owner->ShowExt() && !entry->IsDirectory()) {
        ext = ExtensionPart(text, entry->Style());
        text.chop(ext.size());
    }
    auto [base, number] = SplitNumberedSuffix(text, format);
    for (int attempt = 0; attempt < kEscapeDoubleAttempts; ++attempt) {
        QString suffix = format;
        suffix.replace(QLatin1Char('*'), QString::number(++number));
        entry->SetLineText(base + suffix + ext);
        // Inside an update the list defers its checks; this line's status is
        // needed now, with what a held target makes of it.
        Check(entry);
        if (entry->Owner)
            entry->Owner->SettleChains();
        if (entry->Status == stChanging)
            return true;
    }
    return false;
}

int EscapeDoubles(TKvlFileList& list, const QString& format) {
    int failed = 0;
    TUpdateScope update(list);
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* entry = list.GetEntry(i);
        if ((entry->Status == stDouble || entry->Status == stExists) &&
            !EscapeDoubleLine(entry, format))
            ++failed;
    }
    return failed;
}

} // namespace kvl
