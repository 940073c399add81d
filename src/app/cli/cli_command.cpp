/*
 * Holds the table of subcommands and the way their output is finished at exit. Static registrars
 * fill the table before main runs, and CliCommands() hands it out read-only. At the end
 * FinishOutput turns a failed write into a message and, where needed, another exit status; ExitNow
 * does the same and then leaves without running destructors.
 */
#include "cli_command.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace kvl::cli {

static QList<TCliCommand>& Registry() {
    // Made on first use, so a registrar in another source file can append to it whatever order the
    // static objects are initialized in.
    static QList<TCliCommand> commands;
    return commands;
}

const QList<TCliCommand>& CliCommands() {
    return Registry();
}

void PrintNote(TCliIo& io, const QString& text) {
    if (!io.Quiet)
        io.err << text << Qt::endl;
}

int FinishOutput(TCliIo& io, int code) {
    io.out.flush();
    // Text the stream wrote and bytes written to its device alike end in the
    // C stream, which is flushed last.
    const auto* device = qobject_cast<const QFileDevice*>(io.out.device());
    QString reason;
    if (device && device->error() != QFileDevice::NoError)
        reason = device->errorString();
    else if (io.out.status() == QTextStream::WriteFailed)
        reason = QCoreApplication::translate("Cli", "書き込みに失敗しました");
    // Flushed even when a reason is already known; the earlier reason is the one reported.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        if (reason.isEmpty())
            reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!reason.isEmpty()) {
        io.err << QCoreApplication::translate("Cli", "標準出力に書き込めません: %1").arg(reason)
               << Qt::endl;
        if (io.Changed)
            io.err << QCoreApplication::translate(
                          "Cli", "リネームは完了しています。表示が欠けているだけです。")
                   << Qt::endl;
        else if (code == 0)
            code = 1;
    }
    io.err.flush();
    return code;
}

void ExitNow(TCliIo& io, int code) {
    code = FinishOutput(io, code);
    // _exit does not flush the C streams, so what they still hold is written here.
    std::fflush(nullptr);
    ::_exit(code);
}

TCliRegistrar::TCliRegistrar(const QString& name, const QString& summary, TCliRun run) {
    Registry().append({name, summary, std::move(run)});
}

} // namespace kvl::cli
