// kavolin-cli recover: what to do with the journal of a batch that did not
// end (the process was killed, the machine lost power).
#include "batch_progress.h"
#include "list_options.h"

#include "core/logs/recovery.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"
#include "core/text/c_escape.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

// Writes one row of seven tab-separated columns: path, kind, then the counts of done, not done,
// unknown, midway and recorded rows. A commit with three rows done and one not done ends in 3, 1,
// 0, 0, 0. The path is escaped so that it cannot add columns.
void PrintJournal(const TLeftJournal& j, TCliIo& io) {
    io.out << EscapeC(j.Path()) << '\t' << (j.Kind() == TBatchKind::Commit ? "commit" : "rollback")
           << '\t' << j.Count(TRowState::Done) << '\t' << j.Count(TRowState::NotDone) << '\t'
           << j.Count(TRowState::Unknown) << '\t' << j.Count(TRowState::Midway) << '\t'
           << j.Count(TRowState::Recorded) << '\n';
}

// Prints what Keep or MoveBack did and turns it into an exit status. The status tests run in a
// fixed order: a journal still in place comes first, then items that stayed, then unknown rows.
int Report(const TLeftJournal& j, const TRecoveryResult& r, bool moveBack, TCliIo& io) {
    if (moveBack)
        io.out
            << QCoreApplication::translate("Cli", "%1 個の項目を元に戻しました。").arg(r.MovedBack)
            << '\n';
    QStringList logs;
    for (const QString& log : r.Rewritten)
        logs << EscapeC(log);
    if (!r.LogFile.isEmpty())
        logs << EscapeC(r.LogFile);
    // The number fills %1 before the names fill %2, so a percent sign in a log name is never taken
    // for a placeholder.
    if (r.Logged > 0 && !logs.isEmpty())
        io.out << QCoreApplication::translate("Cli", "%1 個の項目をログに記録しました: %2")
                      .arg(r.Logged)
                      .arg(logs.join(QLatin1String(", ")))
               << '\n';
    if (const int recorded = j.Count(TRowState::Recorded))
        io.err << MsgRecordedElsewhere(recorded) << Qt::endl;
    // Both names go through one arg call, which substitutes them together. With two chained calls,
    // a first name containing "%2" would be altered by the second.
    for (const auto& [from, to] : r.Unknown)
        io.err << QCoreApplication::translate(
                      "Cli",
                      "どちらの名前にも記録した項目がありません (そのままにしました): %1 -> %2")
                      .arg(EscapeC(from), EscapeC(to))
               << Qt::endl;
    for (const QString& e : r.Errors)
        io.err << EscapeC(e) << Qt::endl;
    // This return comes before the check of Stayed, so when the journal remains, its status wins
    // and the count of items that could not go back is not printed.
    if (!r.JournalRemoved) {
        io.err << QCoreApplication::translate("Cli", "ジャーナルを残しました: %1")
                      .arg(EscapeC(j.Path()))
               << Qt::endl;
        return kExitLogNotWritten;
    }
    if (r.Stayed > 0) {
        io.err << QCoreApplication::translate(
                      "Cli",
                      "%1 個の項目を元に戻せませんでした (新しい名前のままログに記録しました)。")
                      .arg(r.Stayed)
               << Qt::endl;
        return kExitRolledBack;
    }
    // Unknown rows were left as they are, yet they still make the status kExitProblems.
    return r.Unknown.isEmpty() ? kExitOk : kExitProblems;
}

