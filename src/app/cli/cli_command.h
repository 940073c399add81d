#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace kvl::cli {

// Standard output and standard error as UTF-8 text.
struct TCliIo {
    QTextStream& out;
    QTextStream& err;
    // The subcommand's batch changed the disk (renamed, restored, recovered):
    // what it printed afterwards does not change its exit status.
    bool Changed = false;
    // -q: no progress and no notes, only errors.
    bool Quiet = false;
};

// A note on standard error (what is fine but worth knowing), unless -q.
void PrintNote(TCliIo& io, const QString& text);

// Exit statuses shared by the subcommands.
enum TExitCode {
    kExitOk = 0,
    kExitProblems = 1,      // some entry has a problem status
    kExitRefused = 2,       // bad input or a line count that does not match
    kExitRolledBack = 3,    // a rename failed and the batch was moved back
    kExitLogNotWritten = 4, // renamed, but the log could not be written
    kExitNotStarted = 5,    // the journal could not be written: nothing was renamed
};

// Writes both streams out and returns the exit status: when standard output
// could not be written, that is reported on standard error and the status
// is 1 unless it already tells of a failure, or the batch changed the disk
// (the message then says so, and the batch's own status stands).
int FinishOutput(TCliIo& io, int code);

// Ends the process with FinishOutput's status, without tearing down what the
// process built: nothing left is written anywhere, and taking apart a list
// of many entries costs more than all the exit does.
[[noreturn]] void ExitNow(TCliIo& io, int code);

using TCliRun = std::function<int(const QStringList& args, TCliIo& io)>;

struct TCliCommand {
    QString Name;
    QString Summary;
    TCliRun Run;
};

// Every subcommand registers itself once, from a static TCliRegistrar in its
// own source file.
const QList<TCliCommand>& CliCommands();

class TCliRegistrar {
public:
    TCliRegistrar(const QString& name, const QString& summary, TCliRun run);
};

} // namespace kvl::cli
