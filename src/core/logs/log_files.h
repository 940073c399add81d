#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvl {

class TKvlFileList;

// Writes all the bytes to the open file (going on after an interruption);
// false with errno set when the system refuses.
bool WriteAllBytes(int fd, const QByteArray& bytes);

// The log folder, where new logs and journals go: the setting LogPath, an
// absolute path as it is, any other value relative to the program folder;
// but an installed program (IsInstalledProgramFolder) keeps them as state,
// in $XDG_STATE_HOME/kavolin/log, while LogPath has its default "log".
QString LogFolder();

// The folders whose logs are listed and whose journals are dealt with: the
// log folder, and for an installed program with the default LogPath the
// program folder's "log" as well, where earlier versions wrote them, when
// it exists and is trusted (LogFolderDistrust).
QStringList LogFolders();

// Creates the log folder with every missing folder above it, each readable
// by the user alone (logs and journals record full paths). False with the
// path and the system's reason in *error.
// The folders it made go to *made, outermost first.
bool MakeLogFolder(const QString& folder, QString* error = nullptr, QStringList* made = nullptr);

// A file name in the log folder for a log written now: "yymmdd_hhnnss.log",
// a rollback log "yymmdd_hhnnssR.log". A name that is already taken (a second
// commit within the same second) gets "~2", "~3", ... after the time, which
// still sorts after the first log of that second, both by the locale's
// collation and by character code; no log ever replaces another.
QString NewLogFileName();
QString NewRollbackLogFileName();
// The same for a given folder and time.
QString FreeLogFileName(const QString& folder, const QDateTime& time, bool rollback);

// How SaveTextFile treats a file that is already there.
enum class TSaveMode { Replace, CreateNew };

// Writes a text as lines, each ended by CR LF, in UTF-8, creating missing
// folders (as MakeLogFolder does). The file is readable by the user alone. A text that is empty or
// blank writes nothing. The file is written whole under a temporary name, flushed, and then renamed
// into place (with CreateNew never over an existing file), and its folder is flushed; a crash
// leaves the old file or the new one, never half of one. On failure returns
// false and puts the path and the system's reason into *error (with
// CreateNew, an existing file sets *exists as well).
bool SaveTextFile(const QString& text, const QString& fileName, TSaveMode mode = TSaveMode::Replace,
                  QString* error = nullptr, bool* exists = nullptr);

// SaveTextFile in two steps, for a file replaced as part of a larger change:
// the text's bytes written to a new flushed file beside fileName (its path
// returned; empty with the path and the reason in *error), and that file
// put in place of fileName, with the folder flushed.
QString WriteTextTemporary(const QString& text, const QString& fileName, QString* error = nullptr);
bool PlaceTextFile(const QString& temp, const QString& fileName, QString* error = nullptr);

// The list's Renamed entries in line order: (current full path, new full path);
// moves made in an order of their own (a chained batch, the runs of a
// dialog) in that order, and an item left at a temporary name with that
// name as its new path.
QList<QPair<QString, QString>> RenamedMoves(const TKvlFileList& list);
// The same for the Renamed lines given, with their new full paths.
QList<QPair<QString, QString>> RenamedMoves(const TKvlFileList& list, const QList<int>& lines,
                                            const QStringList& targets);

// The log of the list's Renamed entries in line order: current full path,
// TAB, new full path, CR LF per entry.
QString LogTextOf(const TKvlFileList& list);
// The same for moves (from, to).
QString LogTextOf(const QList<QPair<QString, QString>>& moves);

// What a log records besides its moves, after them, in lines without a TAB
// (which a reader that knows only moves passes over): "#folders N", then
// per folder its batch created "#folder " and the folder's full path. A
// log without "#folders" (an older one) says nothing of its folders.
QByteArray FoldersLines(const QStringList& created);
// The folders a log's text records as created by its batch; nothing when
// the log does not say.
std::optional<QStringList> FoldersCreatedIn(const QString& logText);

// Writes the log of the list's Renamed entries (nothing when there is none).
// It never replaces a file: when the name was taken in the meantime, the next
// free name of the same second is used and fileName follows. On failure
// returns false with the path and reason in *error.
// With created, FoldersLines of those folders follow the moves.
bool WriteLog(const TKvlFileList& list, QString& fileName, QString* error = nullptr,
              const QStringList* created = nullptr);
// The same for moves (from, to) already gathered.
bool WriteLog(const QList<QPair<QString, QString>>& moves, QString& fileName,
              QString* error = nullptr, const QStringList* created = nullptr);
// The two steps of WriteLog for moves: the bytes of the log (LogTextOf in
// UTF-8), and writing them (nothing when they are empty).
QByteArray LogContentOf(const QList<QPair<QString, QString>>& moves);
// The bytes of the moves first .. first + count - 1 alone.
QByteArray LogContentOf(const QList<QPair<QString, QString>>& moves, int first, int count);
bool WriteLogContent(const QByteArray& content, QString& fileName, QString* error = nullptr);

// A log written before it is named, while the moves it records are still
// being made: its bytes go to a temporary file in the log folder a block of
// lines at a time, so that only one block is held in memory, and Place then
// gives the file its name. A file never placed is removed.
class TLogAhead {
public:
    TLogAhead() = default;
    TLogAhead(const TLogAhead&) = delete;
    TLogAhead& operator=(const TLogAhead&) = delete;
    ~TLogAhead();

    // Writes the bytes LogContentOf makes of the moves (at least one) and
    // flushes them to disk; false, with the path and reason in *error and
    // nothing left behind, when it cannot.
    bool Write(const QList<QPair<QString, QString>>& moves, QString* error = nullptr);
    bool Written() const { return !m_temp.isEmpty(); }
    // Appends tail (the lines that follow the moves) and flushes it, then
    // names the written file as WriteLogContent names a new log (fileName,
    // or the next free name of its second) and flushes the folder.
    bool Place(QString& fileName, QString* error = nullptr, const QByteArray& tail = {});

private:
    QString m_temp;
};
// Removes what process pid was writing ahead and never named: the log of a
// batch that was interrupted, whose journal is being recovered.
void RemoveLogsAheadOf(qint64 pid);
// Removes the temporary files of logs and journals that processes which
// have ended left in the log folder (they were killed while writing them),
// except those in keep (the new contents of a rewrite a journal records).
void RemoveLeftTemporaries(const QSet<QString>& keep);

} // namespace kvl
