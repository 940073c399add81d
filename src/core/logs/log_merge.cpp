#include "core/logs/log_merge.h"

#include "core/logs/log_files.h"
#include "core/model/file_helpers.h"
#include "core/platform/file_sys.h"
#include "core/text/text_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <unistd.h>
#include <vector>

namespace kvl {

bool SplitLogLine(const QString& line, QString& before, QString& after) {
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0)
        return false;
    before = FromRecordForm(line.left(tab));
    after = FromRecordForm(line.mid(tab + 1));
    return true;
}

TRestorePairs MergeLogs(const QStringList& logTexts, PathStyle style) {
    TRestorePairs out;
    // Positions of each restore path (ascending) and the current paths seen.
    QHash<QString, QList<int>> restoreAt;
    QSet<QString> currents;
    // The log whose line gave each restore path. A chain goes back through
    // older logs only: within one log every item has one line, and a line
    // whose after-path another line of the same log left is a move made
    // after that one in the same batch (a swap, a shift along a series),
    // not an older rename of the same item.
    QList<int> setBy;
    QString before, after;
    for (int log = 0; log < int(logTexts.size()); ++log) {
        for (const QString& line : SplitLines(logTexts[log])) {
            if (!SplitLogLine(line, before, after))
                continue;
            const QString afterKey = PathKey(after, style);
            auto found = restoreAt.find(afterKey);
            qsizetype older = -1;
            if (found != restoreAt.end()) {
                for (qsizetype p = 0; p < found->size() && older < 0; ++p) {
                    if (setBy[found->at(p)] < log)
                        older = p;
                }
            }
            if (older >= 0) {
                // One step further back along the chain of this item.
                const int k = found->takeAt(older);
                if (found->isEmpty())
                    restoreAt.erase(found);
                out.Restores[k] = before;
                setBy[k] = log;
                QList<int>& at = restoreAt[PathKey(before, style)];
                at.insert(std::lower_bound(at.begin(), at.end(), k), k);
                continue;
            }
            if (currents.contains(afterKey))
                continue;
            currents.insert(afterKey);
            restoreAt[PathKey(before, style)].append(int(out.Currents.size()));
            out.Currents.append(after);
            out.Restores.append(before);
            setBy.append(log);
        }
    }
    return out;
}

namespace {

// One log held in memory while the chains are removed from it.
struct TLogLines {
    QString FileName;
    QStringList Befores;
    QStringList Raw;
    std::vector<bool> Removed;
    // Line numbers by after-path, ascending; removed lines are taken out.
    QHash<QString, std::vector<int>> ByAfter;
    bool Changed = false;

    bool Load(const QString& fileName) {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        FileName = fileName;
        Raw = SplitLines(DecodeText(f.readAll()));
        Removed.assign(Raw.size(), false);
        QString before, after;
        for (int i = 0; i < Raw.size(); ++i) {
            const bool split = SplitLogLine(Raw[i], before, after);
            Befores.append(split ? before : QString());
            if (split)
                ByAfter[after].push_back(i);
        }
        return true;
    }

    // The last line above pos whose after-path is path, taken out; or -1.
    int TakeLastBelow(const QString& path, int pos) {
        auto it = ByAfter.find(path);
        if (it == ByAfter.end())
            return -1;
        std::vector<int>& lines = it.value();
        auto upper = std::lower_bound(lines.begin(), lines.end(), pos);
        if (upper == lines.begin())
            return -1;
        const int line = *(upper - 1);
        lines.erase(upper - 1);
        Removed[line] = true;
        Changed = true;
        return line;
    }

    // Whether a line that records a move is left.
    bool HoldsMoves() const {
        for (int i = 0; i < Raw.size(); ++i) {
            if (!Removed[i] && Raw[i].contains(u'\t'))
                return true;
        }
        return false;
    }

    QString RemainingText() const {
        QStringList kept;
        for (int i = 0; i < Raw.size(); ++i) {
            if (!Removed[i])
                kept.append(Raw[i]);
        }
        return kept.join(QLatin1String("\r\n"));
    }
};

} // namespace

bool PrepareRewrite(const QStringList& fileNames, const QList<TRestoredItem>& items,
                    TLogRewrite& rewrite, QStringList* errors) {
    rewrite = TLogRewrite();
    std::vector<TLogLines> logs;
    for (const QString& name : fileNames) {
        TLogLines log;
        if (log.Load(name))
            logs.push_back(std::move(log));
    }
    // A log has one line per item it renamed, so the chain takes at most one
    // line of each: another line of the same log with the before-path as its
    // after-path is another item's move into the place this one left (a swap,
    // a shift along a series).
    for (const TRestoredItem& item : items) {
        QString t = item.Current;
        for (TLogLines& log : logs) {
            const int line = log.TakeLastBelow(t, int(log.Raw.size()));
            if (line < 0)
                continue;
            t = log.Befores[line];
            if (t == item.Restored)
                break;
        }
    }
    for (const TLogLines& log : logs) {
        if (!log.Changed)
            continue;
        if (!log.HoldsMoves()) {
            rewrite.Emptied.append(log.FileName);
            continue;
        }
        QString error;
        const QString temp = WriteTextTemporary(log.RemainingText(), log.FileName, &error);
        if (temp.isEmpty()) {
            if (errors)
                errors->append(error);
            DiscardRewrite(rewrite);
            rewrite = TLogRewrite();
            return false;
        }
        rewrite.Replacements.append({temp, log.FileName});
    }
    return true;
}

bool ApplyRewrite(const TLogRewrite& rewrite, QStringList* errors) {
    bool ok = true;
    auto fail = [&](const QString& error) {
        ok = false;
        if (errors)
            errors->append(error);
    };
    for (const auto& [temp, log] : rewrite.Replacements) {
        QString error;
        if (FileOrDirExists(temp) && !PlaceTextFile(temp, log, &error))
            fail(error);
    }
    for (const QString& log : rewrite.Emptied) {
        if (FileOrDirExists(log) && !DeleteFileOrDir(log))
            fail(log + QLatin1String(": ") +
                 QCoreApplication::translate("Log", "ごみ箱に移動できません"));
    }
    return ok;
}

void DiscardRewrite(const TLogRewrite& rewrite) {
    for (const auto& replacement : rewrite.Replacements)
        unlink(EncodePath(replacement.first).constData());
}

bool RewriteLogs(const QStringList& fileNames, const QList<TRestoredItem>& items,
                 QStringList* errors) {
    TLogRewrite rewrite;
    return PrepareRewrite(fileNames, items, rewrite, errors) && ApplyRewrite(rewrite, errors);
}

bool RewriteLogs(const QStringList& fileNames, const QString& current, const QString& restored,
                 QStringList* errors) {
    return RewriteLogs(fileNames, {TRestoredItem{current, restored}}, errors);
}

} // namespace kvl
