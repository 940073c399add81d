// kavolin-cli: the renaming engine without a window, for scripts.
#include "cli/cli_command.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

using namespace kvl::cli;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavolin-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    TCliIo io{out, err};

    QStringList args = app.arguments().mid(1);
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    for (const TCliCommand& c : CliCommands()) {
        if (c.Name == name) {
            int code = c.Run(args, io);
            out.flush();
            err.flush();
            return code;
        }
    }
    QTextStream& to = name.isEmpty() || name == QLatin1String("--help") ? out : err;
    if (!name.isEmpty() && name != QLatin1String("--help"))
        to << QCoreApplication::translate("Cli", "不明なサブコマンドです: %1").arg(name) << '\n';
    to << "kavolin-cli SUBCOMMAND [options]\n";
    for (const TCliCommand& c : CliCommands())
        to << "  kavolin-cli " << c.Summary << '\n';
    to.flush();
    return name.isEmpty() || name == QLatin1String("--help") ? kExitOk : kExitRefused;
}
