#include "cli_command.h"

namespace kvl::cli {

static QList<TCliCommand>& Registry() {
    static QList<TCliCommand> commands;
    return commands;
}

const QList<TCliCommand>& CliCommands() {
    return Registry();
}

TCliRegistrar::TCliRegistrar(const QString& name, const QString& summary, TCliRun run) {
    Registry().append({name, summary, std::move(run)});
}

} // namespace kvl::cli
