#pragma once

#include "core/model/file_record.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kvl {

// One log file of the log list: its folder and name, and its content.
class TLogItem : public TMFile {
public:
    explicit TLogItem(const QString& path);

    // Sets folder and name from the path and loads the file: UTF-8, or code
    // page 932 for a log written on Windows. Only a regular file of at most
    // kMaxRecordFileSize bytes that decodes cleanly is read; otherwise
    // LogText is empty and Refusal says why.
    void SetFullPath(const QString& path) override;

    // The lines of the file joined by CR LF, no line break after the last.
    QString LogText;

    QStringList Lines() const;
    // How many of the lines record a move (hold a TAB).
    qsizetype MoveCount() const;

    // Why the file was not read (empty when it was).
    QString Refusal;
};

using TLogItemList = std::vector<std::unique_ptr<TLogItem>>;

// Number of logs the rollback offers.
constexpr int kOfferedLogs = 9;

// The logs of the log folder the rollback offers: the nine last by file name
// in the locale's collation (letter case ignored), newest first; the logs
// of one second by their number ("~2" before "~10"), its rollback logs
// after its other logs. Older files
// stay on disk untouched. Only regular files are logs; one too large to be a
// log, not decodable or of another owner (OwnRecordFile) is left out, with a
// message naming it in *skipped.
TLogItemList ListLogs(QStringList* skipped = nullptr);

} // namespace kvl
