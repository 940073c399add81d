/*
 * Keeps the subcommands in a function-local static, created on first use, so registrars in other
 * source files can append during static initialization in whatever order they run.
 */
#include "cli_command.h"

#include <cstdio>
#include <unistd.h>

namespace kvl::cli {

static QList<TCliCommand>& Registry() {
    static QList<TCliCommand> commands;
    return commands;
}

const QList<TCliCommand>& CliCommands() {
    return Registry();
}

void ExitNow(TCliIo& io, int code) {
    io.out.flush();
    io.err.flush();
    std::fflush(nullptr);
    ::_exit(code);
}

TCliRegistrar::TCliRegistrar(const QString& name, const QString& summary, TCliRun run) {
    Registry().append({name, summary, std::move(run)});
}

} // namespace kvl::cli