int RunRecover(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli",
        "中断されたリネーム (プロセスの終了や停電) のジャーナルを処理します。\n"
        "指定がなければ、残っているジャーナルを一行ずつ表示します: パス、種類 "
        "(commit または rollback)、完了した行、完了していない行、どちらでもない行の数。\n"
        "--keep は完了した行を新しい名前のままログに記録し (あとで rollback で戻せます)、"
        "--move-back は元の名前に戻します。どちらの場合もジャーナルは削除されます。\n"
        "--discard は読み込めないジャーナルをログフォルダの \"discarded\" フォルダに移します。\n"
        "パスは C の形式でエスケープされます (\\\\ \\t \\r \\n、その他の制御文字は \\xHH)。"));
    parser.addOption(
        {QStringLiteral("keep"), QCoreApplication::translate("Cli", "完了した行をログに記録する")});
    parser.addOption({QStringLiteral("move-back"),
                      QCoreApplication::translate("Cli", "完了した行を元の名前に戻す")});
    parser.addOption(
        {QStringLiteral("discard"),
         QCoreApplication::translate("Cli", "読み込めないジャーナルを discarded フォルダに移す")});
    if (!ParseArguments(parser, QStringLiteral("recover"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    const bool keep = parser.isSet(QStringLiteral("keep"));
    const bool moveBack = parser.isSet(QStringLiteral("move-back"));
    // The two options contradict each other, so the run stops here, before the journals are taken.
    if (keep && moveBack) {
        io.err << QCoreApplication::translate("Cli", "--keep と --move-back は同時に指定できません")
               << Qt::endl;
        return kExitRefused;
    }
    TIniFile ini(IniFilePath());
    MainConfig().LoadFromIni(ini);
    if (!LogFolderTrusted(io))
        return kExitRefused;
    QStringList errors;
    QList<TUnreadableJournal> unreadable;
    const auto journals = TakeLeftJournals(&errors, &unreadable);
    for (const QString& e : errors)
        io.err << EscapeC(e) << Qt::endl;
    bool problems = !errors.isEmpty();
    // Discarding concerns only the unreadable journals. It is independent of --keep and
    // --move-back, so one run can clear these and still process the readable ones below.
    if (parser.isSet(QStringLiteral("discard"))) {
        QStringList failures;
        for (const QString& moved : DiscardJournals(unreadable, &failures))
            io.out << EscapeC(moved) << '\n';
        // Flushing first puts the moved paths out before the failures appear on the other stream.
        io.out.flush();
        for (const QString& e : failures)
            io.err << EscapeC(e) << Qt::endl;
        problems = problems || !failures.isEmpty();
    } else {
        // Without --discard an unreadable journal is reported and counts as a problem. With it,
        // only a failed move does.
        for (const TUnreadableJournal& u : unreadable)
            io.err << MsgUnreadableJournal(EscapeC(u.Path + QLatin1String(": ") + u.Reason))
                   << Qt::endl;
        problems = problems || !unreadable.isEmpty();
    }
    // With no action chosen the journals are only listed. One left journal is enough for
    // kExitProblems, so a script can test for leftovers by status; kExitOk means no journals and
    // no errors.
    if (!keep && !moveBack) {
        for (const auto& j : journals)
            PrintJournal(*j, io);
        if (!journals.empty())
            PrintNote(
                io, QCoreApplication::translate("Cli", "--keep か --move-back を指定してください"));
        return journals.empty() && !problems ? kExitOk : kExitProblems;
    }
    // Keeps the numerically highest status seen, starting from the problems found above. If the
    // first journal gives kExitProblems and the second kExitOk, the run still ends with
    // kExitProblems.
    int code = problems ? kExitProblems : kExitOk;
    for (const auto& j : journals) {
        PrintJournal(*j, io);
        // The lambda limits the life of the progress object to the batch, so it is destroyed
        // before Report prints its lines.
        const TRecoveryResult r = [&] {
            // Keeping moves only the items left at a temporary name.
            TBatchProgress progress(io, [&j, moveBack] {
                // With five rows done and one midway, moving back counts six items and keeping
                // counts one.
                return j->Count(TRowState::Midway) + (moveBack ? j->Count(TRowState::Done) : 0);
            });
            return moveBack ? j->MoveBack() : j->Keep();
        }();
        // Set after each journal whatever the result, before Report decides on the status.
        io.Changed = true;
        code = std::max(code, Report(*j, r, moveBack, io));
    }
    io.out.flush();
    return code;
}

const TCliRegistrar recoverCommand(QStringLiteral("recover"),
                                   QStringLiteral("recover [--keep | --move-back] [--discard]"),
                                   RunRecover);

} // namespace

} // namespace kvl::cli
