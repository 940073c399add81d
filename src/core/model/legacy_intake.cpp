/*
 * Walks a folder breadth first into one flat list of items, and separately rewrites entry lines.
 * HoldsKeptBytes decides in both: which subfolders wait, and which lines change.
 */
#include "core/model/legacy_intake.h"

#include "core/model/file_entry.h"
#include "core/platform/path_rules.h"

#include <QCoreApplication>

namespace kvl {

TIntakeItems LegacyFolderItems(const QString& folder, TLegacyEncoding encoding, bool recursive,
                               bool loadHidden, int* skipped, int* waiting,
                               QStringList* unreadable) {
    const PathStyle style = NativeStyle();
    TIntakeItems items;
    // Taken from the front: if the folder holds b and c, and b holds d, the items come out b, c,
    // d.
    QStringList pending{ExcludeTrailingSeparator(folder, style)};
    TIntakeOptions options;
    options.LoadHidden = loadHidden;
    options.Legacy = encoding;
    while (!pending.isEmpty()) {
        for (TPathReading& item :
             FolderItems(pending.takeFirst(), style, skipped, unreadable, options)) {
            const TSearchRec& rec = item.Rec;
            // A link to a folder stays an item but is not entered, so one pointing back up cannot
            // make the walk endless.
            if (recursive && (rec.Attr & kAttrDirectory) && !(rec.Attr & kAttrSymlink)) {
                if (!HoldsKeptBytes(rec.Name))
                    pending.append(item.Path);
                else if (waiting)
                    ++*waiting;
            }
            // Moved last, since rec refers into item.
            items.push_back(std::move(item));
        }
    }
    return items;
}

int ShowRepairedNames(const QList<TKvlFile*>& added, TLegacyEncoding encoding) {
    int changed = 0;
    for (TKvlFile* e : added) {
        const QString line = e->GetLineText();
        // Other lines stay as they are and are not counted.
        if (!HoldsKeptBytes(line))
            continue;
        e->SetLineText(RepairedText(line, encoding));
        ++changed;
    }
    return changed;
}

QString MsgWaitingItems(int count) {
    return QCoreApplication::translate("Intake",
                                       "名前を修復するフォルダ %1 "
                                       "個の中身は、フォルダの修復後にもう一度取り込んでください。")
        .arg(count);
}

} // namespace kvl
