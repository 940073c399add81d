/*
 * Settles batches of moves that were interrupted, from the journals they left behind.
 * TakeLeftJournals locks and parses each journal, compares its rows with the disk to give each a
 * state, and marks the rows that a log or a later journal already records. The caller then uses
 * Keep, which logs the moves that were made, or MoveBack, which reverses them. Both first clear
 * reservations and half-made links, and both remove the journal only once the logs are written, so
 * a failure leaves it for another attempt. The lock is held for as long as the TLeftJournal lives.
 */
#include "core/logs/recovery.h"

#include "core/logs/log_files.h"
#include "core/logs/log_folder_trust.h"
#include "core/logs/log_merge.h"
#include "core/model/move_order.h"
#include "core/platform/file_sys.h"
#include "core/platform/folder_case.h"
#include "core/platform/move_file.h"
#include "core/platform/path_rules.h"
#include "core/text/c_escape.h"
#include "core/text/text_file.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

const PathStyle kStyle = NativeStyle();

// The time stamp a journal's or a log's name begins with ("yymmdd_hhnnss"),
// empty when it has none.
QString StampOf(const QString& path) {
    // The fields have a fixed width, so comparing two stamps as strings compares them by time; the
    // code below relies on this.
    static const QRegularExpression stamp(QStringLiteral("^\\d{6}_\\d{6}"));
    const QRegularExpressionMatch m = stamp.match(NamePart(path, kStyle));
    return m.hasMatch() ? m.captured(0) : QString();
}

// The fields of a journal line; paths unescaped. False for a malformed line.
bool ParseMove(const QList<QStringView>& f, TJournalRow& row) {
    bool ok1 = false, ok2 = false;
    qsizetype paths = 0;
    // I, device, inode, old path, new path and perhaps the birth time. The paths variable holds
    // the index of the old path, and the new path follows it.
    if (f[0] == u"I" && (f.size() == 5 || f.size() == 6)) {
        row.Item.By = TItemIdentity::ByInode;
        row.Item.Device = f[1].toULongLong(&ok1);
        row.Item.Inode = f[2].toULongLong(&ok2);
        paths = 3;
        // Fields after the paths came later: an older journal has none.
        bool ok = true;
        if (f.size() > 5)
            row.Item.BirthTime = f[5].toLongLong(&ok);
        // A bad birth time spoils the line just as a bad inode does.
        ok2 = ok2 && ok;
    } else if (f[0] == u"A" && f.size() == 6 && (f[1] == u"d" || f[1] == u"f")) {
        row.Item.By = TItemIdentity::ByAttributes;
        row.Item.Folder = f[1] == u"d";
        row.Item.Size = f[2].toLongLong(&ok1);
        row.Item.WriteTime = f[3].toLongLong(&ok2);
        paths = 4;
    } else if (f[0] == u"?" && f.size() == 3) {
        // This form carries no identity, so there are no numbers to check and Item keeps its
        // defaults.
        ok1 = ok2 = true;
        paths = 1;
    } else {
        return false;
    }
    const std::optional<QString> from = UnescapeC(f[paths]);
    const std::optional<QString> to = UnescapeC(f[paths + 1]);
    // An empty path is refused as well. Item may be half filled by then, so a row for which this
    // returns false must not be used.
    if (!ok1 || !ok2 || !from || !to || from->isEmpty() || to->isEmpty())
        return false;
    row.Old = *from;
    row.New = *to;
    return true;
}

