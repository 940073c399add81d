// kavolin-cli: the renaming engine without a window, for scripts.
#include "cli/cli_command.h"

#include "core/text/outside_names.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

using namespace kvl::cli;

int main(int argc, char** argv) {
    // The arguments as the bytes given: a path that is not valid UTF-8 is
    // refused, never replaced by another name.
    const kvl::TOutsideNames arguments = kvl::DecodeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavolin-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    TCliIo io{out, err};
    if (arguments.Refused > 0) {
        err << kvl::MsgUndecodableNames(arguments.Refused) << '\n';
        return kExitRefused;
    }

    QStringList args = arguments.Names;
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
