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
};

// Exit statuses shared by the subcommands.
enum TExitCode {
    kExitOk = 0,
    kExitProblems = 1,      // some entry has a problem status
    kExitRefused = 2,       // bad input or a line count that does not match
    kExitRolledBack = 3,    // a rename failed and the batch was moved back
    kExitLogNotWritten = 4, // renamed, but the log could not be written
    kExitNotStarted = 5,    // the journal could not be written: nothing was renamed
};

// Ends the process with the code once both streams are written out, without
// tearing down what the process built: nothing left is written anywhere, and
// taking apart a list of many entries costs more than all the exit does.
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
