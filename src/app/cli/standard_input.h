#pragma once

#include "cli_command.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QFile>
#include <optional>

namespace kvl::cli {

// Reads the opened file to its end into bytes. Refuses, with the message on
// standard error, more than kMaxRecordFileSize bytes: the log of a batch
// records every path a names file or a list of paths names, and a log above
// that size is one the readers of logs refuse. With stopAtNul a NUL byte
// refuses at once (a names file is text). name: the file as the user gave
// it, for the messages.
bool ReadBounded(QFile& file, const QString& name, QByteArray& bytes, bool stopAtNul, TCliIo& io);

// -0, --null, for the subcommands that take paths.
void AddNullOption(QCommandLineParser& parser);
// The PATH arguments ("-" for paths read from standard input).
void AddPathArgument(QCommandLineParser& parser);

// Whether the PATH arguments ask for standard input ("-").
bool PathsFromStandardInput(const QCommandLineParser& parser);

// Whether every path can be placed: a relative one is taken from the working
// folder, and when that folder has no name there is nothing to take it from
// (never the root). Each one that cannot is named on standard error. "-"
// stands for standard input, whose paths are asked by PathArguments.
bool AllPathsPlaced(const QStringList& paths, TCliIo& io);

// The PATH arguments, with "-" replaced by the paths read from standard
// input: one a line, or NUL-separated with --null; empty ones name nothing
// and are passed over. Nothing, with the message on standard error, when
// "-" is given twice, standard input cannot be read or is too long, or a
// path read is not valid UTF-8 or cannot be placed (AllPathsPlaced).
std::optional<QStringList> PathArguments(const QCommandLineParser& parser, TCliIo& io);

} // namespace kvl::cli
