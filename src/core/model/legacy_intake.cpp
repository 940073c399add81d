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
    QStringList pending{ExcludeTrailingSeparator(folder, style)};
    while (!pending.isEmpty()) {
        const QString parent = pending.takeFirst();
        QList<TSearchRec> found;
        if (!ListFolder(parent, QStringLiteral("*"), found, skipped, encoding)) {
            if (unreadable)
                unreadable->append(parent);
            continue;
        }
        for (TSearchRec& rec : found) {
            if (!loadHidden && rec.Name.startsWith(u'.'))
                continue;
            const QString path = JoinPath(parent, rec.Name, style);
            if (recursive && (rec.Attr & kAttrDirectory) && !(rec.Attr & kAttrSymlink)) {
                if (!HoldsKeptBytes(rec.Name))
                    pending.append(path);
                else if (waiting)
                    ++*waiting;
            }
            items.push_back({path, std::move(rec)});
        }
    }
    return items;
}

int ShowRepairedNames(const QList<TKvlFile*>& added, TLegacyEncoding encoding) {
    int changed = 0;
    for (TKvlFile* e : added) {
        const QString line = e->GetLineText();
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