bool DiffersInCaseOnly(const QString& a, const QString& b) {
    return a != b && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Creates the missing folders above path (a move back into a folder the
// batch's move emptied and removed).
void MakeFoldersAbove(const QString& path) {
    // Collected from the lowest folder upwards but prepended, so that the loop below makes parents
    // before their children. Failures of mkdir are not reported here; the move tried afterwards
    // gives the error.
    QStringList missing;
    for (QString f = FolderPart(path, kStyle); !f.isEmpty() && !DirectoryExists(f);
         f = FolderPart(f, kStyle))
        missing.prepend(f);
    for (const QString& f : missing)
        mkdir(EncodePath(f).constData(), 0777);
}

} // namespace

// Gives null in two ways: with *error untouched when the journal is gone, locked or no longer the
// file of that name, and with *error set when it was locked but could not be parsed.
// TakeLeftJournals tells the cases apart by this.
std::unique_ptr<TLeftJournal> TLeftJournal::Take(const QString& path, QString* error) {
    // O_NONBLOCK keeps the open from waiting for a writer should the name belong to a FIFO;
    // O_NOFOLLOW makes it fail on a link.
    const int fd =
        open(EncodePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // A batch that runs holds the lock; one that has just ended has removed
    // its journal first.
    struct stat opened, named;
    // The lock belongs to the opened file, not to its name. Between open and flock the ending
    // batch may have unlinked it, or another file may have taken the name; comparing device and
    // inode finds both.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &opened) != 0 ||
        lstat(EncodePath(path).constData(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev || !S_ISREG(opened.st_mode)) {
        close(fd);
        return nullptr;
    }
    // From here the journal owns fd: when parsing fails, its destructor closes it and so gives up
    // the lock.
    std::unique_ptr<TLeftJournal> journal = Read(path, fd, error);
    if (journal)
        journal->Classify();
    return journal;
}

// Takes no lock and does not classify, so m_states stays empty. It suits callers that only want to
// know the planned moves or whether the journal parses.
std::unique_ptr<TLeftJournal> TLeftJournal::Peek(const QString& path, QString* error) {
    return Read(path, -1, error);
}

std::unique_ptr<TLeftJournal> TLeftJournal::Read(const QString& path, int fd, QString* error) {
    std::unique_ptr<TLeftJournal> journal(new TLeftJournal);
    journal->m_path = path;
    journal->m_fd = fd;
    TReadRefusal refusal = TReadRefusal::None;
    const std::optional<QByteArray> bytes = ReadRecordFile(path, &refusal);
    QString reason;
    if (!bytes) {
        reason = refusal == TReadRefusal::TooLarge
                     ? QCoreApplication::translate("Recovery", "大きすぎます")
                     : QCoreApplication::translate("Recovery", "読み込めません");
    } else if (!journal->Parse(*bytes, &reason)) {
        // Parse leaves the reason empty when the content has no journal's form, and fills it when
        // single lines are damaged.
        reason = reason.isEmpty()
                     ? QCoreApplication::translate("Recovery", "ジャーナルではありません")
                     : reason;
    } else {
        return journal;
    }
    if (error)
        *error = path + QLatin1String(": ") + reason;
    return nullptr;
}

TLeftJournal::~TLeftJournal() {
    // Closing the descriptor releases the lock. A peeked journal has -1 here and holds none.
    if (m_fd >= 0)
        close(m_fd);
}

// Builds the rows, log files, folders and recorded rewrite from the text. Damaged lines are
// counted to the end so that the message can give their number, but a single one is enough to
// refuse the whole journal.
bool TLeftJournal::Parse(const QByteArray& bytes, QString* error) {
    const std::optional<QString> text = DecodeTextStrictly(bytes);
    if (!text)
        return false;
    // A last line without its line end was cut off while it was written:
    // its batch had not begun to move.
    QStringView all(*text);
    // Text after the last line end is dropped before the split, so a half-written line does not
    // count as malformed.
    const qsizetype end = all.lastIndexOf(u'\n');
    if (end < 0)
        return false;
    const QList<QStringView> lines = all.left(end).split(u'\n');
    if (lines.size() < 2 || lines[0] != u"Kavolin journal 1")
        return false;
    const QList<QStringView> kind = lines[1].split(u'\t');
    if (kind.size() == 2 && kind[0] == u"K" && kind[1] == u"commit") {
        m_kind = TBatchKind::Commit;
    } else if (kind.size() == 3 && kind[0] == u"K" && kind[1] == u"rollback") {
        m_kind = TBatchKind::Rollback;
        m_rewriteLogs = kind[2] == u"rewrite";
    } else {
        return false;
    }
    // Index in m_rows by old path; this is how a T line and a repeated plan find their row.
    QHash<QString, qsizetype> rowOf;
    // The file system id of each device the rows name.
    QHash<quint64, quint64> systems;
    int malformed = 0;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QStringView> f = lines[i].split(u'\t');
        if (f[0] == u"B" && f.size() == 1)
            continue;
        if (f[0] == u"U" && f.size() == 1) {
            m_undoStarted = true;
            continue;
        }
        // A temporary name belongs to a row planned on an earlier line; a T line whose old path is
        // not known yet is malformed.
        if (f[0] == u"T" && f.size() == 3) {
            const std::optional<QString> old = UnescapeC(f[1]);
            const std::optional<QString> temporary = UnescapeC(f[2]);
            const auto it = old ? rowOf.constFind(*old) : rowOf.cend();
            if (it != rowOf.cend() && temporary && !temporary->isEmpty())
                m_rows[it.value()].Via.append(*temporary);
            else
                ++malformed;
            continue;
        }
        // Only collected here and given to the rows after the loop, so an F line may stand before
        // or after the rows of its device.
        if (f[0] == u"F" && f.size() == 3) {
            bool ok1 = false, ok2 = false;
            const quint64 device = f[1].toULongLong(&ok1);
            const quint64 id = f[2].toULongLong(&ok2);
            if (ok1 && ok2)
                systems.insert(device, id);
            else
                ++malformed;
            continue;
        }
        // W and X lines hold a rewrite of the logs that was prepared before the interruption: a
        // new content's file with its log, and a log left without moves. ApplyRewrite can finish
        // it from these alone.
        if (f[0] == u"W" && f.size() == 3) {
            const std::optional<QString> temp = UnescapeC(f[1]);
            const std::optional<QString> log = UnescapeC(f[2]);
            if (temp && log && !temp->isEmpty() && !log->isEmpty())
                m_rewrite.Replacements.append({*temp, *log});
            else
                ++malformed;
            continue;
        }
        if (f[0] == u"X" && f.size() == 2) {
            if (const std::optional<QString> log = UnescapeC(f[1]); log && !log->isEmpty())
                m_rewrite.Emptied.append(*log);
            else
                ++malformed;
            continue;
        }
        if ((f[0] == u"L" || f[0] == u"D") && f.size() == 2) {
            if (const std::optional<QString> path = UnescapeC(f[1]))
                (f[0] == u"L" ? m_logFiles : m_folders).append(*path);
            else
                ++malformed;
            continue;
        }
        // Whatever no branch above took must be a move. An empty line ends up here too and counts
        // as malformed.
        TJournalRow row;
        if (!ParseMove(f, row)) {
            ++malformed;
            continue;
        }
        const auto it = rowOf.constFind(row.Old);
        if (it != rowOf.cend()) {
            // Planned again: the temporary names recorded stay the row's.
            row.Via = m_rows[it.value()].Via;
            // Replaced in place, so the row keeps its position in the batch's order, which
            // MoveBack walks backwards.
            m_rows[it.value()] = row;
        } else {
            rowOf.insert(row.Old, m_rows.size());
            m_rows.append(row);
        }
    }
    for (TJournalRow& row : m_rows) {
        // A device without an F line gets 0.
        if (row.Item.By == TItemIdentity::ByInode)
            row.Item.FileSystem = systems.value(row.Item.Device);
    }
    if (malformed > 0) {
        if (error)
            *error = QCoreApplication::translate("Recovery", "%1 行が壊れています").arg(malformed);
        return false;
    }
    return true;
}

// Reads the disk once for all rows. The steps after it work on m_states and update it as they move
// items, so this must have run before Keep, MoveBack or MarkRecorded.
void TLeftJournal::Classify() {
    m_states.assign(size_t(m_rows.size()), TRowState::Unknown);
    for (qsizetype k = 0; k < m_rows.size(); ++k) {
        TRowState& state = m_states[size_t(k)];
        state = StateOf(k);
        // A batch that was rewriting the logs had ended its moves: the
        // rewrite records them.
        if (Ended() && state != TRowState::Unknown)
            state = TRowState::Recorded;
    }
}

// For a row from a to b: found only at b is Done, found only at a is NotDone, found at neither is
// Unknown. The branches before these settle a temporary name and an item that seems to be at both.
TRowState TLeftJournal::StateOf(qsizetype k) const {
    const TJournalRow& row = m_rows[k];
    // A temporary name is this item's alone, and the item leaves it at the
    // cycle's last step: where one holds the item, the cycle was under way,
    // whatever the old and new paths hold (items known by their attributes
    // may look alike there).
    if (!MidwayPath(k).isEmpty())
        return TRowState::Midway;
    const bool atNew = m_identities.Shows(row.Item, row.New);
    const bool atOld = m_identities.Shows(row.Item, row.Old);
    if (atNew && atOld && DiffersInCaseOnly(row.Old, row.New))
        // Both names reach one entry (a file system that ignores case): its
        // name as listed tells which.
        return SameEntryByCase(row.Old, row.New) ? TRowState::NotDone : TRowState::Done;
    if (atNew && atOld && row.Item.By == TItemIdentity::ByAttributes)
        // Two items alike in kind, size and time (a swap that had not begun,
        // or had ended): nothing tells which is the row's.
        return TRowState::Unknown;
    // An item known by its inode that shows at both names also arrives here and counts as Done;
    // UndoHalfLinks looks at it again.
    if (atNew)
        return TRowState::Done;
    if (atOld)
        return TRowState::NotDone;
    return TRowState::Unknown;
}

// A name ending in "-4711~2.journal" gives 4711. 0 stands for a name without a number, and callers
// then skip what needs the process.
qint64 TLeftJournal::Process() const {
    // The journal is named after the time and the process of its batch.
    static const QRegularExpression pid(QStringLiteral("-(\\d+)(?:~\\d+)?\\.journal$"));
    const QRegularExpressionMatch m = pid.match(m_path);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

void TLeftJournal::RemoveReservations() const {
    // The batch's process wrote its own number into each reservation it made.
    const qint64 process = Process();
    if (process == 0)
        return;
    for (qsizetype k = 0; k < m_rows.size(); ++k) {
        const TJournalRow& row = m_rows[k];
        const TRowState state = m_states[size_t(k)];
        // The path at which the item is known to stand is left alone: the old one for NotDone, the
        // new one for Done. In the other states both are tried.
        if (state != TRowState::NotDone)
            RemoveLeftReservation(row.Old, process);
        if (state != TRowState::Done)
            RemoveLeftReservation(row.New, process);
        for (const QString& via : row.Via)
            RemoveLeftReservation(via, process);
    }
}

// Handles a file that has its old and its new name at once, as when a link was made and the old
// name not yet removed. It drops the new name and sets the row to NotDone, so that Keep does not
// log it and MoveBack does not move it.
void TLeftJournal::UndoHalfLinks() {
    for (qsizetype k = 0; k < m_rows.size(); ++k) {
        // Known by its inode, the item shows at both names as Done.
        if (m_states[size_t(k)] != TRowState::Unknown && m_states[size_t(k)] != TRowState::Done)
            continue;
        const TJournalRow& row = m_rows[k];
        // Folders are passed over, as the check below accepts regular files only.
        if (row.Item.Folder || !m_identities.Shows(row.Item, row.Old) ||
            !m_identities.Shows(row.Item, row.New))
            continue;
        // One file under both names: the same entry on the disk, read at
        // once, that has other names. Taking the new name away removes no
        // data; it is read again just before.
        struct stat atOld, atNew;
        const QByteArray oldPath = EncodePath(row.Old);
        const QByteArray newPath = EncodePath(row.New);
        auto linked = [&] {
            // The link count matters: on a file system that ignores case, a.txt and A.txt reach
            // one entry with the same inode but a count of 1, and unlinking it would delete the
            // file itself.
            return lstat(oldPath.constData(), &atOld) == 0 &&
                   lstat(newPath.constData(), &atNew) == 0 && S_ISREG(atOld.st_mode) &&
                   S_ISREG(atNew.st_mode) && atOld.st_dev == atNew.st_dev &&
                   atOld.st_ino == atNew.st_ino && atNew.st_nlink >= 2;
        };
        if (linked() && linked() && unlink(newPath.constData()) == 0)
            m_states[size_t(k)] = TRowState::NotDone;
    }
}

// Looks at the disk on each call, so the answer changes once the item has been moved. Empty when
// no recorded temporary name holds the item.
QString TLeftJournal::MidwayPath(qsizetype k) const {
    const TJournalRow& row = m_rows[k];
    for (const QString& via : row.Via) {
        if (m_identities.Shows(row.Item, via))
            return via;
    }
    return QString();
}

// Returns 0 or an error number. ESTALE says that from no longer holds the row's item, and the
// callers' messages depend on that meaning.
int TLeftJournal::MoveRow(qsizetype k, const QString& from, const QString& to) {
    // Read again just before the move: only the recorded item goes.
    if (!m_identities.Shows(m_rows[k].Item, from))
        return ESTALE;
    int err = MoveNoReplace(from, to);
    // ENOENT can mean a missing source or a missing target folder. If from still exists it is the
    // folder, which is made before one more try.
    if (err == ENOENT && FileOrDirExists(from)) {
        MakeFoldersAbove(to);
        err = MoveNoReplace(from, to);
    }
    return err;
}

// Appends lines and returns true only when they are flushed, so a caller may go on to the step
// that they announce. On false, errno holds the reason.
bool TLeftJournal::Record(const QByteArray& lines) {
    const int fd =
        open(EncodePath(m_path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool ok = WriteAllBytes(fd, lines) && fdatasync(fd) == 0;
    // close may change errno, and the callers read it after this returns.
    const int err = errno;
    close(fd);
    errno = err;
    return ok;
}

// To be called before the item moves to the temporary name: after a crash, the T line is what lets
// StateOf find the item there. Via gets the name only when the line is on the disk.
bool TLeftJournal::RecordTemporary(qsizetype k, const QString& temporary) {
    const bool ok = Record(TemporaryLine(m_rows[k].Old, temporary));
    if (ok)
        m_rows[k].Via.append(temporary);
    return ok;
}

// Completes a rewrite that the journal already records, without moving any item. If a log cannot
// be replaced the journal stays, and a later call carries on with what is left.
TRecoveryResult TLeftJournal::FinishRewrite() {
    TRecoveryResult result;
    if (ApplyRewrite(m_rewrite, &result.Errors)) {
        result.Rewritten = m_logFiles;
        Remove(result);
    }
    return result;
}

int TLeftJournal::Count(TRowState state) const {
    return int(std::count(m_states.begin(), m_states.end(), state));
}

QString TLeftJournal::Stamp() const {
    return StampOf(m_path);
}

// Each key is the old path, a TAB and the new path, unescaped. LoggedSince builds its keys in the
// same form, and the two must stay alike for MarkRecorded to find anything.
QSet<QString> TLeftJournal::Records() const {
    QSet<QString> records;
    records.reserve(m_rows.size());
    for (const TJournalRow& row : m_rows)
        records.insert(row.Old + u'\t' + row.New);
    return records;
}

void TLeftJournal::MarkRecorded(const QSet<QString>& records) {
    if (records.isEmpty())
        return;
    for (qsizetype k = 0; k < m_rows.size(); ++k) {
        TRowState& state = m_states[size_t(k)];
        // Recorded rows are passed over by Keep and MoveBack: they are neither logged a second
        // time nor moved. Unknown rows keep their state, so that they are still reported.
        if (state != TRowState::Unknown && records.contains(m_rows[k].Old + u'\t' + m_rows[k].New))
            state = TRowState::Recorded;
    }
}

// Brings the logs up to date with moves that stand. A rollback that rewrites logs takes the undone
// chains out of the old ones; other batches get a new log. Without moves it succeeds and writes
// nothing, which lets the callers remove the journal.
bool TLeftJournal::LogRows(const QList<QPair<QString, QString>>& moves, TRecoveryResult& result) {
    if (moves.isEmpty())
        return true;
    QString error;
    bool ok;
    if (m_kind == TBatchKind::Rollback && m_rewriteLogs) {
        QList<TRestoredItem> items;
        for (const auto& [from, to] : moves)
            items.append({from, to});
        // Recorded before any log changes, as the rollback records it.
        ok = PrepareRewrite(m_logFiles, items, m_rewrite, &result.Errors);
        // The order is prepare, record, apply. Once the W and X lines are flushed, an interruption
        // during ApplyRewrite can be finished from the journal; applying first would leave changed
        // logs that no journal explains.
        if (ok && !m_rewrite.IsEmpty() && !Record(RewriteLines(m_rewrite))) {
            result.Errors.append(m_path + QLatin1String(": ") + SystemErrorText(errno));
            DiscardRewrite(m_rewrite);
            ok = false;
        }
        ok = ok && ApplyRewrite(m_rewrite, &result.Errors);
        if (ok)
            result.Rewritten = m_logFiles;
    } else {
        result.LogFile =
            m_kind == TBatchKind::Rollback ? NewRollbackLogFileName() : NewLogFileName();
        ok = WriteLog(moves, result.LogFile, &error, &m_folders);
        if (!ok) {
            // The result must not name a log that was not written.
            result.LogFile.clear();
            result.Errors.append(error);
        }
    }
    if (ok)
        result.Logged = int(moves.size());
    return ok;
}

void TLeftJournal::Remove(TRecoveryResult& result) {
    // A journal that is already gone counts as removed. The lock is still held here, so a process
    // that opened the file earlier gets the lock only later, and Take then sees that the name is
    // gone.
    if (unlink(EncodePath(m_path).constData()) == 0 || errno == ENOENT) {
        if (const qint64 process = Process())
            RemoveLogsAheadOf(process);
        SyncPath(FolderPart(m_path, kStyle));
        result.JournalRemoved = true;
    } else {
        result.Errors.append(m_path + QLatin1String(": ") + SystemErrorText(errno));
    }
}

// Accepts the batch as far as it got: Done rows are logged, Midway rows are first brought to a
// proper name, and Unknown rows are only reported. NotDone and Recorded rows need nothing.
TRecoveryResult TLeftJournal::Keep() {
    // Reservations go first, since one left at an old or new path would block the moves below,
    // which do not replace anything.
    RemoveReservations();
    UndoHalfLinks();
    if (Ended())
        return FinishRewrite();
    TRecoveryResult result;
    QList<QPair<QString, QString>> done;
    for (qsizetype k = 0; k < m_rows.size(); ++k) {
        const TJournalRow& row = m_rows[k];
        if (m_states[size_t(k)] == TRowState::Done) {
            done.append({row.Old, row.New});
        } else if (m_states[size_t(k)] == TRowState::Unknown) {
            result.Unknown.append({row.Old, row.New});
        } else if (m_states[size_t(k)] == TRowState::Midway) {
            // A cycle cut short: its item leaves the temporary name for its
            // old path, or for its new one where another item took the old.
            const QString at = MidwayPath(k);
            if (MoveRow(k, at, row.Old) == 0) {
                m_states[size_t(k)] = TRowState::NotDone;
                ++result.MovedBack;
            } else if (MoveRow(k, at, row.New) == 0) {
                m_states[size_t(k)] = TRowState::Done;
                done.append({row.Old, row.New});
            } else {
                // The item stays under its temporary name and is logged there, so that a rollback
                // of this log can still find it.
                done.append({row.Old, at});
                result.Errors.append(at + QLatin1String(": ") +
                                     QCoreApplication::translate(
                                         "Recovery", "元の名前にも新しい名前にも戻せません"));
            }
        }
    }
    // Before LogRows, because a new log is given m_folders, which should list only folders that
    // still exist.
    RemoveEmptyFolders();
    if (LogRows(done, result))
        Remove(result);
    return result;
}

void TLeftJournal::RemoveEmptyFolders() {
    // Deepest first; a folder that existed before is never among them.
    QStringList folders = m_folders;
    // A folder's path is longer than that of any folder above it, so sorting by length puts
    // "/a/b/c" before "/a/b". rmdir refuses a folder that is not empty, so nothing is lost.
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : folders)
        rmdir(EncodePath(folder).constData());
    m_folders.removeIf([](const QString& folder) { return !DirectoryExists(folder); });
}

// Reverses the batch: Done and Midway items return to their old paths. Whatever cannot return is
// logged at the place where it stands, and the journal goes only when that log is written.
TRecoveryResult TLeftJournal::MoveBack() {
    RemoveReservations();
    UndoHalfLinks();
    if (Ended())
        return FinishRewrite();
    TRecoveryResult result;
    // The rows to bring back, last first: where each item stands and where
    // it goes.
    std::vector<qsizetype> rows;
    // Both lists run parallel to rows. The at list is updated with each step, so after the loop it
    // tells where each item really is.
    QStringList at, to;
    for (qsizetype k = m_rows.size() - 1; k >= 0; --k) {
        const TJournalRow& row = m_rows[k];
        const TRowState state = m_states[size_t(k)];
        // Prepended because this loop runs backwards; the report then follows the batch's order.
        if (state == TRowState::Unknown)
            result.Unknown.prepend({row.Old, row.New});
        if (state != TRowState::Done && state != TRowState::Midway)
            continue;
        rows.push_back(k);
        at.append(state == TRowState::Done ? row.New : MidwayPath(k));
        to.append(row.Old);
    }
    TFolderCaseCache cases;
    // The old path of one item may be the present place of another, as after a swap, so the moves
    // are ordered into units; a unit can lead an item through a temporary name.
    const TMoveOrder order = OrderMoves(cases.Keys(at), cases.Keys(to));
    auto fail = [&result](const QString& from, const QString& dest, int err) {
        result.Errors.append(from + QLatin1String(" -> ") + dest + QLatin1String(": ") +
                             (err == ESTALE ? QCoreApplication::translate(
                                                  "Recovery", "リネームした項目ではありません")
                                            : SystemErrorText(err)));
    };
    for (int unit = 0; unit < order.UnitCount(); ++unit) {
        // The steps made in this unit (move, where from), to undo a cycle
        // that fails part-way.
        std::vector<std::pair<int, QString>> made;
        for (int s = order.UnitBegin(unit); s < order.UnitEnd(unit); ++s) {
            const TMoveStep& step = order.Steps[size_t(s)];
            const qsizetype k = rows[size_t(step.Move)];
            const QString from = at[step.Move];
            QString dest = to[step.Move];
            int err = 0;
            if (step.Kind == TMoveStep::ToTemporary) {
                dest = FreeTemporaryName(from);
                // Recorded before the move. The fallback to EIO makes sure that a failed record
                // never looks like success to the test below.
                if (!RecordTemporary(k, dest))
                    err = errno != 0 ? errno : EIO;
            }
            if (err == 0)
                err = MoveRow(k, from, dest);
            if (err == 0) {
                made.emplace_back(step.Move, from);
                at[step.Move] = dest;
                continue;
            }
            fail(from, dest, err);
            // Undoes the unit in reverse, since each step may have taken the place that an earlier
            // one freed. Suppose a swap goes a to temporary, b to a, temporary to b, and the last
            // step fails: a goes back to b, then temporary to a. If an undo step fails too, the
            // items stay where the at list says.
            for (auto it = made.rbegin(); it != made.rend(); ++it) {
                const qsizetype back = rows[size_t(it->first)];
                if (MoveRow(back, at[it->first], it->second) != 0)
                    break;
                at[it->first] = it->second;
            }
            // Ends this unit only; the other units are still tried.
            break;
        }
    }
    QList<QPair<QString, QString>> stayed;
    // The rows were collected last first, so counting down restores the batch's order for the log.
    // The test comes before the decrement because m is unsigned.
    for (size_t m = rows.size(); m-- > 0;) {
        const qsizetype k = rows[m];
        if (at[qsizetype(m)] == to[qsizetype(m)]) {
            m_states[size_t(k)] = TRowState::NotDone;
            ++result.MovedBack;
        } else {
            // Logged where the item stands, so that a rollback can bring it
            // back.
            stayed.append({m_rows[k].Old, at[qsizetype(m)]});
        }
    }
    RemoveEmptyFolders();
    result.Stayed = int(stayed.size());
    if (LogRows(stayed, result))
        Remove(result);
    return result;
}

namespace {

// The moves (old TAB new) of the logs placed at or after the stamp, each
// with the newest stamp of a log that records it.
QHash<QString, QString> LoggedSince(const QString& stamp) {
    // The newest stamp is enough for each move: if that one is older than a journal, every other
    // log of the move is older too.
    QHash<QString, QString> logged;
    QStringList paths;
    for (const QString& folder : LogFolders()) {
        QList<TSearchRec> found;
        ListFolder(folder, QStringLiteral("*.log"), found);
        for (const TSearchRec& rec : found)
            paths.append(JoinPath(folder, rec.Name, kStyle));
    }
    for (const QString& path : OwnRecordFiles(paths)) {
        const QString logStamp = StampOf(path);
        // A log from before the stamp may hold the same move from an earlier batch, which says
        // nothing about this one.
        if (logStamp.isEmpty() || logStamp < stamp)
            continue;
        const std::optional<QByteArray> bytes = ReadRecordFile(path);
        const std::optional<QString> text = bytes ? DecodeTextStrictly(*bytes) : std::nullopt;
        if (!text)
            continue;
        for (const QString& line : SplitLines(*text)) {
            if (!line.contains(u'\t'))
                continue;
            // A new key starts with an empty string, which is less than any stamp, so the first
            // log found sets it.
            QString& newest = logged[FromRecordForm(line)];
            newest = std::max(newest, logStamp);
        }
    }
    return logged;
}

} // namespace

// Works in three passes: take or peek at each journal, remove leftover temporary files, then mark
// rows recorded elsewhere. The returned journals keep their locks, so another process cannot take
// them meanwhile.
std::vector<std::unique_ptr<TLeftJournal>> TakeLeftJournals(QStringList* errors,
                                                            QList<TUnreadableJournal>* unreadable) {
    std::vector<std::unique_ptr<TLeftJournal>> journals;
    // Each journal's moves, oldest journal first (by name: by the time it
    // was made), held ones included: a move a later journal planned is that
    // batch's.
    std::vector<std::pair<TLeftJournal*, QSet<QString>>> planned;
    QStringList paths = OwnRecordFiles(JournalFiles(), errors);
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return NamePart(a, kStyle) < NamePart(b, kStyle);
    });
    for (const QString& path : paths) {
        QString error;
        if (std::unique_ptr<TLeftJournal> j = TLeftJournal::Take(path, &error)) {
            // The plain pointer stays valid when the unique_ptr moves into the vector, as the
            // journal object itself does not move.
            planned.emplace_back(j.get(), j->Records());
            journals.push_back(std::move(j));
        } else if (!error.isEmpty()) {
            // The error is "path: reason".
            if (unreadable)
                unreadable->append({path, error.mid(path.size() + 2)});
            else if (errors)
                errors->append(error);
        } else if (std::unique_ptr<TLeftJournal> running = TLeftJournal::Peek(path)) {
            // A journal that could not be taken has no object to mark, hence the null pointer, but
            // its moves still count as later ones for the journals before it.
            planned.emplace_back(nullptr, running->Records());
        }
    }
    // Files named in a recorded rewrite hold the only copy of a log's new content. They are passed
    // on to be spared, or FinishRewrite would have nothing to put in place.
    QSet<QString> rewriting;
    for (const auto& j : journals) {
        for (const auto& replacement : j->m_rewrite.Replacements)
            rewriting.insert(replacement.first);
    }
    RemoveLeftTemporaries(rewriting);
    if (journals.empty())
        return journals;
    // The logs are read once for all journals, from the earliest stamp on; the loop below compares
    // each journal with its own stamp.
    QString oldest = journals.front()->Stamp();
    for (const auto& j : journals)
        oldest = std::min(oldest, j->Stamp());
    const QHash<QString, QString> logged = LoggedSince(oldest);
    QSet<QString> later;
    // Goes from the newest journal to the oldest. If two journals both plan x to y, the older
    // one's row becomes Recorded and the newer one keeps its state. A journal's own moves join
    // later only after it is marked, or it would mark itself.
    for (auto it = planned.rbegin(); it != planned.rend(); ++it) {
        if (TLeftJournal* j = it->first) {
            QSet<QString> records = later;
            const QString stamp = j->Stamp();
            for (const QString& move : it->second) {
                const auto found = logged.constFind(move);
                if (found != logged.cend() && found.value() >= stamp)
                    records.insert(move);
            }
            j->MarkRecorded(records);
        }
        later.unite(it->second);
    }
    return journals;
}

// Counts the journals that parse and that no running batch holds; it changes nothing on the disk.
int CountLeftJournals(QStringList* unreadable, QStringList* notes) {
    int count = 0;
    for (const QString& path : OwnRecordFiles(JournalFiles(), notes)) {
        const int fd =
            open(EncodePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A shared lock fails while a batch holds its exclusive one, yet lets several counts run
        // side by side. While it is held, Take cannot get the journal.
        if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
            QString error;
            if (TLeftJournal::Peek(path, &error))
                ++count;
            else if (unreadable)
                unreadable->append(error);
        }
        close(fd);
    }
    return count;
}

// Moves the journals into a "discarded" folder beside them instead of deleting them, and returns
// their new paths.
QStringList DiscardJournals(const QList<TUnreadableJournal>& journals, QStringList* errors) {
    QStringList moved;
    for (const TUnreadableJournal& journal : journals) {
        const QString& path = journal.Path;
        const QString logFolder = FolderPart(path, kStyle);
        const QString folder = JoinPath(logFolder, QStringLiteral("discarded"), kStyle);
        QString error;
        if (!MakeLogFolder(folder, &error)) {
            if (errors)
                errors->append(error);
            // Ends the whole run, not just this journal; those moved so far are still returned.
            break;
        }
        const QString name = NamePart(path, kStyle);
        // A taken name is not replaced: after "x.journal" come "x.journal~2", "x.journal~3" and so
        // on. Only EEXIST leads to the next number; another error ends the tries for this journal.
        for (int n = 1; n < 1000; ++n) {
            const QString target =
                JoinPath(folder, n == 1 ? name : name + u'~' + QString::number(n), kStyle);
            const int err = MoveNoReplace(path, target);
            if (err == 0) {
                moved.append(target);
                // The move changes two folders, the one that gains the name and the one that loses
                // it, so both are synced.
                SyncPath(folder);
                SyncPath(logFolder);
                break;
            }
            if (err != EEXIST) {
                if (errors)
                    errors->append(path + QLatin1String(": ") + SystemErrorText(err));
                break;
            }
        }
    }
    return moved;
}

// The text names the folder that DiscardJournals makes, so the two have to change together.
QString MsgUnreadableJournal(const QString& reason) {
    return QCoreApplication::translate("Recovery", "ジャーナルを読み込めません: %1\n"
                                                   "kavolin-cli recover --discard で \"discarded\" "
                                                   "フォルダに移せます。")
        .arg(reason);
}

QString MsgRecordedElsewhere(int count) {
    return QCoreApplication::translate(
               "Recovery",
               "%1 個の項目はログか後のリネームが記録しているため、そのままにしました。")
        .arg(count);
}

QString MsgLeftJournals(int count) {
    return QCoreApplication::translate(
               "Recovery",
               "中断されたリネームのジャーナルが %1 個残っています。"
               "kavolin-cli recover --keep (ログに記録) か --move-back (元に戻す) で処理するか、"
               "kavolin を起動してください。")
        .arg(count);
}

} // namespace kvl
