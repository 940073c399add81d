#pragma once

#include "cli_command.h"

#include "core/model/file_list.h"
#include "core/model/rename_operation.h"
#include "core/platform/item_reader.h"

#include <QCommandLineParser>
#include <memory>
#include <optional>

namespace kvl::cli {

// The options every subcommand that loads paths shares.
struct TListOptions {
    bool ShowExt = false;
    bool FullPath = false;
    bool NoSeparator = false;
    // Digit runs sort by their value, for this run (the NaturalSort setting).
    bool Natural = false;
    // Swaps and chains run in one commit, for this run (ResolveChains).
    bool Chains = false;
    // Look-alike names count as one, for this run (NormalizedDuplicates).
    bool NormalizedDuplicates = false;
    // The order of the lines: empty for the order of the intake, else
    // "taken", "name", "mtime" or "size" (--sort).
    QString Sort;
    // Names that decode cleanly in this encoding are taken in to be
    // repaired (--legacy-encoding).
    TLegacyEncoding Legacy = TLegacyEncoding::None;
};

void AddListOptions(QCommandLineParser& parser);
// --sort KEY, for the subcommands whose lines are not paired with a names
// file by position.
void AddSortOption(QCommandLineParser& parser);
// --chains and --normalized-duplicates, for the subcommands that check new
// names.
void AddChainsOption(QCommandLineParser& parser);
// -n, --dry-run, with what the subcommand does instead of its changes.
void AddDryRunOption(QCommandLineParser& parser, const QString& description);
bool DryRun(const QCommandLineParser& parser);
TListOptions ReadListOptions(const QCommandLineParser& parser);

// Parses the arguments of one subcommand ("kavolin-cli NAME ..."); on a usage
// error prints the message and returns false.
bool ParseArguments(QCommandLineParser& parser, const QString& name, const QStringList& args,
                    TCliIo& io);

// Takes the paths in as the window's intake does (missing paths dropped, a
// single folder expanded, sorted; then ordered as --sort says), into a list
// showing lines as the options say; UseEn comes from the ini file unless
// --no-separator is given, and ResolveChains and NormalizedDuplicates from
// the ini file unless --chains or --normalized-duplicates is given. Names
// that cannot be shown are reported on standard error. With ahead, for the
// refresh before the moves that follows (PushNames with refreshedForMoves),
// the folders of the items are listed again meanwhile, and the entries are
// left for that refresh to check.
void LoadList(TKvlFileList& list, const TListOptions& options, const QStringList& paths, TCliIo& io,
              std::unique_ptr<TFolderListings>* ahead = nullptr);

// The list options, --chains, --names FILE and the PATH arguments.
void AddNamesOptions(QCommandLineParser& parser);
// Parses the arguments, reads the names file, loads the paths and pushes the
// names. Returns nothing when the list is ready, else the exit status (help
// shown, a usage error, an unreadable names file, a line count mismatch).
// refreshedForMoves: the names are pushed for a commit that follows at once
// (see PushNames), unless --dry-run asks for the statuses only.
std::optional<int> LoadNamedList(QCommandLineParser& parser, const QString& name,
                                 const QStringList& args, TKvlFileList& list, TCliIo& io,
                                 bool* refreshedForMoves = nullptr);

// Whether the log folder may hold logs and journals (see
// LogFolderDistrust); where it may not, says why on standard error.
bool LogFolderTrusted(TCliIo& io);

// The logs ListLogs left out, the journals of another owner and the
// journals left behind, on standard error.
void PrintLogFolderNotes(const QStringList& skipped, TCliIo& io);

// A failed rename, and a failed move back, on standard error.
void PrintRenameFailure(const TRenameJournal& forward, TCliIo& io);
void PrintMoveBackFailure(const TRenameJournal& back, TCliIo& io);

// Reads the text of the names file ("-" is standard input), bounded as
// ReadBounded bounds it. On failure prints the reason and returns false.
bool ReadNames(const QString& file, QString& text, TCliIo& io);

// Pushes the names into the list. A line count that does not match prints the
// message and returns false. With refreshedForMoves, for a commit that
// follows at once, the list is refreshed for the moves with the same readings
// (SetTextStrBeforeMoves) when that leaves every line None or Changing, and
// *refreshedForMoves tells whether it did; else the statuses are those of
// the plain push. That refresh takes the listings of folders from ahead.
bool PushNames(TKvlFileList& list, const QString& text, TCliIo& io,
               bool* refreshedForMoves = nullptr, const TFolderListings* ahead = nullptr);

// One line per entry: status name, TAB, current full path, TAB, new full path.
void PrintStatusLines(const TKvlFileList& list, TCliIo& io);
// Exit status for the list's statuses: problems (1) or fine (0).
int StatusExitCode(const TKvlFileList& list);

} // namespace kvl::cli
